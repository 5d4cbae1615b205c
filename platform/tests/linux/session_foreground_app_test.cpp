// The active window's process on the session's X server (openbox keeps _NET_ACTIVE_WINDOW).
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/linux/x11_desktop.h"
#include "platform/tests/linux/gtk_test_loop.h"

namespace nuvra {
namespace {

using namespace std::chrono_literals;

using test::pump_until;

TEST(SessionForegroundApp, NamesTheProcessOfTheActiveWindow) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "run under scripts/ci-session";
  auto foreground = open_x11_foreground_app();
  ASSERT_TRUE(foreground) << foreground.error();
  // The kernel cuts this name to 15 characters, so a longer program name is expected in its
  // shortened form. getline drops the line feed that ends it.
  std::string own_name;
  std::getline(std::ifstream("/proc/self/comm"), own_name);
  ASSERT_FALSE(own_name.empty());
  EXPECT_EQ((*foreground)->own_process_name(), own_name);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
  // The window becomes active only after the window manager has handled its request, so the loop
  // is pumped and the name asked for again until it matches.
  EXPECT_TRUE(pump_until([&] { return (*foreground)->foreground_process_name() == own_name; }))
      << "foreground: " << (*foreground)->foreground_process_name().value_or("none");

  // With its only window gone the test expects no name at all, which holds only while no other
  // window in the session becomes active.
  gtk_widget_destroy(window);
  EXPECT_TRUE(pump_until([&] { return !(*foreground)->foreground_process_name().has_value(); }))
      << "foreground: " << (*foreground)->foreground_process_name().value_or("none");
}

}  // namespace
}  // namespace nuvra
