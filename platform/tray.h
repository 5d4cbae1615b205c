#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// One line of the tray icon's menu: an entry with its id and label, or a separator (empty id).
struct TrayMenuEntry {
  std::string id;
  std::string label;
  bool is_separator() const { return id.empty(); }
  friend bool operator==(const TrayMenuEntry&, const TrayMenuEntry&) = default;
};

// Called on the main thread with the id of the chosen entry.
using TrayMenuHandler = std::function<void(std::string_view id)>;

}  // namespace nuvra
