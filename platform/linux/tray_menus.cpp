/*
 * Builds the bus tree and the GTK menu side by side in one pass, so both have the same entries in
 * the same order. The two items of an entry carry a pointer to one shared id string, and both
 * activation signals end in select(), which reads that pointer back and calls the handler.
 */
#include "platform/linux/tray_menus.h"

#include <libdbusmenu-glib/client.h>

#include <utility>

namespace nuvra {
namespace {

constexpr const char* entry_id_key = "nuvra-tray-id";

void on_bus_item_activated(DbusmenuMenuitem* item, guint, gpointer menus) {
  static_cast<const TrayMenus*>(menus)->select(G_OBJECT(item));
}

void on_popup_item_activated(GtkMenuItem* item, gpointer menus) {
  static_cast<const TrayMenus*>(menus)->select(G_OBJECT(item));
}

}  // namespace

std::expected<std::unique_ptr<TrayMenus>, std::string> TrayMenus::make(
    const std::vector<TrayMenuEntry>& entries, TrayMenuHandler on_select) {
  std::unique_ptr<TrayMenus> menus(new TrayMenus());
  menus->on_select_ = std::move(on_select);
  // Must cover all the entries: if push_back had to reallocate, the id pointers stored on earlier
  // items would dangle.
  menus->ids_.reserve(entries.size());
  menus->root_ = dbusmenu_menuitem_new();
  menus->popup_ = gtk_menu_new();
  if (menus->root_ == nullptr || menus->popup_ == nullptr)
    return std::unexpected("the tray menu could not be created");
  // A new widget's reference is floating; sinking it makes it ours, to be released in the
  // destructor.
  g_object_ref_sink(menus->popup_);
  for (const TrayMenuEntry& entry : entries) {
    DbusmenuMenuitem* bus_item = dbusmenu_menuitem_new();
    GtkWidget* popup_item = entry.is_separator() ? gtk_separator_menu_item_new()
                                                 : gtk_menu_item_new_with_label(entry.label.c_str());
    if (bus_item == nullptr || popup_item == nullptr) {
      if (bus_item != nullptr) g_object_unref(bus_item);
      return std::unexpected("a tray menu item could not be created");
    }
    if (entry.is_separator()) {
      // Separators get no id and no signal, so they take no place in ids_.
      dbusmenu_menuitem_property_set(bus_item, DBUSMENU_MENUITEM_PROP_TYPE, DBUSMENU_CLIENT_TYPES_SEPARATOR);
    } else {
      menus->ids_.push_back(entry.id);
      std::string* id = &menus->ids_.back();
      dbusmenu_menuitem_property_set(bus_item, DBUSMENU_MENUITEM_PROP_LABEL, entry.label.c_str());
      // Stored without a destroy function: ids_ owns the string and has to outlive the items' use
      // of it.
      g_object_set_data(G_OBJECT(bus_item), entry_id_key, id);
      g_object_set_data(G_OBJECT(popup_item), entry_id_key, id);
      g_signal_connect(bus_item, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED, G_CALLBACK(on_bus_item_activated),
                       menus.get());
      g_signal_connect(popup_item, "activate", G_CALLBACK(on_popup_item_activated), menus.get());
    }
    dbusmenu_menuitem_child_append(menus->root_, bus_item);
    g_object_unref(bus_item);  // the root holds it
    gtk_menu_shell_append(GTK_MENU_SHELL(menus->popup_), popup_item);
  }
  gtk_widget_show_all(menus->popup_);
  return menus;
}

TrayMenus::~TrayMenus() {
  if (server_ != nullptr) g_object_unref(server_);
  if (root_ != nullptr) g_object_unref(root_);
  if (popup_ != nullptr) {
    // Destroying makes GTK drop its own references and the menu's items; the unref then returns
    // the one sunk in make().
    gtk_widget_destroy(popup_);
    g_object_unref(popup_);
  }
}

void TrayMenus::export_on_session_bus(const char* object_path) {
  // A second call does nothing: the tree stays at the path given first.
  if (server_ != nullptr) return;
  server_ = dbusmenu_server_new(object_path);
  dbusmenu_server_set_root(server_, root_);
}

void TrayMenus::select(GObject* item) const {
  // Yields null for an item that had no id attached, and the handler is then not called.
  const auto* id = static_cast<const std::string*>(g_object_get_data(item, entry_id_key));
  if (id != nullptr && on_select_) on_select_(*id);
}

}  // namespace nuvra
