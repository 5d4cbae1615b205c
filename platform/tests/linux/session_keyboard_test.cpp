// The keyboard on the session's X server: the raw key watch tells keys sent through XTEST from
// keys of a keyboard device, the key-state poll and the translation follow the server, and the
// active window is named by its process.
// GoogleTest before Xlib, whose None macro would break it.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/linux/x11_desktop.h"
#include "platform/linux/x11_display.h"
#include "platform/virtual_keys.h"

namespace nuvra {
namespace {

using namespace std::chrono_literals;

// A connection of the test's own, to send keys the way a keyboard device does and to look keys up.
class TestDisplay {
 public:
  TestDisplay() : display_(XOpenDisplay(nullptr)) {}
  ~TestDisplay() {
    if (keyboard_ != nullptr) XCloseDevice(display_, keyboard_);
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  Display* get() const { return display_; }
  unsigned int keycode(KeySym keysym) const { return XKeysymToKeycode(display_, keysym); }

  // Sends a key through the server's own keyboard device (under Xvfb "Xvfb keyboard"), not through
  // XTEST's: what the watch then sees is what a typed key looks like. False without such a device.
  bool send_as_keyboard(KeySym keysym, bool down) {
    if (keyboard_ == nullptr) {
      int count = 0;
      XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
      for (int index = 0; index < count && keyboard_ == nullptr; ++index) {
        if (devices[index].use == XISlaveKeyboard && std::strstr(devices[index].name, "XTEST") == nullptr) {
          keyboard_ = XOpenDevice(display_, static_cast<XID>(devices[index].deviceid));
        }
      }
      XIFreeDeviceInfo(devices);
      if (keyboard_ == nullptr) return false;
    }
    XTestFakeDeviceKeyEvent(display_, keyboard_, keycode(keysym), down ? True : False, nullptr, 0,
                            CurrentTime);
    XSync(display_, False);
    return true;
  }

 private:
  Display* display_;
  XDevice* keyboard_ = nullptr;
};

class KeyCollector {
 public:
  void add(const KeyEvent& event) {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
    added_.notify_all();
  }
  // The events once at least `count` have come (or what came within 5 s).
  std::vector<KeyEvent> wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    added_.wait_for(lock, 5s, [&] { return events_.size() >= count; });
    return events_;
  }
  std::vector<KeyEvent> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
  }

 private:
  std::mutex mutex_;
  std::condition_variable added_;
  std::vector<KeyEvent> events_;
};

TEST(SessionKeyboard, KeyWatchSeesOnePressAndOneReleaseAndTellsInjectedKeysFromTypedOnes) {
  TestDisplay test_display;
  ASSERT_NE(test_display.get(), nullptr) << "run under scripts/ci-session";
  auto source = open_x11_key_source();
  ASSERT_TRUE(source) << source.error();
  auto input = open_x11_synthetic_input();
  ASSERT_TRUE(input) << input.error();
  KeyCollector collector;
  ASSERT_TRUE((*source)->start([&](const KeyEvent& event) { collector.add(event); }));
  const std::uint32_t left_control = test_display.keycode(XK_Control_L);

  // A push-to-talk key held for a while and let go, sent by a program.
  const SyntheticKey press[] = {{virtual_key::LeftControl, true}};
  const SyntheticKey release[] = {{virtual_key::LeftControl, false}};
  (*input)->send_keys(press);
  std::this_thread::sleep_for(600ms);
  (*input)->send_keys(release);
  collector.wait_for(2);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(collector.take(), (std::vector<KeyEvent>{{virtual_key::LeftControl, left_control, true, true},
                                                     {virtual_key::LeftControl, left_control, false, true}}));

  // The same key from a keyboard device.
  ASSERT_TRUE(test_display.send_as_keyboard(XK_Control_L, true));
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(test_display.send_as_keyboard(XK_Control_L, false));
  collector.wait_for(2);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(collector.take(),
            (std::vector<KeyEvent>{{virtual_key::LeftControl, left_control, true, false},
                                   {virtual_key::LeftControl, left_control, false, false}}));
}

TEST(SessionKeyboard, KeyWatchNamesKeysByTheirVirtualKey) {
  TestDisplay test_display;
  ASSERT_NE(test_display.get(), nullptr) << "run under scripts/ci-session";
  auto source = open_x11_key_source();
  ASSERT_TRUE(source) << source.error();
  KeyCollector collector;
  ASSERT_TRUE((*source)->start([&](const KeyEvent& event) { collector.add(event); }));

  const std::pair<KeySym, std::uint32_t> keys[] = {
      {XK_Shift_R, virtual_key::RightShift},
      {XK_Control_R, virtual_key::RightControl},
      {XK_Escape, virtual_key::Escape},
      {XK_BackSpace, virtual_key::Backspace},
      {XK_a, 0x41},
      {XK_Alt_L, virtual_key::LeftAlt},
  };
  std::vector<KeyEvent> expected;
  for (const auto& [keysym, virtual_key] : keys) {
    ASSERT_TRUE(test_display.send_as_keyboard(keysym, true));
    ASSERT_TRUE(test_display.send_as_keyboard(keysym, false));
    const std::uint32_t keycode = test_display.keycode(keysym);
    expected.push_back({virtual_key, keycode, true, false});
    expected.push_back({virtual_key, keycode, false, false});
  }
  EXPECT_EQ(collector.wait_for(expected.size()), expected);
}

TEST(SessionKeyboard, KeyStatePollFollowsKeysSentByPrograms) {
  auto poller = open_x11_key_state_poller();
  ASSERT_TRUE(poller) << poller.error();
  auto input = open_x11_synthetic_input();
  ASSERT_TRUE(input) << input.error();

  EXPECT_FALSE((*poller)->is_key_down(virtual_key::LeftShift));
  const SyntheticKey press[] = {{virtual_key::LeftShift, true}};
  (*input)->send_keys(press);
  EXPECT_TRUE((*poller)->is_key_down(virtual_key::LeftShift));
  EXPECT_TRUE((*poller)->is_key_down(virtual_key::Shift));
  EXPECT_FALSE((*poller)->is_key_down(virtual_key::RightShift));
  EXPECT_FALSE((*poller)->is_key_down(virtual_key::LeftControl));

  const SyntheticKey release[] = {{virtual_key::LeftShift, false}};
  (*input)->send_keys(release);
  EXPECT_FALSE((*poller)->is_key_down(virtual_key::LeftShift));
  EXPECT_FALSE((*poller)->is_key_down(0));
}

// Puts `keysym` on a key the server's layout leaves empty, for as long as the object lives; with
// `second_layout`, the key types that in the keyboard's second group (a second layout).
class SpareKey {
 public:
  SpareKey(Display* display, KeySym keysym, KeySym second_layout = NoSymbol)
      : display_(display), second_layout_(second_layout) {
    int minimum = 0;
    int maximum = 0;
    XDisplayKeycodes(display, &minimum, &maximum);
    int per_key = 0;
    KeySym* map =
        XGetKeyboardMapping(display, static_cast<KeyCode>(minimum), maximum - minimum + 1, &per_key);
    for (int code = maximum; code >= minimum && keycode_ == 0; --code) {
      bool empty = true;
      for (int column = 0; column < per_key; ++column) {
        empty = empty && map[(code - minimum) * per_key + column] == NoSymbol;
      }
      if (empty) keycode_ = static_cast<unsigned int>(code);
    }
    XFree(map);
    if (keycode_ != 0) set(keysym);
  }
  ~SpareKey() {
    if (keycode_ != 0) set(NoSymbol);
  }
  unsigned int keycode() const { return keycode_; }

 private:
  void set(KeySym keysym) {
    const KeySym second = keysym == NoSymbol ? NoSymbol : second_layout_;
    KeySym symbols[4] = {keysym, keysym, second, second};
    XChangeKeyboardMapping(display_, static_cast<int>(keycode_), second_layout_ == NoSymbol ? 2 : 4, symbols,
                           1);
    XSync(display_, False);
    std::this_thread::sleep_for(100ms);  // the other connections learn of it through events
  }

  Display* display_;
  KeySym second_layout_;
  unsigned int keycode_ = 0;
};

// Switches the keyboard to its second group, as a user switching to a second layout does, for as
// long as the object lives.
class SecondLayoutInUse {
 public:
  explicit SecondLayoutInUse(Display* display) : display_(display) { lock_group(1); }
  ~SecondLayoutInUse() { lock_group(0); }

 private:
  void lock_group(unsigned int group) {
    XkbLockGroup(display_, XkbUseCoreKbd, group);
    XSync(display_, False);
  }

  Display* display_;
};

TEST(SessionKeyboard, SentKeysAndThePollFollowAChangedKeyboardMap) {
  TestDisplay test_display;
  ASSERT_NE(test_display.get(), nullptr) << "run under scripts/ci-session";
  auto poller = open_x11_key_state_poller();
  ASSERT_TRUE(poller) << poller.error();
  auto input = open_x11_synthetic_input();
  ASSERT_TRUE(input) << input.error();
  // Both have looked keys up before the map changes.
  const SyntheticKey shift[] = {{virtual_key::LeftShift, true}, {virtual_key::LeftShift, false}};
  (*input)->send_keys(shift);
  EXPECT_FALSE((*poller)->is_key_down(virtual_key::LeftShift));

  // A function key that the layout lacks until the user's new layout brings it.
  std::uint32_t missing_key = 0;
  KeySym missing_keysym = NoSymbol;
  for (std::uint32_t index = 0; index < 12 && missing_key == 0; ++index) {
    if (test_display.keycode(XK_F13 + index) == 0) {
      missing_key = 0x7C + index;  // F13 and up
      missing_keysym = XK_F13 + index;
    }
  }
  if (missing_key == 0) GTEST_SKIP() << "the server's layout has every function key";
  SpareKey added(test_display.get(), missing_keysym);
  ASSERT_NE(added.keycode(), 0u);

  const SyntheticKey press[] = {{missing_key, true}};
  (*input)->send_keys(press);
  EXPECT_TRUE((*poller)->is_key_down(missing_key));
  const SyntheticKey release[] = {{missing_key, false}};
  (*input)->send_keys(release);
  EXPECT_FALSE((*poller)->is_key_down(missing_key));
}

TEST(SessionKeyboard, TranslationGivesTheUnshiftedCharacterOfTheLayout) {
  TestDisplay test_display;
  ASSERT_NE(test_display.get(), nullptr) << "run under scripts/ci-session";
  auto translator = open_x11_key_translator();
  ASSERT_TRUE(translator) << translator.error();

  const std::pair<KeySym, std::optional<char32_t>> keys[] = {
      {XK_a, U'a'},
      {XK_1, U'1'},
      {XK_space, U' '},
      {XK_Return, U'\r'},
      {XK_Tab, U'\t'},
      {XK_minus, U'-'},
      {XK_Shift_L, std::nullopt},
      {XK_Left, std::nullopt},
      {XK_F5, std::nullopt},
      {XK_Delete, std::nullopt},
  };
  for (const auto& [keysym, character] : keys) {
    SCOPED_TRACE(XKeysymToString(keysym));
    EXPECT_EQ((*translator)->character_for_key(test_display.keycode(keysym)), character);
  }
  EXPECT_EQ((*translator)->character_for_key(0), std::nullopt);
  EXPECT_EQ((*translator)->character_for_key(100000), std::nullopt);

  {
    SpareKey umlaut(test_display.get(), XK_udiaeresis);
    ASSERT_NE(umlaut.keycode(), 0u);
    EXPECT_EQ((*translator)->character_for_key(umlaut.keycode()), U'ü');
  }
  {
    SpareKey dead(test_display.get(), XK_dead_acute);
    ASSERT_NE(dead.keycode(), 0u);
    EXPECT_EQ((*translator)->character_for_key(dead.keycode()), std::nullopt);
  }
}

TEST(SessionKeyboard, TranslationInASecondLayoutKeepsTheKeysThatOnlyTheFirstOneDefines) {
  TestDisplay test_display;
  ASSERT_NE(test_display.get(), nullptr) << "run under scripts/ci-session";
  auto translator = open_x11_key_translator();
  ASSERT_TRUE(translator) << translator.error();
  SpareKey letter(test_display.get(), XK_ssharp, XK_Cyrillic_ef);
  ASSERT_NE(letter.keycode(), 0u);
  SecondLayoutInUse second_layout(test_display.get());
  XkbStateRec state{};
  ASSERT_EQ(XkbGetState(test_display.get(), XkbUseCoreKbd, &state), Success);
  ASSERT_EQ(state.group, 1) << "the keyboard did not switch to its second layout";

  // Space, Enter and the digits are defined once, for every layout: a typed command keeps its spaces
  // and erases as many characters as it collected.
  const std::pair<KeySym, std::optional<char32_t>> keys[] = {
      {XK_space, U' '}, {XK_Return, U'\r'}, {XK_1, U'1'}, {XK_Shift_L, std::nullopt}};
  for (const auto& [keysym, character] : keys) {
    SCOPED_TRACE(XKeysymToString(keysym));
    EXPECT_EQ((*translator)->character_for_key(test_display.keycode(keysym)), character);
  }
  EXPECT_EQ((*translator)->character_for_key(letter.keycode()), U'ф');
}

TEST(SessionKeyboard, ProtocolErrorsOnOurConnectionsDoNotEndTheProcess) {
  // Xlib's default handler would exit on each of these: a window that is gone, as when an
  // application closes while we read its properties or serve it the clipboard.
  auto display = x11::open_display();
  ASSERT_TRUE(display) << display.error();
  const Window gone = 0x3fffff0;
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  EXPECT_NE(XGetWindowProperty(display->get(), gone, XA_WM_NAME, 0, 1, False, AnyPropertyType, &type, &format,
                               &items, &after, &data),
            Success);
  XChangeProperty(display->get(), gone, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>("x"), 1);
  XSelectInput(display->get(), gone, PropertyChangeMask);
  XSync(display->get(), False);

  // The same after the extensions have been set up on a connection.
  auto source = open_x11_key_source();
  ASSERT_TRUE(source) << source.error();
  auto clipboard = open_x11_clipboard();
  ASSERT_TRUE(clipboard) << clipboard.error();
  EXPECT_TRUE((*clipboard)->write_text("still here"));
  EXPECT_EQ((*clipboard)->read_text(), "still here");
}

}  // namespace
}  // namespace nuvra
