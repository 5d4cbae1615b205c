#include "app/main/startup_milestones.h"

#include <fmt/format.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <ctime>

#include "core/runtime/log_line.h"

namespace nuvra {
namespace {

constexpr const char* milestone_world = "nuvra-startup-milestones";
// The first frame is painted once the frame after it has begun.
constexpr const char* two_frames =
    "await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));"
    "return true;";

double monotonic_ms() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Once per window and milestone: the windows are never remapped or reloaded during a start, and a
// later hide and show is no start.
void write_milestone(GtkWidget* widget, const char* milestone) {
  const double now = monotonic_ms();
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  if (g_object_get_data(G_OBJECT(toplevel), milestone) != nullptr) return;
  g_object_set_data(G_OBJECT(toplevel), milestone, GINT_TO_POINTER(1));
  const char* title = GTK_IS_WINDOW(toplevel) ? gtk_window_get_title(GTK_WINDOW(toplevel)) : nullptr;
  write_log_line(stderr, fmt::format("[kovi] startup milestone: {} {} at {:.1f} ms",
                                     title != nullptr ? title : "(untitled)", milestone, now));
}

gboolean on_map_event(GSignalInvocationHint*, guint, const GValue* parameters, gpointer) {
  auto* widget = static_cast<GObject*>(g_value_get_object(&parameters[0]));
  if (GTK_IS_WINDOW(widget)) write_milestone(GTK_WIDGET(widget), "mapped");
  return TRUE;  // stays for every window
}

gboolean on_load_changed(GSignalInvocationHint*, guint, const GValue* parameters, gpointer) {
  auto* view = static_cast<GObject*>(g_value_get_object(&parameters[0]));
  if (!WEBKIT_IS_WEB_VIEW(view) || g_value_get_enum(&parameters[1]) != WEBKIT_LOAD_FINISHED) return TRUE;
  webkit_web_view_call_async_javascript_function(
      WEBKIT_WEB_VIEW(view), two_frames, -1, nullptr, milestone_world, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        JSCValue* value =
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        if (value == nullptr) return;
        g_object_unref(value);
        write_milestone(GTK_WIDGET(source), "painted");
      },
      nullptr);
  return TRUE;
}

}  // namespace

void watch_startup_milestones() {
  if (std::getenv("NUVRA_STARTUP_MILESTONES") == nullptr) return;
  // The classes stay for the process's life; their signals exist once their classes do.
  g_type_class_ref(GTK_TYPE_WIDGET);
  g_type_class_ref(WEBKIT_TYPE_WEB_VIEW);
  g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0, on_map_event, nullptr,
                             nullptr);
  g_signal_add_emission_hook(g_signal_lookup("load-changed", WEBKIT_TYPE_WEB_VIEW), 0, on_load_changed,
                             nullptr, nullptr);
}

}  // namespace nuvra
