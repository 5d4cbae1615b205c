#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "core/records/settings.h"
#include "platform/event_sink.h"
#include "platform/icon_pixels.h"
#include "platform/page_host.h"
#include "platform/window_placement.h"
#include "platform/window_shell.h"

namespace nuvra {

struct WebKitWindowsOptions {
  PageFileServer serve_file;
  PageCallHandler on_call;
  // The web inspector: for development builds only.
  bool developer_tools = false;
  // The icon of every window of the process that sets none of its own; none when not whole.
  std::optional<IconPixels> default_icon;
};

// The program's two windows on GTK 3 with WebKitGTK: the bar "kovi_bar" and the hub "main", each a
// web view on one of the pages served under "nuvra://localhost/", and the page bridge between those
// pages and the program.
//
// The bridge: the host's message handler lives in a script world of its own, into which a script is
// injected in top frames only; it passes calls from the page's own world (window.__nuvraBridge, the
// contract of page_host.h) to the program and the answers back. No other frame can reach it, and
// every navigation away from "nuvra:" is refused, so every call comes from a top frame of our pages.
// Events are delivered by running the page bridge's delivery in the addressed window only.
//
// Created, used and ended on the main thread, which runs GTK's loop (run_main_loop). The WindowShell
// and EventSink calls may come from any thread: they are carried out on that loop in the order made.
class WebKitWindows final : public WindowShell, public EventSink {
 public:
  // GTK must be initialised. Registers the page scheme with WebKit's default context.
  explicit WebKitWindows(WebKitWindowsOptions options);
  ~WebKitWindows() override;
  WebKitWindows(const WebKitWindows&) = delete;
  WebKitWindows& operator=(const WebKitWindows&) = delete;

  // The bar: borderless, transparent, above other windows, on every desktop, out of the task bar,
  // never taking the focus unless set_bar_focusable lets it; placed at its corner and shown.
  [[nodiscard]] std::expected<void, std::string> create_overlay_bar(std::string_view page, LogicalSize size,
                                                                    OverlayCorner corner);
  // The hub, of its size with its smallest size; a close request hides it. Shown and focused.
  [[nodiscard]] std::expected<void, std::string> create_main_window(std::string_view page,
                                                                    std::string_view title);

  // The primary monitor's work area, or none.
  static std::optional<MonitorArea> primary_monitor_area();

  void show_main_window() override;
  void apply_hub_title_bar_theme(bool dark) override;
  bool has_overlay_bar() override;
  std::optional<LogicalSize> overlay_work_area() override;
  void place_overlay_bar(LogicalSize size, OverlayCorner corner) override;
  void replace_overlay_bar(OverlayCorner corner) override;
  void set_bar_focusable(bool focusable) override;

  void emit(std::string_view window_label, std::string_view event_name, std::string payload_json) override;

  // The windows' own records, shared with the GTK callbacks.
  struct Window;
  struct State;

 private:
  // Runs `work` on the main thread: at once when called there, else queued on the loop.
  void on_main_thread(std::move_only_function<void()> work);
  Window* find(std::string_view label);

  std::unique_ptr<State> state_;
};

// The bridge's scripts: the one in the page's own world, and the one in the host's world.
std::string_view page_bridge_script();
std::string_view host_bridge_script();

}  // namespace nuvra
