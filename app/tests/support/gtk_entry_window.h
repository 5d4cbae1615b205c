#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/tests/linux/gtk_test_loop.h"

namespace nuvra::test {

// A window with one text entry, as the application the user dictates or types into. GTK serves it
// only while its loop runs on the thread that made it (pump_until).
class GtkEntryWindow {
 public:
  GtkEntryWindow() : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), entry_(gtk_entry_new()) {
    gtk_container_add(GTK_CONTAINER(window_), entry_);
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
  }
  ~GtkEntryWindow() {
    gtk_widget_destroy(window_);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  }
  GtkEntryWindow(const GtkEntryWindow&) = delete;
  GtkEntryWindow& operator=(const GtkEntryWindow&) = delete;

  // Waits until the entry has the keyboard focus; false when it did not get it.
  bool wait_for_focus() {
    return pump_until(
        [&] { return gtk_window_is_active(GTK_WINDOW(window_)) && gtk_widget_has_focus(entry_); });
  }

  std::string text() const { return gtk_entry_get_text(GTK_ENTRY(entry_)); }
  void clear() { gtk_entry_set_text(GTK_ENTRY(entry_), ""); }
  GtkWidget* entry() const { return entry_; }

 private:
  GtkWidget* window_;
  GtkWidget* entry_;
};

}  // namespace nuvra::test
