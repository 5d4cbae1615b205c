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
// Called on the main thread when the icon itself is clicked with the left button: a left click never
// opens the menu, which opens the desktop's own way (the right button).
using TrayClickHandler = std::function<void()>;

// The tray icon with its menu, in the desktop's notification area from its creation to its end.
class Tray {
 public:
  virtual ~Tray() = default;
};

}  // namespace nuvra
