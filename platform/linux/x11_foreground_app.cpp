#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <mutex>
#include <string_view>

#include "core/crypto/bytes.h"
#include "core/storage/file_operations.h"
#include "core/text/utf8.h"
#include "platform/linux/x11_desktop.h"
#include "platform/linux/x11_display.h"

namespace nuvra {
namespace {

// The name under which the kernel knows a process (at most 15 bytes), without the line feed. Read
// through a close-on-exec descriptor, as every file of ours is.
std::optional<std::string> process_name(const std::string& proc_entry) {
  const auto content = system_file_operations().read_file("/proc/" + proc_entry + "/comm");
  if (!content) return std::nullopt;
  std::string_view name = as_text_view(*content);
  name = name.substr(0, name.find('\n'));
  if (name.empty()) return std::nullopt;
  return to_well_formed_utf8(name);
}

class X11ForegroundApp final : public ForegroundApp {
 public:
  explicit X11ForegroundApp(x11::DisplayHandle display)
      : display_(std::move(display)),
        active_window_(XInternAtom(display_.get(), "_NET_ACTIVE_WINDOW", False)),
        window_pid_(XInternAtom(display_.get(), "_NET_WM_PID", False)) {}

  std::optional<std::string> foreground_process_name() override {
    std::lock_guard lock(mutex_);
    Display* display = display_.get();
    // Nobody else reads this connection: drop what the server sends every client (keyboard map
    // changes) so it does not pile up.
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
    }
    const auto window = read_cardinal(DefaultRootWindow(display), active_window_, XA_WINDOW);
    if (!window || *window == 0) return std::nullopt;
    // The window may be gone by now; the read then fails quietly (errors on our own connections are
    // ignored) and there is no foreground application.
    const auto pid = read_cardinal(static_cast<Window>(*window), window_pid_, XA_CARDINAL);
    if (!pid || *pid == 0) return std::nullopt;
    return process_name(std::to_string(*pid));
  }

  std::string own_process_name() override { return process_name("self").value_or(""); }

 private:
  std::optional<unsigned long> read_cardinal(Window window, Atom property, Atom type) {
    Atom actual_type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display_.get(), window, property, 0, 1, False, type, &actual_type,
                                          &format, &items, &after, &data);
    std::optional<unsigned long> value;
    if (status == Success && actual_type == type && format == 32 && items == 1 && data != nullptr) {
      // Xlib hands 32-bit properties over as longs.
      value = *reinterpret_cast<const unsigned long*>(data);
    }
    if (data != nullptr) XFree(data);
    return value;
  }

  std::mutex mutex_;
  x11::DisplayHandle display_;
  const Atom active_window_;
  const Atom window_pid_;
};

}  // namespace

std::expected<std::unique_ptr<ForegroundApp>, std::string> open_x11_foreground_app() {
  auto display = x11::open_display();
  if (!display) return std::unexpected(display.error());
  return std::make_unique<X11ForegroundApp>(std::move(*display));
}

}  // namespace nuvra
