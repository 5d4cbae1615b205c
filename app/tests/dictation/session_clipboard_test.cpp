// The clipboard and the engine's paste on the session's X server, with a GTK text entry of the test's
// own as the application the user works in: text goes through the CLIPBOARD selection both ways
// (large texts included, also to a program that gave an earlier transfer up), pasting puts exactly the text
// into the entry and the user's clipboard comes back afterwards unless the user copied something meanwhile,
// and the entry's selection can be read with Ctrl+C.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/dictation/synthetic_keyboard.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/x11_desktop.h"
#include "platform/tests/linux/gtk_test_loop.h"

namespace nuvra {
namespace {

using namespace std::chrono_literals;

using test::pump_until;

void pump_for(std::chrono::milliseconds duration) {
  const auto until = std::chrono::steady_clock::now() + duration;
  pump_until([&] { return std::chrono::steady_clock::now() >= until; }, duration + 1s);
}

// Runs `work` on another thread while GTK's loop keeps going here, and returns its result.
template <typename Work>
auto off_the_loop(Work work) {
  auto result = std::async(std::launch::async, std::move(work));
  EXPECT_TRUE(pump_until([&] { return result.wait_for(0ms) == std::future_status::ready; }, 10s));
  return result.get();
}

// Another program that asks for the clipboard's text by hand, so that it can give a transfer in
// pieces up half-way, as a program that hits its own time limit does.
class HandMadeRequestor {
 public:
  HandMadeRequestor()
      : display_(XOpenDisplay(nullptr)),
        window_(XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0)),
        clipboard_(XInternAtom(display_, "CLIPBOARD", False)),
        utf8_string_(XInternAtom(display_, "UTF8_STRING", False)),
        incr_(XInternAtom(display_, "INCR", False)),
        property_(XInternAtom(display_, "HAND_MADE_REPLY", False)) {
    XSelectInput(display_, window_, PropertyChangeMask);
    XSync(display_, False);
  }
  ~HandMadeRequestor() {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }

  // Asks for the text; true when the owner answers that it comes in pieces.
  bool ask_for_pieces() {
    XSync(display_, True);  // what an earlier transfer left behind
    XConvertSelection(display_, clipboard_, utf8_string_, property_, window_, CurrentTime);
    XEvent event;
    if (!wait_for(SelectionNotify, event) || event.xselection.property == None) return false;
    Atom type = None;
    take(type);
    return type == incr_;
  }
  // The next piece; nothing when none came. With `keep`, the piece is left where it is, which tells
  // the owner that we want no more.
  std::optional<std::string> next_piece(bool keep = false) {
    XEvent event;
    while (wait_for(PropertyNotify, event)) {
      if (event.xproperty.atom != property_ || event.xproperty.state != PropertyNewValue) continue;
      if (keep) return std::string();
      // The notice of the answer's own header, already taken, finds nothing: not a piece.
      Atom type = None;
      std::string piece = take(type);
      if (type != None) return piece;
    }
    return std::nullopt;
  }

 private:
  bool wait_for(int type, XEvent& event) {
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (!XCheckTypedWindowEvent(display_, window_, type, &event)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  std::string take(Atom& type) {
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* bytes = nullptr;
    XGetWindowProperty(display_, window_, property_, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                       &items, &after, &bytes);
    std::string data;
    if (bytes != nullptr && format == 8) data.assign(reinterpret_cast<const char*>(bytes), items);
    if (bytes != nullptr) XFree(bytes);
    return data;
  }

  Display* display_;
  Window window_;
  Atom clipboard_, utf8_string_, incr_, property_;
};

class SessionClipboard : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "run under scripts/ci-session";
  }

  void SetUp() override {
    auto opened = open_x11_clipboard();
    ASSERT_TRUE(opened) << opened.error();
    clipboard = std::move(*opened);
    auto input = open_x11_synthetic_input();
    ASSERT_TRUE(input) << input.error();
    synthetic_input = std::move(*input);
    keyboard = std::make_unique<SyntheticKeyboard>(
        *synthetic_input, *clipboard, clock, own_input, [this](std::string, ThreadBody body) {
          restore_threads.emplace_back([this, go = restores_released, body = std::move(body)]() mutable {
            go.wait();
            body();
            ++restores_done;
          });
        });
  }

  void TearDown() override {
    release_restores();
    for (auto& thread : restore_threads) thread.join();
    keyboard.reset();
    if (window != nullptr) gtk_widget_destroy(window);
    pump_for(50ms);
  }

  // A window with a text entry that has the keyboard focus, as the user's application.
  void open_entry() {
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    entry = gtk_entry_new();
    gtk_container_add(GTK_CONTAINER(window), entry);
    gtk_widget_show_all(window);
    gtk_window_present(GTK_WINDOW(window));
    ASSERT_TRUE(pump_until([&] {
      return gtk_window_is_active(GTK_WINDOW(window)) && gtk_widget_has_focus(entry);
    })) << "the entry did not get the focus";
  }

  // What another application does when the user copies: GTK's process becomes the owner.
  void user_copies(const char* text) {
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text, -1);
    pump_for(20ms);
  }

  [[nodiscard]] std::expected<std::string, ClipboardError> read_clipboard() {
    return off_the_loop([this] { return clipboard->read_text(); });
  }

  std::string entry_text() const { return gtk_entry_get_text(GTK_ENTRY(entry)); }

  // A restore waits its second and a half only from here on, so that what a test does right after a
  // paste happens before the restore however slowly the machine runs.
  void release_restores() {
    if (!released) {
      released = true;
      release_promise.set_value();
    }
  }

  SystemClock clock;
  OwnInputWindow own_input{clock};
  std::unique_ptr<Clipboard> clipboard;
  std::unique_ptr<SyntheticInput> synthetic_input;
  std::unique_ptr<SyntheticKeyboard> keyboard;
  std::promise<void> release_promise;
  std::shared_future<void> restores_released = release_promise.get_future().share();
  bool released = false;
  std::vector<std::thread> restore_threads;
  std::atomic<int> restores_done{0};
  GtkWidget* window = nullptr;
  GtkWidget* entry = nullptr;
};

TEST_F(SessionClipboard, TextGoesBothWaysAndEveryChangeIsCounted) {
  const std::string text = "Grüße ✓ 日本語 🎉 \"quoted\"\nsecond line";
  const auto first = off_the_loop([&] { return clipboard->write_text(text); });
  ASSERT_TRUE(first);
  EXPECT_EQ(read_clipboard(), text);
  EXPECT_EQ(off_the_loop([&] { return clipboard->change_count(); }), *first);

  // GTK, another client, reads what we hold.
  gchar* seen_by_gtk = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  ASSERT_NE(seen_by_gtk, nullptr);
  EXPECT_EQ(std::string(seen_by_gtk), text);
  g_free(seen_by_gtk);

  const auto second = off_the_loop([&] { return clipboard->write_text("again"); });
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, *first + 1);

  user_copies("copied in GTK: ü");
  EXPECT_EQ(off_the_loop([&] { return clipboard->change_count(); }), *second + 1);
  EXPECT_EQ(read_clipboard(), "copied in GTK: ü");
}

TEST_F(SessionClipboard, TextDiesWithItsOwnerAndAnEmptyClipboardHoldsNoText) {
  {
    auto other = open_x11_clipboard();
    ASSERT_TRUE(other) << other.error();
    ASSERT_TRUE((*other)->write_text("held by another clipboard object"));
    EXPECT_EQ(read_clipboard(), "held by another clipboard object");
  }
  const auto read = read_clipboard();
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), ClipboardError::NoText);
}

TEST_F(SessionClipboard, LargeTextsArriveWhole) {
  std::string large;
  while (large.size() < 3'000'000) large += "Line " + std::to_string(large.size()) + " · ñ ✓\n";
  ASSERT_TRUE(off_the_loop([&] { return clipboard->write_text(large); }));

  // Every piece must go out as soon as the previous one is taken, so reading the text again and again
  // never waits out a piece's time limit.
  for (int round = 0; round < 5; ++round) {
    const auto read = read_clipboard();
    ASSERT_TRUE(read) << "round " << round << ": " << clipboard_error_text(read.error());
    EXPECT_TRUE(*read == large) << "read " << read->size() << " bytes of " << large.size();
  }

  gchar* seen_by_gtk = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  ASSERT_NE(seen_by_gtk, nullptr);
  EXPECT_TRUE(std::string(seen_by_gtk) == large) << "GTK read " << std::strlen(seen_by_gtk) << " bytes";
  g_free(seen_by_gtk);

  // And the other way: GTK hands a large text over in pieces too.
  user_copies(large.c_str());
  const auto from_gtk = read_clipboard();
  ASSERT_TRUE(from_gtk);
  EXPECT_TRUE(*from_gtk == large) << "read " << from_gtk->size() << " bytes of " << large.size();
}

TEST_F(SessionClipboard, AProgramThatAsksAgainGetsTheWholeTextAfterGivingATransferUp) {
  std::string large;
  while (large.size() < 3'000'000) large += "Row " + std::to_string(large.size()) + " ✓\n";
  ASSERT_TRUE(clipboard->write_text(large));
  HandMadeRequestor requestor;

  ASSERT_TRUE(requestor.ask_for_pieces());
  ASSERT_TRUE(requestor.next_piece());
  ASSERT_TRUE(requestor.next_piece(/*keep=*/true));

  ASSERT_TRUE(requestor.ask_for_pieces());
  std::string whole;
  while (true) {
    const auto piece = requestor.next_piece();
    ASSERT_TRUE(piece) << "no piece after " << whole.size() << " bytes";
    if (piece->empty()) break;
    whole += *piece;
  }
  EXPECT_TRUE(whole == large) << "got " << whole.size() << " bytes of " << large.size()
                              << (large.starts_with(whole.substr(0, 100)) ? "" : ", not from the start");
}

TEST_F(SessionClipboard, PasteTypesTheTextIntoTheEntryAndBringsTheOldClipboardBack) {
  open_entry();
  user_copies("the user's own text ✓");
  const std::string text = "Grüße, señor! 日本語 🎉";

  ASSERT_TRUE(off_the_loop([&] { return keyboard->paste_text(text); }));
  ASSERT_TRUE(pump_until([&] { return entry_text() == text; })) << "entry holds \"" << entry_text() << "\"";
  EXPECT_EQ(read_clipboard(), text);

  release_restores();
  ASSERT_TRUE(pump_until([&] { return restores_done == 1; }));
  EXPECT_EQ(read_clipboard(), "the user's own text ✓");
  EXPECT_EQ(entry_text(), text);
}

TEST_F(SessionClipboard, ACopyMadeRightAfterAPasteSurvives) {
  open_entry();
  user_copies("old text");

  ASSERT_TRUE(off_the_loop([&] { return keyboard->paste_text("dictated words"); }));
  ASSERT_TRUE(pump_until([&] { return entry_text() == "dictated words"; }));
  user_copies("copied within the second and a half");

  release_restores();
  ASSERT_TRUE(pump_until([&] { return restores_done == 1; }));
  EXPECT_EQ(read_clipboard(), "copied within the second and a half");
}

TEST_F(SessionClipboard, SelectionIsReadFromTheEntryAndTheOldClipboardStays) {
  open_entry();
  gtk_entry_set_text(GTK_ENTRY(entry), "pick ünïcode words");
  user_copies("old text ✓");

  gtk_editable_select_region(GTK_EDITABLE(entry), 5, 12);
  EXPECT_EQ(off_the_loop([&] { return keyboard->copy_selection_text(); }), "ünïcode");
  EXPECT_EQ(read_clipboard(), "old text ✓");

  gtk_editable_select_region(GTK_EDITABLE(entry), 3, 3);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(off_the_loop([&] { return keyboard->copy_selection_text(); }), std::nullopt);
  EXPECT_GE(std::chrono::steady_clock::now() - started, 450ms);
  EXPECT_EQ(read_clipboard(), "old text ✓");
  EXPECT_EQ(entry_text(), "pick ünïcode words");
}

}  // namespace
}  // namespace nuvra
