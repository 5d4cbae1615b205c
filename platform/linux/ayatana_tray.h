#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/icon_pixels.h"
#include "platform/tray.h"

namespace nuvra {

// The tray icon as a StatusNotifierItem (libayatana-appindicator), shown by the desktop's
// StatusNotifier host. The protocol has no plain click: a click on the icon, with either button, opens
// the menu. Created and used on the main thread, which runs GTK's loop; the icon stays registered
// until the object ends. Without a StatusNotifier host on the session bus nothing shows, and the
// program runs on.
class AyatanaTray {
 public:
  // `id`: the item's id on the bus; `icon`: the icon's pixels, or none. The protocol names icons by
  // file: the pixels are written as "<id>-tray-icon.png" into the user's runtime folder, replaced
  // whole; when that fails the icon shows none, with a line on standard error.
  [[nodiscard]] static std::expected<std::unique_ptr<AyatanaTray>, std::string> open(
      std::string_view id, std::optional<IconPixels> icon, const std::vector<TrayMenuEntry>& entries,
      TrayMenuHandler on_select);
  ~AyatanaTray();
  AyatanaTray(const AyatanaTray&) = delete;
  AyatanaTray& operator=(const AyatanaTray&) = delete;

  // The icon's own record, shared with the menu's GTK callbacks.
  struct State;

 private:
  explicit AyatanaTray(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace nuvra
