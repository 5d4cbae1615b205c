#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>

#include "core/runtime/log_line.h"
#include "core/runtime/thread_spawn.h"
#include "platform/linux/x11_desktop.h"
#include "platform/linux/x11_display.h"
#include "platform/linux/x11_key_names.h"

namespace nuvra {
namespace {

// The X server marks the devices through which XTEST delivers with this property; their names end
// in "XTEST keyboard" / "XTEST pointer", which serves servers that lack the property.
bool is_xtest_device(Display* display, const XIDeviceInfo& device) {
  const Atom property = XInternAtom(display, "XTEST Device", True);
  if (property != None) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool read = XIGetProperty(display, device.deviceid, property, 0, 1, False, AnyPropertyType, &type,
                                    &format, &items, &after, &data) == Success;
    const bool marked = read && data != nullptr && items > 0 && format == 8 && data[0] != 0;
    if (data != nullptr) XFree(data);
    if (marked) return true;
  }
  return device.name != nullptr && std::strstr(device.name, "XTEST") != nullptr;
}

class X11KeySource final : public KeySource {
 public:
  X11KeySource(x11::DisplayHandle display, int xi_opcode, int wake_fd)
      : display_(std::move(display)), xi_opcode_(xi_opcode), wake_fd_(wake_fd) {}

  ~X11KeySource() override {
    stopping_ = true;
    const std::uint64_t one = 1;
    if (write(wake_fd_, &one, sizeof one) < 0) {
      // The eventfd cannot be full; nothing else can fail here.
    }
    if (thread_.joinable()) thread_.join();
    close(wake_fd_);
  }

  [[nodiscard]] std::expected<void, std::string> start(Handler handler) override {
    if (thread_.joinable()) return std::unexpected(std::string("the key watch is already running"));
    Display* display = display_.get();
    const Window root = DefaultRootWindow(display);

    unsigned char raw_bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(raw_bits, XI_RawKeyPress);
    XISetMask(raw_bits, XI_RawKeyRelease);
    unsigned char hierarchy_bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(hierarchy_bits, XI_HierarchyChanged);
    XIEventMask masks[2] = {{XIAllMasterDevices, sizeof raw_bits, raw_bits},
                            {XIAllDevices, sizeof hierarchy_bits, hierarchy_bits}};
    if (XISelectEvents(display, root, masks, 2) != Success) {
      return std::unexpected(std::string("the X server refused the raw key events"));
    }
    refresh_xtest_devices();
    XSync(display, False);

    handler_ = std::move(handler);
    thread_ = spawn_thread("key-source", [this] { run(); });
    return {};
  }

 private:
  void refresh_xtest_devices() {
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display_.get(), XIAllDevices, &count);
    xtest_devices_.clear();
    for (int index = 0; index < count; ++index) {
      const XIDeviceInfo& device = devices[index];
      if ((device.use == XISlaveKeyboard || device.use == XISlavePointer || device.use == XIFloatingSlave) &&
          is_xtest_device(display_.get(), device)) {
        xtest_devices_.insert(device.deviceid);
      }
    }
    if (devices != nullptr) XIFreeDeviceInfo(devices);
  }

  std::uint32_t virtual_key_for_keycode(unsigned int keycode) {
    Display* display = display_.get();
    XkbStateRec state{};
    const unsigned int group = XkbGetState(display, XkbUseCoreKbd, &state) == Success ? state.group : 0;
    std::uint32_t virtual_key =
        x11::virtual_key_for_keysym(XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), group, 0));
    // A key of a non-Latin group (Cyrillic, Greek) is named by what it types in the first group, as
    // its Windows counterpart is.
    if (virtual_key == 0 && group != 0) {
      virtual_key =
          x11::virtual_key_for_keysym(XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0));
    }
    return virtual_key;
  }

  void handle(XEvent& event) {
    if (event.type != GenericEvent || event.xcookie.extension != xi_opcode_) return;
    Display* display = display_.get();
    if (!XGetEventData(display, &event.xcookie)) return;
    switch (event.xcookie.evtype) {
      case XI_RawKeyPress:
      case XI_RawKeyRelease: {
        const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
        const auto keycode = static_cast<std::uint32_t>(raw->detail);
        handler_(KeyEvent{.virtual_key = virtual_key_for_keycode(keycode),
                          .key_code = keycode,
                          .down = event.xcookie.evtype == XI_RawKeyPress,
                          .injected = xtest_devices_.contains(raw->sourceid)});
        break;
      }
      case XI_HierarchyChanged: refresh_xtest_devices(); break;
      default: break;
    }
    XFreeEventData(display, &event.xcookie);
  }

  void run() {
    Display* display = display_.get();
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    while (!stopping_) {
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        handle(event);
      }
      if (poll(fds, 2, -1) < 0 && errno != EINTR) {
        write_log_line(stderr, std::string("[kovi:win] key watch stopped: ") + std::strerror(errno));
        return;
      }
      if ((fds[0].revents & (POLLHUP | POLLERR)) != 0) {
        write_log_line(stderr, "[kovi:win] key watch stopped: the X connection closed");
        return;
      }
    }
  }

  x11::DisplayHandle display_;
  const int xi_opcode_;
  const int wake_fd_;
  std::atomic<bool> stopping_{false};
  Handler handler_;
  std::set<int> xtest_devices_;  // only the watch thread touches it after start
  std::thread thread_;
};

}  // namespace

std::expected<std::unique_ptr<KeySource>, std::string> open_x11_key_source() {
  auto display = x11::open_display();
  if (!display) return std::unexpected(display.error());
  int opcode = 0;
  int event_base = 0;
  int error_base = 0;
  if (!XQueryExtension(display->get(), "XInputExtension", &opcode, &event_base, &error_base)) {
    return std::unexpected(std::string("the X server has no XInput extension"));
  }
  int major = 2;
  int minor = 2;
  if (XIQueryVersion(display->get(), &major, &minor) != Success || major < 2 || (major == 2 && minor < 2)) {
    return std::unexpected(std::string("the X server's XInput is older than 2.2"));
  }
  int xkb_major = XkbMajorVersion;
  int xkb_minor = XkbMinorVersion;
  if (!XkbQueryExtension(display->get(), nullptr, nullptr, nullptr, &xkb_major, &xkb_minor)) {
    return std::unexpected(std::string("the X server has no XKB extension"));
  }
  x11::ignore_protocol_errors(display->get());
  const int wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_fd < 0) return std::unexpected(std::string("cannot create an eventfd: ") + std::strerror(errno));
  return std::make_unique<X11KeySource>(std::move(*display), opcode, wake_fd);
}

}  // namespace nuvra
