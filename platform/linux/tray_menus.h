#pragma once

#include <gtk/gtk.h>
#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>

#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "platform/tray.h"

namespace nuvra {

// The tray's menu, made once from its entries in both forms a desktop shows it: the
// com.canonical.dbusmenu tree that a StatusNotifier host reads over the session bus, and a GTK menu
// that pops up at an XEmbed tray icon. Choosing an entry in either calls `on_select` with its id, on
// the main thread. Made, used and ended there.
class TrayMenus {
 public:
  [[nodiscard]] static std::expected<std::unique_ptr<TrayMenus>, std::string> make(
      const std::vector<TrayMenuEntry>& entries, TrayMenuHandler on_select);
  ~TrayMenus();
  TrayMenus(const TrayMenus&) = delete;
  TrayMenus& operator=(const TrayMenus&) = delete;

  // Exports the tree at `object_path` on the session bus, until this object ends.
  void export_on_session_bus(const char* object_path);
  GtkMenu* popup_menu() const { return GTK_MENU(popup_); }

  // Calls the handler with the entry whose id `item` carries; nothing for an item without one.
  void select(GObject* item) const;

 private:
  TrayMenus() = default;

  TrayMenuHandler on_select_;
  std::vector<std::string> ids_;  // each entry's id, reserved whole: items point into it
  DbusmenuMenuitem* root_ = nullptr;
  DbusmenuServer* server_ = nullptr;
  GtkWidget* popup_ = nullptr;
};

}  // namespace nuvra
