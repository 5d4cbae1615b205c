// A GTK window with a WebKit page, in a process that has loaded the speech engine and so runs on the
// engines' private C runtime while WebKit's helper processes run on the system's. The page is served
// from a custom scheme, as the product's pages will be, and answers through a script message handler.
#include "engines/engine_runtime.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <whisper.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {
namespace {

// No <meta charset>: only the content type tells WebKit that the page is UTF-8 (without it the page
// would be read as windows-1252). The message carries non-ASCII text back to native code as well.
constexpr std::string_view kPage = R"(<!doctype html>
<html><body><script>
window.webkit.messageHandlers.session.postMessage(['straße', 'ñandú'].map(word => word.toUpperCase()).join(' '));
</script></body></html>
)";

void serve_page(WebKitURISchemeRequest* request, gpointer) {
  if (std::string_view(webkit_uri_scheme_request_get_path(request)) != "/index.html") {
    g_autoptr(GError) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such page");
    webkit_uri_scheme_request_finish_error(request, error);
    return;
  }
  g_autoptr(GInputStream) page = g_memory_input_stream_new_from_data(kPage.data(), kPage.size(), nullptr);
  webkit_uri_scheme_request_finish(request, page, static_cast<gint64>(kPage.size()),
                                   "text/html; charset=utf-8");
}

struct PageRun {
  GMainLoop* loop = nullptr;
  std::optional<std::string> message;
  std::string failure;
  guint time_out = 0;
};

void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* run = static_cast<PageRun*>(data);
  g_autofree gchar* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  run->message = text;
  g_main_loop_quit(run->loop);
}

gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  auto* run = static_cast<PageRun*>(data);
  run->failure = std::string("loading ") + uri + " failed: " + error->message;
  g_main_loop_quit(run->loop);
  return TRUE;
}

gboolean on_time_out(gpointer data) {
  auto* run = static_cast<PageRun*>(data);
  run->failure = "the page sent no message within 20 s";
  run->time_out = 0;
  g_main_loop_quit(run->loop);
  return G_SOURCE_REMOVE;
}

// The folders from which each child process of ours mapped a libc.so.6.
std::vector<std::string> libc_folders_of_children() {
  std::vector<std::string> folders;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, command, state;
    pid_t parent = 0;
    // "pid (comm) state ppid ...": WebKit's process names hold no blanks.
    if (!(stat >> pid >> command >> state >> parent) || parent != getpid()) continue;
    std::ifstream maps(entry.path() / "maps");
    for (std::string line; std::getline(maps, line);) {
      const auto path = line.find('/');
      if (path != std::string::npos && line.ends_with("/libc.so.6")) {
        folders.push_back(std::filesystem::path(line.substr(path)).parent_path().string());
        break;
      }
    }
  }
  return folders;
}

struct WhisperFree {
  void operator()(whisper_context* context) const { whisper_free(context); }
};

TEST(SessionWebView, PageTalksToNativeCodeBesideTheSpeechEngine) {
  start_engines("[test] ");
  whisper_context_params speech_params = whisper_context_default_params();
  speech_params.use_gpu = false;
  const std::unique_ptr<whisper_context, WhisperFree> speech(
      whisper_init_from_file_with_params(NUVRA_TEST_MODELS_DIR "/tiny-whisper.bin", speech_params));
  ASSERT_NE(speech, nullptr);

  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no X display (run under scripts/ci-session)";
  PageRun run;
  run.loop = g_main_loop_new(nullptr, FALSE);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  ASSERT_TRUE(webkit_user_content_manager_register_script_message_handler(content, "session"));
  g_signal_connect(content, "script-message-received::session", G_CALLBACK(on_script_message), &run);
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);
  g_object_unref(content);  // the view holds it
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), &run);
  webkit_web_context_register_uri_scheme(webkit_web_view_get_context(WEBKIT_WEB_VIEW(view)), "nuvra-test",
                                         serve_page, nullptr, nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 480, 320);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);

  run.time_out = g_timeout_add_seconds(20, on_time_out, &run);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "nuvra-test://session/index.html");
  g_main_loop_run(run.loop);
  if (run.time_out != 0) g_source_remove(run.time_out);
  // WebKit's helper processes start from their own system loader: they must not inherit this
  // process's private runtime, or every system library they load would meet the wrong libc.
  const auto child_libc_folders = libc_folders_of_children();
  gtk_widget_destroy(window);
  g_main_loop_unref(run.loop);

  ASSERT_EQ(run.failure, "");
  EXPECT_EQ(run.message, "STRASSE ÑANDÚ");
  EXPECT_FALSE(child_libc_folders.empty()) << "no WebKit helper process found";
  for (const auto& folder : child_libc_folders) EXPECT_EQ(folder, "/usr/lib/x86_64-linux-gnu");
}

}  // namespace
}  // namespace nuvra
