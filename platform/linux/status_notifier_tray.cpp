/*
 * Runs one tray icon in either of two forms, chosen by what is on the session bus. open() fills a
 * State, whose address every later callback gets, and export_item puts the item and its menu on
 * the bus, claims a name and starts watching for the watcher. From there the bus callbacks drive
 * it: the item registers once name_owned and watcher_present are both true, and show_fallback
 * switches the XEmbed icon on when the watcher goes and off when it comes. If the export fails,
 * nothing is watched and the fallback icon stays for the tray's whole life. Clicks from both forms
 * end in the same on_click.
 */
#include "platform/linux/status_notifier_tray.h"

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "core/runtime/log_line.h"
#include "platform/linux/gdk_icon.h"
#include "platform/linux/tray_menus.h"

namespace nuvra {
namespace {

// Registration passes on only a bus name, so hosts look for the item at this conventional path;
// another path would leave the icon unfound.
constexpr const char* item_path = "/StatusNotifierItem";
constexpr const char* menu_path = "/StatusNotifierItem/Menu";
// Serves both as the watcher's bus name and as the interface of the registration call.
constexpr const char* watcher_name = "org.kde.StatusNotifierWatcher";
constexpr const char* watcher_path = "/StatusNotifierWatcher";

// GDBus checks incoming calls against this description before the handlers run. Each property
// declared here needs a branch in item_property that returns exactly the declared type.
constexpr const char* item_introspection = R"XML(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)XML";

}  // namespace

// GLib callbacks hold this record's address, which stays the same when the unique_ptr moves from
// open() into the tray. An id of 0 or a null pointer means that part was never made, and the
// destructor skips it.
struct StatusNotifierTray::State {
  std::string id;
  std::string bus_name;  // "org.kde.StatusNotifierItem-<pid>-1", ours once owned
  TrayClickHandler on_click;
  std::unique_ptr<TrayMenus> menus;
  GdkPixbuf* icon = nullptr;  // or none
  GDBusConnection* bus = nullptr;
  guint object_id = 0;
  guint name_id = 0;
  guint watch_id = 0;
  // These two flags are set by separate bus callbacks that may come in either order;
  // register_with_watcher needs both.
  bool name_owned = false;
  bool watcher_present = false;
  GtkStatusIcon* fallback = nullptr;  // made when first needed
};

namespace {

using State = StatusNotifierTray::State;

// The icon as the protocol carries it: one picture, its pixels ARGB in network byte order.
GVariant* icon_pixmap(const State& state) {
  GVariantBuilder pictures;
  g_variant_builder_init(&pictures, G_VARIANT_TYPE("a(iiay)"));
  // Without an icon the builder still closes to a valid, empty a(iiay), so the property can be
  // answered.
  if (state.icon != nullptr) {
    const int width = gdk_pixbuf_get_width(state.icon);
    const int height = gdk_pixbuf_get_height(state.icon);
    const int stride = gdk_pixbuf_get_rowstride(state.icon);
    const guchar* rgba = gdk_pixbuf_read_pixels(state.icon);
    // Four bytes a pixel: a 22 by 22 icon takes 1936.
    GByteArray* argb = g_byte_array_sized_new(static_cast<guint>(width * height * 4));
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        // Rows are stepped by the stride, which may include padding beyond width * 4. Columns are
        // stepped by 4, so the pixbuf must have an alpha channel. With a stride of 88, row 2,
        // column 3 starts at 2 * 88 + 3 * 4 = 188.
        const guchar* pixel = rgba + row * stride + column * 4;
        // Alpha moves to the front: R, G, B, A becomes A, R, G, B. Written byte by byte, the order
        // does not depend on the machine's endianness.
        const guchar bytes[4] = {pixel[3], pixel[0], pixel[1], pixel[2]};
        g_byte_array_append(argb, bytes, 4);
      }
    }
    // Takes over the array's buffer and frees its wrapper, so argb must not be used after this.
    GBytes* data = g_byte_array_free_to_bytes(argb);
    g_variant_builder_add(&pictures, "(ii@ay)", width, height,
                          g_variant_new_from_bytes(G_VARIANT_TYPE_BYTESTRING, data, TRUE));
    // The variant holds its own reference to the bytes; this drops ours.
    g_bytes_unref(data);
  }
  return g_variant_builder_end(&pictures);
}

// An empty array has no child to take its type from, so the element type is given explicitly.
GVariant* no_pixmap() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

// GDBus calls this for each property a host reads. It must return either a value of the declared
// type or null with `error` set.
GVariant* item_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                        GError** error, gpointer data) {
  const auto& state = *static_cast<const State*>(data);
  const std::string_view property = name;
  if (property == "Category") return g_variant_new_string("ApplicationStatus");
  if (property == "Id") return g_variant_new_string(state.id.c_str());
  if (property == "Status") return g_variant_new_string("Active");
  if (property == "WindowId") return g_variant_new_int32(0);
  if (property == "IconPixmap") return icon_pixmap(state);
  if (property == "OverlayIconPixmap" || property == "AttentionIconPixmap") return no_pixmap();
  // No title and no tooltip: the icon says it all.
  if (property == "ToolTip") return g_variant_new("(s@a(iiay)ss)", "", no_pixmap(), "", "");
  // Not a menu only: a left click is the host's Activate call.
  if (property == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  // Must be the same path that export_item gives to the menu export, or the host finds no menu
  // there.
  if (property == "Menu") return g_variant_new_object_path(menu_path);
  // Declared in the description as strings, so each must be answered with one.
  if (property == "Title" || property == "IconThemePath" || property == "IconName" ||
      property == "OverlayIconName" || property == "AttentionIconName" || property == "AttentionMovieName") {
    return g_variant_new_string("");
  }
  g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", name);
  return nullptr;
}

// Runs on the main thread for every declared method. A click handler finishes before the host gets
// its reply, so a slow one keeps the host waiting.
void item_method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant*,
                 GDBusMethodInvocation* invocation, gpointer data) {
  const auto& state = *static_cast<const State*>(data);
  // The other calls (the context menu, a middle click, a scroll) have nothing to do: the host opens
  // the exported menu itself.
  if (std::string_view(method) == "Activate" && state.on_click) state.on_click();
  // Ends the invocation with an empty reply, for the ignored methods too; without it the host
  // would wait until its call times out.
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

// The null entry is the property setter: the description declares every property as read-only.
constexpr GDBusInterfaceVTable item_vtable{item_method, item_property, nullptr, {}};

// On the left button's release, as the item's Activate: the icon's own "activate" comes on the press.
gboolean on_fallback_release(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
  // FALSE leaves the other buttons' releases to GTK's own handling.
  if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
  const auto& state = *static_cast<const State*>(data);
  if (state.on_click) state.on_click();
  return TRUE;
}

void on_fallback_popup(GtkStatusIcon*, guint, guint, gpointer data) {
  const auto& state = *static_cast<const State*>(data);
  // With no event given, GTK places the menu by the event it is handling now. open() sets `menus`
  // before any fallback icon can exist.
  gtk_menu_popup_at_pointer(state.menus->popup_menu(), nullptr);
}

// The XEmbed icon is shown exactly while no watcher is there to show the item.
void show_fallback(State& state, bool shown) {
  // GTK 3 marks GtkStatusIcon as deprecated, so the warnings are silenced for this function's
  // calls alone.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  if (state.fallback == nullptr) {
    // Hiding an icon that was never made needs no work, so a desktop whose watcher runs from the
    // start never creates one.
    if (!shown) return;
    state.fallback =
        state.icon != nullptr ? gtk_status_icon_new_from_pixbuf(state.icon) : gtk_status_icon_new();
    // Connected once, at creation. Later calls only change the visibility, so a click is not
    // delivered twice after the watcher has come and gone.
    g_signal_connect(state.fallback, "button-release-event", G_CALLBACK(on_fallback_release), &state);
    g_signal_connect(state.fallback, "popup-menu", G_CALLBACK(on_fallback_popup), &state);
  }
  gtk_status_icon_set_visible(state.fallback, shown);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

// Gets no State on purpose: the answer may arrive after the tray has ended. Exactly one of
// `answer` and `error` is set, and that one is freed here.
void on_registered(GObject* bus, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
  if (answer != nullptr) {
    g_variant_unref(answer);
    return;
  }
  write_log_line(stderr,
                 std::string("[kovi] the tray icon could not register with the panel: ") + error->message);
  g_error_free(error);
}

// Registers the item once both its bus name is ours and a watcher is there; again with every watcher
// that appears later.
void register_with_watcher(State& state) {
  // Whichever condition comes true second does the registering. If the name is acquired first,
  // that call returns here, and the watcher's appearance then goes through.
  if (!state.name_owned || !state.watcher_present) return;
  // The call is asynchronous, so the main loop keeps running while the panel answers; -1 selects
  // GDBus's default timeout.
  g_dbus_connection_call(state.bus, watcher_name, watcher_path, watcher_name, "RegisterStatusNotifierItem",
                         g_variant_new("(s)", state.bus_name.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                         nullptr, on_registered, nullptr);
}

void on_name_acquired(GDBusConnection*, const gchar*, gpointer data) {
  auto& state = *static_cast<State*>(data);
  state.name_owned = true;
  register_with_watcher(state);
}

// GDBus also calls this when the name could not be acquired at all. A watcher appearing later then
// starts no registration.
void on_name_lost(GDBusConnection*, const gchar*, gpointer data) {
  static_cast<State*>(data)->name_owned = false;
}

// Runs for a watcher already on the bus when the watch starts as well as for one that comes later,
// so a restarted panel gets a new registration.
void on_watcher_appeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
  auto& state = *static_cast<State*>(data);
  state.watcher_present = true;
  show_fallback(state, false);
  register_with_watcher(state);
}

// GDBus also reports a name that has no owner when the watch begins. That first report is what
// brings up the fallback icon on a desktop without a watcher.
void on_watcher_vanished(GDBusConnection*, const gchar*, gpointer data) {
  auto& state = *static_cast<State*>(data);
  state.watcher_present = false;
  show_fallback(state, true);
}

// Puts the item on the session bus; false, with a line on standard error, where there is no bus.
bool export_item(State& state) {
  GError* error = nullptr;
  // Returns a reference to the process's shared connection; the destructor gives it back, also
  // when a later step here fails.
  state.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (state.bus == nullptr) {
    write_log_line(stderr, std::string("[kovi] no session bus for the tray icon: ") + error->message);
    g_error_free(error);
    return false;
  }
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(item_introspection, nullptr);
  state.object_id = g_dbus_connection_register_object(state.bus, item_path, node->interfaces[0], &item_vtable,
                                                      &state, nullptr, &error);
  // The connection keeps its own reference to the interface description, so the parsed tree can
  // go.
  g_dbus_node_info_unref(node);
  if (state.object_id == 0) {
    write_log_line(stderr,
                   std::string("[kovi] the tray icon could not be put on the bus: ") + error->message);
    g_error_free(error);
    return false;
  }
  // The item and its menu are on the bus before the name is claimed, so a host that reacts to the
  // name finds both.
  state.menus->export_on_session_bus(menu_path);
  // The process id keeps the names of separate processes apart: process 4242 claims
  // org.kde.StatusNotifierItem-4242-1.
  state.bus_name = "org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-1";
  state.name_id = g_bus_own_name_on_connection(state.bus, state.bus_name.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                                               on_name_acquired, on_name_lost, &state, nullptr);
  state.watch_id = g_bus_watch_name_on_connection(state.bus, watcher_name, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                  on_watcher_appeared, on_watcher_vanished, &state, nullptr);
  return true;
}

}  // namespace

StatusNotifierTray::StatusNotifierTray(std::unique_ptr<State> state) : state_(std::move(state)) {}

// The watch and the name go first because their callbacks use State. The object is unregistered
// while the connection is still held, and the menus end with State after this body.
StatusNotifierTray::~StatusNotifierTray() {
  State& state = *state_;
  if (state.watch_id != 0) g_bus_unwatch_name(state.watch_id);
  if (state.name_id != 0) g_bus_unown_name(state.name_id);
  if (state.object_id != 0) g_dbus_connection_unregister_object(state.bus, state.object_id);
  if (state.bus != nullptr) g_object_unref(state.bus);
  if (state.fallback != nullptr) g_object_unref(state.fallback);
  if (state.icon != nullptr) g_object_unref(state.icon);
}

// The menu is made first, so its failure returns before anything is on the bus. The id, handler
// and icon are stored before the export, because hosts can ask for them from then on.
std::expected<std::unique_ptr<StatusNotifierTray>, std::string> StatusNotifierTray::open(
    std::string_view id, std::optional<IconPixels> icon, const std::vector<TrayMenuEntry>& entries,
    TrayMenuHandler on_select, TrayClickHandler on_click) {
  auto state = std::make_unique<State>();
  auto menus = TrayMenus::make(entries, std::move(on_select));
  if (!menus) return std::unexpected(std::move(menus.error()));
  state->menus = std::move(*menus);
  state->id = std::string(id);
  state->on_click = std::move(on_click);
  if (icon) state->icon = new_gdk_icon(*icon);
  if (!export_item(*state)) show_fallback(*state, true);
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<StatusNotifierTray>(new StatusNotifierTray(std::move(state)));
}

}  // namespace nuvra
