#include "platform/linux/ayatana_tray.h"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <cstdio>
#include <utility>

#include "core/runtime/log_line.h"

namespace nuvra {

struct AyatanaTray::State {
  AppIndicator* indicator = nullptr;
  GtkWidget* menu = nullptr;
  TrayMenuHandler on_select;
  std::vector<std::string> ids;  // each menu item's id, by the item's data
};

namespace {

void on_item_activated(GtkMenuItem* item, gpointer data) {
  auto* state = static_cast<AyatanaTray::State*>(data);
  const auto* id = static_cast<const std::string*>(g_object_get_data(G_OBJECT(item), "nuvra-tray-id"));
  if (id != nullptr && state->on_select) state->on_select(*id);
}

// The icon as a PNG file in the user's runtime folder, written through a temporary file and a rename
// so that a panel never reads half of it; its path, or the reason it could not be written.
[[nodiscard]] std::expected<std::filesystem::path, std::string> write_icon_file(std::string_view id,
                                                                                const IconPixels& icon) {
  if (!icon.is_whole()) return std::unexpected("the icon's pixels are not whole");
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4);
  g_bytes_unref(bytes);
  gchar* png = nullptr;
  gsize png_size = 0;
  GError* error = nullptr;
  const gboolean encoded = gdk_pixbuf_save_to_buffer(pixbuf, &png, &png_size, "png", &error, nullptr);
  g_object_unref(pixbuf);
  const std::filesystem::path file =
      std::filesystem::path(g_get_user_runtime_dir()) / (std::string(id) + "-tray-icon.png");
  if (encoded) g_file_set_contents(file.c_str(), png, static_cast<gssize>(png_size), &error);
  g_free(png);
  if (error != nullptr) {
    std::string reason = error->message;
    g_error_free(error);
    return std::unexpected(std::move(reason));
  }
  return file;
}

}  // namespace

AyatanaTray::AyatanaTray(std::unique_ptr<State> state) : state_(std::move(state)) {}

AyatanaTray::~AyatanaTray() {
  if (state_->indicator != nullptr) g_object_unref(state_->indicator);
}

std::expected<std::unique_ptr<AyatanaTray>, std::string> AyatanaTray::open(
    std::string_view id, std::optional<IconPixels> icon, const std::vector<TrayMenuEntry>& entries,
    TrayMenuHandler on_select) {
  auto state = std::make_unique<State>();
  state->on_select = std::move(on_select);
  state->ids.reserve(entries.size());
  state->menu = gtk_menu_new();
  if (state->menu == nullptr) return std::unexpected("the tray menu could not be created");
  for (const TrayMenuEntry& entry : entries) {
    GtkWidget* item = entry.is_separator() ? gtk_separator_menu_item_new()
                                           : gtk_menu_item_new_with_label(entry.label.c_str());
    if (item == nullptr) return std::unexpected("a tray menu item could not be created");
    if (!entry.is_separator()) {
      // The ids' storage never moves: reserved above for every entry.
      state->ids.push_back(entry.id);
      g_object_set_data(G_OBJECT(item), "nuvra-tray-id", &state->ids.back());
      g_signal_connect(item, "activate", G_CALLBACK(on_item_activated), state.get());
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(state->menu), item);
  }
  gtk_widget_show_all(state->menu);

  const std::string item_id(id);
  state->indicator = app_indicator_new(item_id.c_str(), "", APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  if (state->indicator == nullptr) return std::unexpected("the tray icon could not be created");
  if (icon) {
    if (auto file = write_icon_file(id, *icon)) {
      app_indicator_set_icon_full(state->indicator, file->c_str(), "");
    } else {
      write_log_line(stderr, "[kovi] the tray icon shows no picture: " + file.error());
    }
  }
  app_indicator_set_menu(state->indicator, GTK_MENU(state->menu));
  app_indicator_set_status(state->indicator, APP_INDICATOR_STATUS_ACTIVE);
  return std::unique_ptr<AyatanaTray>(new AyatanaTray(std::move(state)));
}

}  // namespace nuvra
