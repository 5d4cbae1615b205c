#include "platform/linux/gtk_file_dialogs.h"

#include <gtk/gtk.h>

#include <cctype>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <utility>

namespace nuvra {
namespace {

struct DialogRequest {
  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
  std::optional<FileDialogFilter> filter;
  std::string default_name;
  std::promise<std::optional<std::filesystem::path>> chosen;
};

// "pdf" as "*.[pP][dD][fF]": GTK's patterns are matched with case.
std::string any_case_pattern(std::string_view extension) {
  std::string pattern = "*.";
  for (const char c : extension) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalpha(byte) != 0) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(byte));
      pattern += static_cast<char>(std::toupper(byte));
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* request = static_cast<DialogRequest*>(data);
  std::optional<std::filesystem::path> choice;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)); name != nullptr) {
      choice = std::filesystem::path(name);
      g_free(name);
    }
  }
  request->chosen.set_value(std::move(choice));
  g_object_unref(dialog);
}

// On the main loop: shows the dialog; its answer fulfils the request's promise.
gboolean show_dialog(gpointer data) {
  auto* request = static_cast<DialogRequest*>(data);
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(nullptr, nullptr, request->action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  if (request->action == GTK_FILE_CHOOSER_ACTION_SAVE) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_name(chooser, request->default_name.c_str());
  }
  if (request->filter) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, request->filter->name.c_str());
    for (const std::string& extension : request->filter->extensions) {
      gtk_file_filter_add_pattern(filter, any_case_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);  // the chooser takes the filter
  }
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), request);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  return G_SOURCE_REMOVE;
}

std::optional<std::filesystem::path> ask(GtkFileChooserAction action, std::optional<FileDialogFilter> filter,
                                         std::string_view default_name) {
  DialogRequest request;
  request.action = action;
  request.filter = std::move(filter);
  request.default_name = default_name;
  std::future<std::optional<std::filesystem::path>> chosen = request.chosen.get_future();
  GMainContext* loop = g_main_context_default();
  if (g_main_context_is_owner(loop)) {
    show_dialog(&request);
    while (chosen.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      g_main_context_iteration(loop, TRUE);
    }
    return chosen.get();
  }
  // Queued, never run here: only the main loop's thread may touch GTK.
  g_idle_add_full(G_PRIORITY_DEFAULT, show_dialog, &request, nullptr);
  return chosen.get();
}

}  // namespace

std::optional<std::filesystem::path> GtkFileDialogs::choose_file_to_open(
    std::optional<FileDialogFilter> filter) {
  return ask(GTK_FILE_CHOOSER_ACTION_OPEN, std::move(filter), "");
}

std::optional<std::filesystem::path> GtkFileDialogs::choose_file_to_save(std::string_view default_name) {
  return ask(GTK_FILE_CHOOSER_ACTION_SAVE, std::nullopt, default_name);
}

std::optional<std::filesystem::path> GtkFileDialogs::choose_folder() {
  return ask(GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, std::nullopt, "");
}

}  // namespace nuvra
