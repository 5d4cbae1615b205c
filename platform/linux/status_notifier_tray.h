#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/icon_pixels.h"
#include "platform/tray.h"

namespace nuvra {

// The tray icon as a StatusNotifierItem of our own on the session bus, with its menu exported as
// com.canonical.dbusmenu: a panel's host calls Activate for a left click, which reaches `on_click`,
// and opens the exported menu for a right one. The item registers with the StatusNotifierWatcher
// whenever one appears on the bus. While none runs (or there is no session bus) the icon is an XEmbed
// tray icon instead, where a desktop still has such a tray: a left click reaches `on_click` there
// too, a right click pops up the same menu.
//
// Created, used and ended on the main thread, which runs GTK's loop; both handlers run there.
class StatusNotifierTray final : public Tray {
 public:
  // `id`: the item's id on the bus; `icon`: the icon's pixels, or none (no picture). Fails only when
  // the menu cannot be made.
  [[nodiscard]] static std::expected<std::unique_ptr<StatusNotifierTray>, std::string> open(
      std::string_view id, std::optional<IconPixels> icon, const std::vector<TrayMenuEntry>& entries,
      TrayMenuHandler on_select, TrayClickHandler on_click);
  ~StatusNotifierTray() override;
  StatusNotifierTray(const StatusNotifierTray&) = delete;
  StatusNotifierTray& operator=(const StatusNotifierTray&) = delete;

  // The item's own record, shared with the GLib callbacks.
  struct State;

 private:
  explicit StatusNotifierTray(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace nuvra
