// The desktop program in the test session: its set-up hook over a temporary data folder with the real
// services, its two windows and their pages, the page bridge both ways, the crash hook on a thread of
// its own, and the tray's quit entry driven over D-Bus as a StatusNotifier host would.
#include <cairo.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "app/diagnostics/diagnostic_report.h"
#include "app/main/desktop_program.h"
#include "app/main/throw_trace.h"
#include "app/page_assets/page_assets.h"
#include "core/records/stats_store.h"
#include "core/runtime/fatal.h"
#include "core/runtime/report_fingerprint.h"
#include "core/runtime/thread_spawn.h"
#include "core/tests/support/child_program.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/linux/webkit_windows.h"
#include "platform/tests/linux/gtk_test_loop.h"
// Last: Xlib's macros (None, Status, True...) would change what the headers above mean.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include "app/tests/support/session_keyboard_device.h"
#include "app/tests/support/session_pointer.h"

namespace nuvra {
namespace {

using namespace std::chrono_literals;
using test::ChildProgram;
using test::TemporaryFolder;

// A data folder of the program's own under `local_app_data`, with empty files in place of the
// catalogue's models, so that the launch downloads nothing; the speech model then fails its check.
void prepare_local_app_data(const std::filesystem::path& local_app_data) {
  const std::filesystem::path models = local_app_data / "com.nuvra.nuvra" / "models";
  std::filesystem::create_directories(models);
  for (const char* name : {"ggml-base.bin", "ggml-small.bin", "qwen3-0.6b-instruct-q4_k_m.gguf"}) {
    std::ofstream(models / name).flush();
  }
}

WebKitWebView* web_view_titled(std::string_view title) {
  WebKitWebView* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    const char* window_title = gtk_window_get_title(window);
    if (window_title != nullptr && title == window_title) {
      found = WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(window)));
    }
  }
  g_list_free(windows);
  return found;
}

struct ScriptResult {
  bool done = false;
  std::string value;
  std::string error;
};

// Runs `body` as an async function in the page's own world and waits for its promise.
ScriptResult run_page_script(WebKitWebView* view, const char* body) {
  ScriptResult result;
  webkit_web_view_call_async_javascript_function(
      view, body, -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* answer, gpointer data) {
        auto* result = static_cast<ScriptResult*>(data);
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), answer, &error);
        if (value != nullptr) {
          g_autofree char* text = jsc_value_to_string(value);
          result->value = text;
          g_object_unref(value);
        } else {
          result->error = error->message;
          g_error_free(error);
        }
        result->done = true;
      },
      &result);
  if (!test::pump_until([&] { return result.done; }, 20s)) result.error = "no answer within 20 s";
  return result;
}

// The web view's visible area as WebKit paints it, with its transparency, into a PNG file.
bool snapshot_to_png(WebKitWebView* view, const std::filesystem::path& file) {
  struct Shot {
    bool done = false;
    cairo_surface_t* surface = nullptr;
  } shot;
  webkit_web_view_get_snapshot(
      view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_TRANSPARENT_BACKGROUND, nullptr,
      [](GObject* source, GAsyncResult* answer, gpointer data) {
        auto* shot = static_cast<Shot*>(data);
        shot->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), answer, nullptr);
        shot->done = true;
      },
      &shot);
  if (!test::pump_until([&] { return shot.done; }, 20s) || shot.surface == nullptr) return false;
  const bool written = cairo_surface_write_to_png(shot.surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(shot.surface);
  return written;
}

// Screenshots go to NUVRA_SCREENSHOT_DIR when set, for a person to look at, else to the test's folder.
std::filesystem::path screenshot_folder(const std::filesystem::path& fallback) {
  const char* folder = std::getenv("NUVRA_SCREENSHOT_DIR");
  return folder != nullptr && *folder != '\0' ? std::filesystem::path(folder) : fallback;
}

std::vector<std::filesystem::path> pending_reports(const std::filesystem::path& local_app_data) {
  std::vector<std::filesystem::path> reports;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(
           local_app_data / "com.nuvra.nuvra" / "diagnostics" / "pending", error)) {
    reports.push_back(entry.path());
  }
  return reports;
}

// The window's page, once its script has built the page; none when it never does.
WebKitWebView* loaded_page(std::string_view title) {
  WebKitWebView* view = web_view_titled(title);
  if (view == nullptr) return nullptr;
  const bool built = test::pump_until(
      [&] {
        if (webkit_web_view_is_loading(view)) return false;
        return run_page_script(view, "return document.getElementById('root').childElementCount > 0;").value ==
               "true";
      },
      30s);
  return built ? view : nullptr;
}

// A thread of the program's own that throws: the crash hook writes its line and a report with the
// throw's own place, and only that thread ends: the hub's page is still answered. The program is set
// up in the child alone, which tells by its exit status how far it came.
TEST(SessionDesktopProgramCrash, AThreadThatThrowsLeavesAReportAndTheProgramGoesOn) {
  GTEST_FLAG_SET(death_test_style, "fast");
  TemporaryFolder folder;
  prepare_local_app_data(folder.path());
  enum ChildStatus { Answered = 0, NoDisplay = 2, NotSetUp = 3, NoReport = 4, NoHub = 5, NotAnswered = 6 };
  EXPECT_EXIT(
      {
        ::setenv("LOCALAPPDATA", folder.path().c_str(), 1);
        install_crash_hook();
        if (!gtk_init_check(nullptr, nullptr)) std::_Exit(NoDisplay);
        auto program = DesktopProgram::set_up();
        if (!program) std::_Exit(NotSetUp);
        spawn_detached_thread("crash test", [] { throw std::runtime_error("the test's own failure"); });
        const auto reported = [&] {
          return std::ranges::any_of(pending_reports(folder.path()), [](const std::filesystem::path& file) {
            return file.extension() == ".json";
          });
        };
        if (!test::pump_until(reported, 20s)) std::_Exit(NoReport);
        WebKitWebView* hub = loaded_page("Nuvra");
        if (hub == nullptr) std::_Exit(NoHub);
        const ScriptResult language =
            run_page_script(hub, "return await window.__nuvraBridge.invoke('get_language', {});");
        std::_Exit(language.error.empty() && !language.value.empty() ? Answered : NotAnswered);
      },
      ::testing::ExitedWithCode(Answered), R"(\[kovi\] panic: thread 'crash test' panicked)");

  const auto reports = pending_reports(folder.path());
  ASSERT_EQ(reports.size(), 1u);
  std::ifstream file(reports.front());
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto report = read_diagnostic_report_json(text);
  ASSERT_TRUE(report) << text;
  EXPECT_EQ(report->kind, ReportKind::Panic);
  EXPECT_EQ(report->feature, "unknown");
  EXPECT_EQ(report->sanitized_message, "the test's own failure");
  // Taken at the throw: the lambda above, not the thread guard that caught it.
  ASSERT_TRUE(report->panic_location);
  EXPECT_TRUE(report->panic_location->starts_with("app/tests/main/session_desktop_program_test.cpp:"))
      << *report->panic_location;
  EXPECT_FALSE(report->backtrace_frames.empty());
  EXPECT_EQ(report->fingerprint.size(), 16u);
}

std::optional<DiagnosticReport> only_pending_report(const std::filesystem::path& local_app_data) {
  const auto reports = pending_reports(local_app_data);
  if (reports.size() != 1) return std::nullopt;
  std::ifstream file(reports.front());
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto report = read_diagnostic_report_json(text);
  return report ? std::optional<DiagnosticReport>(std::move(*report)) : std::nullopt;
}

constexpr std::string_view this_file = "app/tests/main/session_desktop_program_test.cpp:";

constexpr int main_thread_throw_line = __LINE__ + 2;
[[gnu::noinline]] void fail_on_the_main_thread() {
  throw std::runtime_error("the main thread's own failure");
}

// Nothing above it catches: as an exception out of a callback of GTK's loop, which reaches main.
void run_uncaught(void (*body)()) noexcept { body(); }

TEST(SessionDesktopProgramCrash, AnExceptionThatEscapesTheMainThreadLeavesAReportAndEndsWith101) {
  GTEST_FLAG_SET(death_test_style, "fast");
  TemporaryFolder folder;
  EXPECT_EXIT(
      {
        ::setenv("LOCALAPPDATA", folder.path().c_str(), 1);
        install_crash_hook();
        run_uncaught(fail_on_the_main_thread);
      },
      ::testing::ExitedWithCode(crash_exit_status), R"(\[kovi\] panic: thread 'main' panicked)");

  const std::optional<DiagnosticReport> report = only_pending_report(folder.path());
  ASSERT_TRUE(report);
  EXPECT_EQ(report->kind, ReportKind::Panic);
  EXPECT_EQ(report->sanitized_message, "the main thread's own failure");
  EXPECT_EQ(report->panic_location, std::string(this_file) + std::to_string(main_thread_throw_line));
  EXPECT_FALSE(report->backtrace_frames.empty());
}

constexpr int fatal_line = __LINE__ + 1;
[[gnu::noinline]] void give_up() { fatal("the test gives up"); }

// fatal's report is a panic too: where fatal was called from, not fatal or the hook that reports it.
TEST(SessionDesktopProgramCrash, FatalLeavesAReportOfWhereItWasCalledAndEndsWith101) {
  GTEST_FLAG_SET(death_test_style, "fast");
  TemporaryFolder folder;
  EXPECT_EXIT(
      {
        ::setenv("LOCALAPPDATA", folder.path().c_str(), 1);
        install_crash_hook();
        give_up();
      },
      ::testing::ExitedWithCode(crash_exit_status), R"(\[kovi\] fatal: the test gives up)");

  const std::optional<DiagnosticReport> report = only_pending_report(folder.path());
  ASSERT_TRUE(report);
  EXPECT_EQ(report->sanitized_message, "the test gives up");
  EXPECT_EQ(report->panic_location, std::string(this_file) + std::to_string(fatal_line));
  ASSERT_FALSE(report->backtrace_frames.empty());
  EXPECT_EQ(report->backtrace_frames.front(), "nuvra::(anonymous namespace)::give_up()");
}

constexpr int number_throw_line = __LINE__ + 1;
[[gnu::noinline]] void throw_a_number() { throw 7; }

// The location is the throw's own line, also where the throw is the last thing its function does and
// the return address after it already lies beyond the function. Functions of an anonymous namespace
// keep their whole name, so that the report counts them among the program's own frames.
TEST(SessionDesktopProgramCrash, TheStackKeptAtAThrowNamesTheThrowsLineAndItsFunction) {
  prepare_stack_symbols();
  try {
    throw_a_number();
  } catch (int) {
  }
  const PanicTrace trace = symbolize_stack(last_throw_addresses());
  EXPECT_EQ(trace.location, std::string(this_file) + std::to_string(number_throw_line)) << trace.backtrace;
  const std::vector<std::string> own = filter_backtrace_frames(backtrace_frame_names(trace.backtrace));
  ASSERT_FALSE(own.empty()) << trace.backtrace;
  EXPECT_EQ(own.front(), "nuvra::(anonymous namespace)::throw_a_number()") << trace.backtrace;
}

GVariant* call_bus(GDBusConnection* bus, const std::string& service, const std::string& path,
                   const char* interface, const char* method, GVariant* arguments) {
  return g_dbus_connection_call_sync(bus, service.c_str(), path.c_str(), interface, method, arguments,
                                     nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
}

// Each top-level item of a com.canonical.dbusmenu layout, in order, with its id and its line: its
// label, or "-" for a separator.
std::vector<std::pair<int, std::string>> menu_lines(GVariant* layout) {
  std::vector<std::pair<int, std::string>> lines;
  g_autoptr(GVariant) root = g_variant_get_child_value(layout, 1);
  g_autoptr(GVariant) children = g_variant_get_child_value(root, 2);
  for (gsize i = 0; i < g_variant_n_children(children); ++i) {
    g_autoptr(GVariant) boxed = g_variant_get_child_value(children, i);
    g_autoptr(GVariant) item = g_variant_get_variant(boxed);
    gint32 id = 0;
    g_autoptr(GVariant) properties = nullptr;
    g_variant_get(item, "(i@a{sv}av)", &id, &properties, nullptr);
    const char* type = nullptr;
    const char* text = nullptr;
    if (g_variant_lookup(properties, "type", "&s", &type) && std::string_view(type) == "separator") {
      lines.emplace_back(id, "-");
    } else {
      lines.emplace_back(id, g_variant_lookup(properties, "label", "&s", &text) ? text : "");
    }
  }
  return lines;
}

// The id of the menu item labelled `label`, or -1.
int menu_item_id(GVariant* layout, std::string_view label) {
  for (const auto& [id, line] : menu_lines(layout)) {
    if (line == label) return id;
  }
  return -1;
}

// The X window of process `pid` titled `title` under `parent` (the window manager reparents them), or
// none.
::Window x_window_of(::Display* display, ::Window parent, pid_t pid, std::string_view title) {
  const ::Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
  char* name = nullptr;
  if (XFetchName(display, parent, &name) != 0 && name != nullptr) {
    const bool titled = title == name;
    XFree(name);
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* value = nullptr;
    if (titled &&
        XGetWindowProperty(display, parent, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &left,
                           &value) == Success &&
        value != nullptr) {
      const bool ours = count == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid;
      XFree(value);
      if (ours) return parent;
    }
  }
  ::Window root = None;
  ::Window up = None;
  ::Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return None;
  ::Window found = None;
  for (unsigned int i = 0; i < count && found == None; ++i)
    found = x_window_of(display, children[i], pid, title);
  if (children != nullptr) XFree(children);
  return found;
}

// The session's display, for the tests' own look at the program's windows. A window may vanish
// between being listed and being read: Xlib's default answer to that error ends the test process and
// leaves the program behind, so each such request fails on its own instead.
::Display* open_session_display() {
  XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  return XOpenDisplay(nullptr);
}

bool x_window_viewable(::Display* display, ::Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// A close request, as the window manager sends it for the close button.
void request_close(::Display* display, ::Window window) {
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &close);
  XFlush(display);
}

// Waits in real time until `done` holds, at most `limit`.
template <class Condition>
bool wait_until(Condition done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The hub window of the program `pid` once it shows; None when it has not shown within 20 s.
::Window shown_hub(::Display* display, pid_t pid) {
  ::Window hub = None;
  const bool shown = wait_until(
      [&] {
        hub = x_window_of(display, DefaultRootWindow(display), pid, "Nuvra");
        return hub != None && x_window_viewable(display, hub);
      },
      20s);
  return shown ? hub : None;
}

// The "service path" line of the item that registers with `watcher` next, split; none in `limit`.
std::optional<std::pair<std::string, std::string>> registered_item(ChildProgram& watcher,
                                                                   std::chrono::milliseconds limit) {
  const std::optional<std::string> line = watcher.read_line(limit);
  if (!line || line->find(' ') == std::string::npos) return std::nullopt;
  return std::pair{line->substr(0, line->find(' ')), line->substr(line->find(' ') + 1)};
}

// The object path of the menu that the item at `service` and `path` exports; empty when none.
std::string item_menu_path(GDBusConnection* bus, const std::string& service, const std::string& path) {
  g_autoptr(GVariant) property = call_bus(bus, service, path, "org.freedesktop.DBus.Properties", "Get",
                                          g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Menu"));
  if (property == nullptr) return "";
  g_autoptr(GVariant) boxed = g_variant_get_child_value(property, 0);
  g_autoptr(GVariant) menu = g_variant_get_variant(boxed);
  return g_variant_get_string(menu, nullptr);
}

// The NAME=value entries process `pid` was started with.
std::vector<std::string> start_environment(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
  std::vector<std::string> entries;
  for (std::string entry; std::getline(file, entry, '\0');) entries.push_back(entry);
  return entries;
}

// The processes whose parent is `pid`.
std::vector<pid_t> child_processes(pid_t pid) {
  std::vector<pid_t> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream file(entry.path() / "stat");
    std::string stat;
    std::getline(file, stat);
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, the last ')' ends it.
    const auto name_end = stat.rfind(')');
    if (name_end == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(stat.c_str() + name_end + 1, " %c %d", &state, &parent) == 2 && parent == pid)
      children.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return children;
}

// The real program, and a StatusNotifier watcher that hosts its tray icon; the tests click the icon
// and choose the menu's entries over D-Bus, as a panel does.
class SessionDesktopProgramTray : public ::testing::Test {
 protected:
  void SetUp() override {
    prepare_local_app_data(folder_.path());
    // Started as a login, a terminal or its own restart starts it: nothing says how OpenMP's threads wait.
    ::unsetenv("GOMP_SPINCOUNT");
    ::unsetenv("OMP_WAIT_POLICY");
    watcher_.emplace(std::vector<std::string>{"/usr/bin/python3", NUVRA_FAKE_STATUS_NOTIFIER_WATCHER},
                     std::vector<std::string>{});
    ASSERT_EQ(watcher_->read_line(10s), "ready");
    app_.emplace(
        std::vector<std::string>{NUVRA_APP},
        std::vector<std::string>{"LOCALAPPDATA=" + folder_.path().string(), "NUVRA_LANGUAGE_OVERRIDE=en"});
    const auto item = registered_item(*watcher_, 30s);
    ASSERT_TRUE(item) << "the program's tray icon never registered";
    std::tie(service_, path_) = *item;

    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(bus_, nullptr);
    menu_ = item_menu_path(bus_, service_, path_);
    ASSERT_FALSE(menu_.empty());
    const char* every_property[] = {nullptr};
    layout_ = call_bus(bus_, service_, menu_, "com.canonical.dbusmenu", "GetLayout",
                       g_variant_new("(ii^as)", 0, -1, every_property));
    ASSERT_NE(layout_, nullptr);
  }
  void TearDown() override {
    if (layout_ != nullptr) g_variant_unref(layout_);
    if (bus_ != nullptr) g_object_unref(bus_);
  }

  GVariant* item_property(const char* name) {
    return call_bus(bus_, service_, path_, "org.freedesktop.DBus.Properties", "Get",
                    g_variant_new("(ss)", "org.kde.StatusNotifierItem", name));
  }
  // A call of the item's own, with the click's place on the screen, as a host makes it.
  bool call_item(const char* method) {
    g_autoptr(GVariant) answer =
        call_bus(bus_, service_, path_, "org.kde.StatusNotifierItem", method, g_variant_new("(ii)", 600, 10));
    return answer != nullptr;
  }
  // Chooses the menu's entry labelled `label`; false when there is none. The quit entry ends the
  // program before it answers, so the answer is not waited for.
  bool choose(std::string_view label) {
    const int id = menu_item_id(layout_, label);
    if (id < 0) return false;
    g_autoptr(GVariant) clicked =
        call_bus(bus_, service_, menu_, "com.canonical.dbusmenu", "Event",
                 g_variant_new("(isvu)", id, "clicked", g_variant_new_string(""), 0u));
    return true;
  }

  TemporaryFolder folder_;
  std::optional<ChildProgram> watcher_;
  std::optional<ChildProgram> app_;
  std::string service_;
  std::string path_;
  std::string menu_;
  GDBusConnection* bus_ = nullptr;
  GVariant* layout_ = nullptr;
};

// Choosing "Quit Nuvra" ends the program at once with status 0.
TEST_F(SessionDesktopProgramTray, QuitFromTheTrayMenuEndsTheProgramWithStatusZero) {
  ASSERT_FALSE(app_->wait(0ms)) << "the program ended before its quit";
  ASSERT_TRUE(choose("Quit Nuvra"));
  EXPECT_EQ(app_->wait(10s), quit_exit_status);
}

// The menu the host shows on a right click: the program's entries in their order, separators between.
TEST_F(SessionDesktopProgramTray, TheExportedMenuHoldsTheEntriesInTheirOrder) {
  std::vector<std::string> lines;
  for (const auto& [id, line] : menu_lines(layout_)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"Open Nuvra", "Demo: recording", "Demo: idle", "-",
                                             "Start Recording", "Stop Recording", "-", "Quit Nuvra"}));
  // Not a menu only: the host calls Activate for a left click instead of opening the menu.
  g_autoptr(GVariant) is_menu = item_property("ItemIsMenu");
  ASSERT_NE(is_menu, nullptr);
  g_autoptr(GVariant) is_menu_boxed = g_variant_get_child_value(is_menu, 0);
  g_autoptr(GVariant) is_menu_value = g_variant_get_variant(is_menu_boxed);
  EXPECT_FALSE(g_variant_get_boolean(is_menu_value));
}

// Closing the hub hides it; a left click on the icon (the host's Activate) shows it again, and so does
// "Open Nuvra". A right click or a middle click leaves it hidden. The icon is the default window icon.
TEST_F(SessionDesktopProgramTray, ALeftClickOnTheIconOrOpenNuvraShowsTheHiddenHub) {
  ::Display* display = open_session_display();
  ASSERT_NE(display, nullptr);
  const ::Window hub = shown_hub(display, app_->pid());
  ASSERT_NE(hub, None) << "the hub never showed";

  request_close(display, hub);
  EXPECT_TRUE(wait_until([&] { return !x_window_viewable(display, hub); }, 10s))
      << "the close did not hide the hub";
  EXPECT_FALSE(app_->wait(0ms)) << "the close ended the program";
  EXPECT_TRUE(call_item("ContextMenu"));
  EXPECT_TRUE(call_item("SecondaryActivate"));
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(x_window_viewable(display, hub)) << "a right or middle click showed the hub";
  ASSERT_TRUE(call_item("Activate"));
  EXPECT_TRUE(wait_until([&] { return x_window_viewable(display, hub); }, 10s))
      << "a left click left the hub hidden";

  request_close(display, hub);
  EXPECT_TRUE(wait_until([&] { return !x_window_viewable(display, hub); }, 10s));
  ASSERT_TRUE(choose("Open Nuvra"));
  EXPECT_TRUE(wait_until([&] { return x_window_viewable(display, hub); }, 10s)) << "the hub stayed hidden";
  XCloseDisplay(display);

  // One picture, 32 by 32, its pixels ARGB.
  g_autoptr(GVariant) pixmap_property = item_property("IconPixmap");
  ASSERT_NE(pixmap_property, nullptr);
  g_autoptr(GVariant) pixmap_boxed = g_variant_get_child_value(pixmap_property, 0);
  g_autoptr(GVariant) pixmaps = g_variant_get_variant(pixmap_boxed);
  ASSERT_EQ(g_variant_n_children(pixmaps), 1u);
  gint32 width = 0;
  gint32 height = 0;
  g_autoptr(GVariant) pixels = nullptr;
  g_variant_get_child(pixmaps, 0, "(ii@ay)", &width, &height, &pixels);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 32);
  EXPECT_EQ(g_variant_n_children(pixels), 32u * 32u * 4u);
}

// A program started while no StatusNotifier host runs keeps going, and its icon registers with the
// watcher that appears later, with its menu.
TEST(SessionDesktopProgramLateTray, TheIconRegistersWithAWatcherThatAppearsLater) {
  TemporaryFolder folder;
  prepare_local_app_data(folder.path());
  ChildProgram app(
      std::vector<std::string>{NUVRA_APP},
      std::vector<std::string>{"LOCALAPPDATA=" + folder.path().string(), "NUVRA_LANGUAGE_OVERRIDE=es"});
  ::Display* display = open_session_display();
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(wait_until(
      [&] {
        const ::Window hub = x_window_of(display, DefaultRootWindow(display), app.pid(), "Nuvra");
        return hub != None && x_window_viewable(display, hub);
      },
      20s))
      << "the program never showed its hub";
  XCloseDisplay(display);
  ASSERT_FALSE(app.wait(0ms)) << "the program ended without a watcher";

  ChildProgram watcher(std::vector<std::string>{"/usr/bin/python3", NUVRA_FAKE_STATUS_NOTIFIER_WATCHER});
  ASSERT_EQ(watcher.read_line(10s), "ready");
  const auto item = registered_item(watcher, 10s);
  ASSERT_TRUE(item) << "the icon never registered with the new watcher";
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  ASSERT_NE(bus, nullptr);
  const char* every_property[] = {nullptr};
  g_autoptr(GVariant) layout =
      call_bus(bus, item->first, item_menu_path(bus, item->first, item->second), "com.canonical.dbusmenu",
               "GetLayout", g_variant_new("(ii^as)", 0, -1, every_property));
  ASSERT_NE(layout, nullptr);
  EXPECT_GE(menu_item_id(layout, "Salir de Nuvra"), 0);
  g_object_unref(bus);
}

// Launching the program again while it runs brings the running copy's hub to the front, and the new
// launch ends with status 0; the running copy goes on.
TEST_F(SessionDesktopProgramTray, ASecondLaunchShowsTheRunningCopysHubAndEnds) {
  ::Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const ::Window hub = shown_hub(display, app_->pid());
  ASSERT_NE(hub, None) << "the hub never showed";
  request_close(display, hub);
  ASSERT_TRUE(wait_until([&] { return !x_window_viewable(display, hub); }, 10s));

  ChildProgram second(std::vector<std::string>{NUVRA_APP},
                      std::vector<std::string>{"LOCALAPPDATA=" + folder_.path().string()});
  EXPECT_EQ(second.wait(30s), quit_exit_status);
  EXPECT_TRUE(wait_until([&] { return x_window_viewable(display, hub); }, 10s)) << "the hub stayed hidden";
  EXPECT_FALSE(app_->wait(0ms)) << "the running copy ended";
  XCloseDisplay(display);
}

// The program runs its engines' threads with a bounded spin (the OpenMP runtime reads it from the
// environment the process started with), and the processes it starts (WebKit's, here) do not inherit
// it, nor anything the program set for itself.
TEST_F(SessionDesktopProgramTray, RunsItsEnginesWithABoundedSpinThatItsChildrenDoNotInherit) {
  const std::vector<std::string> environment = start_environment(app_->pid());
  EXPECT_NE(std::ranges::find(environment, "GOMP_SPINCOUNT=10000"), environment.end());

  // What the program itself was given: this test's environment and the fixture's two variables.
  std::vector<std::string> given = start_environment(::getpid());
  given.push_back("NUVRA_LANGUAGE_OVERRIDE=en");
  // Children that run a program of their own (until its exec a fresh fork shows the program's
  // environment), but the local worker, which is started with the same spin bound on purpose.
  const auto own_program = [](pid_t pid) {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
  };
  std::vector<pid_t> children;
  ASSERT_TRUE(wait_until(
      [&] {
        children.clear();
        for (const pid_t child : child_processes(app_->pid()))
          if (own_program(child) != own_program(app_->pid()) &&
              own_program(child).filename() != "nuvra-llm-worker")
            children.push_back(child);
        return !children.empty();
      },
      20s))
      << "the program started no web process";
  for (const pid_t child : children) {
    for (const std::string& entry : start_environment(child)) {
      EXPECT_FALSE(entry.starts_with("GOMP_SPINCOUNT="))
          << "process " << child << " (" << own_program(child) << ") inherited " << entry;
      if (entry.starts_with("NUVRA_")) {
        EXPECT_NE(std::ranges::find(given, entry), given.end()) << "process " << child << " inherited " << entry;
      }
    }
  }
}

class SessionDesktopProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TemporaryFolder;
    prepare_local_app_data(folder_->path());
    ::setenv("LOCALAPPDATA", folder_->path().c_str(), 1);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no X display (run under scripts/ci-session)";
    auto program = DesktopProgram::set_up();
    ASSERT_TRUE(program) << program.error();
    program_ = program->release();
  }

  static inline TemporaryFolder* folder_ = nullptr;
  static inline DesktopProgram* program_ = nullptr;
};

TEST_F(SessionDesktopProgram, ShowsTheBarAndTheHubWithTheirPages) {
  WebKitWebView* bar = loaded_page("KoviBar");
  WebKitWebView* hub = loaded_page("Nuvra");
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(hub, nullptr);
  GtkWidget* bar_window = gtk_widget_get_toplevel(GTK_WIDGET(bar));
  GtkWidget* hub_window = gtk_widget_get_toplevel(GTK_WIDGET(hub));
  EXPECT_TRUE(gtk_widget_get_mapped(bar_window));
  EXPECT_TRUE(gtk_widget_get_mapped(hub_window));
  EXPECT_EQ(std::string(webkit_web_view_get_uri(bar)), "nuvra://localhost/overlay.html");
  EXPECT_EQ(std::string(webkit_web_view_get_uri(hub)), "nuvra://localhost/index.html");

  // Made 44 by 44; the page then asks for its idle dot's window, 42 by 42: the window shrinks to it and
  // is placed for that size.
  int width = 0;
  int height = 0;
  EXPECT_TRUE(test::pump_until(
      [&] {
        gtk_window_get_size(GTK_WINDOW(bar_window), &width, &height);
        return width == 42 && height == 42;
      },
      10s))
      << width << " by " << height;
  EXPECT_FALSE(gtk_window_get_decorated(GTK_WINDOW(bar_window)));
  EXPECT_FALSE(gtk_window_get_accept_focus(GTK_WINDOW(bar_window)));
  // On the session's 1280 by 800 screen: 24 pixels from the right, 16 from the bottom.
  int x = 0;
  int y = 0;
  gtk_window_get_position(GTK_WINDOW(bar_window), &x, &y);
  EXPECT_EQ(x, 1280 - 42 - 24);
  EXPECT_EQ(y, 800 - 42 - 16);
  gtk_window_get_size(GTK_WINDOW(hub_window), &width, &height);
  EXPECT_EQ(width, 920);
  EXPECT_EQ(height, 617);

  // Neither window sets an icon of its own: both show the program's default one.
  GList* icons = gtk_window_get_default_icon_list();
  ASSERT_EQ(g_list_length(icons), 1u);
  EXPECT_EQ(gdk_pixbuf_get_width(GDK_PIXBUF(icons->data)), 32);
  EXPECT_EQ(gdk_pixbuf_get_height(GDK_PIXBUF(icons->data)), 32);
  g_list_free(icons);
  EXPECT_EQ(gtk_window_get_icon(GTK_WINDOW(hub_window)), nullptr);

  const std::filesystem::path shots = screenshot_folder(folder_->path());
  EXPECT_TRUE(snapshot_to_png(bar, shots / "kovi_bar.png"));
  EXPECT_TRUE(snapshot_to_png(hub, shots / "main.png"));
}

// Changes one setting as the hub's settings page does: the whole record back through set_settings.
// The command's answer.
std::string change_setting(WebKitWebView* hub, std::string_view key, std::string_view value) {
  const std::string script =
      "const settings = await window.__nuvraBridge.invoke('get_settings', {});"
      "settings['" +
      std::string(key) + "'] = '" + std::string(value) +
      "';"
      "return JSON.stringify(await window.__nuvraBridge.invoke('set_settings', { settings }));";
  return run_page_script(hub, script.c_str()).value;
}

// The window's top-left corner on the screen, as the X server has it.
std::pair<int, int> screen_position(GtkWidget* window) {
  int x = -1;
  int y = -1;
  if (GdkWindow* shown = gtk_widget_get_window(window)) gdk_window_get_origin(shown, &x, &y);
  return {x, y};
}

// A new corner from the hub's settings moves the bar there on the screen, at the size it has.
TEST_F(SessionDesktopProgram, ANewCornerInTheSettingsMovesTheBarOnTheScreen) {
  WebKitWebView* bar = loaded_page("KoviBar");
  WebKitWebView* hub = loaded_page("Nuvra");
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(hub, nullptr);
  GtkWidget* bar_window = gtk_widget_get_toplevel(GTK_WIDGET(bar));
  // The idle dot's window, 42 by 42, at the bottom right of the session's 1280 by 800 screen.
  const int right = 1280 - 42 - 24;
  ASSERT_TRUE(test::pump_until(
      [&] {
        return screen_position(bar_window) == std::pair{right, 800 - 42 - 16};
      },
      10s))
      << screen_position(bar_window).first << ", " << screen_position(bar_window).second;

  ASSERT_EQ(change_setting(hub, "overlay_corner", "top_right"), "null");
  EXPECT_TRUE(test::pump_until(
      [&] {
        return screen_position(bar_window) == std::pair{right, 16};
      },
      10s))
      << screen_position(bar_window).first << ", " << screen_position(bar_window).second;
  int width = 0;
  int height = 0;
  gtk_window_get_size(GTK_WINDOW(bar_window), &width, &height);
  EXPECT_EQ(width, 42);
  EXPECT_EQ(height, 42);

  ASSERT_EQ(change_setting(hub, "overlay_corner", "bottom_right"), "null");
  EXPECT_TRUE(test::pump_until(
      [&] {
        return screen_position(bar_window) == std::pair{right, 800 - 42 - 16};
      },
      10s))
      << screen_position(bar_window).first << ", " << screen_position(bar_window).second;
}

// The variant of the theme that the window asks the window manager to draw its frame in; empty when
// it asks for none.
std::string theme_variant(GtkWidget* window) {
  GdkWindow* shown = gtk_widget_get_window(window);
  if (shown == nullptr) return "";
  ::Display* display = GDK_WINDOW_XDISPLAY(shown);
  ::Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* value = nullptr;
  std::string variant;
  if (XGetWindowProperty(display, GDK_WINDOW_XID(shown), XInternAtom(display, "_GTK_THEME_VARIANT", False), 0,
                         64, False, XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &left,
                         &value) == Success &&
      value != nullptr) {
    variant.assign(reinterpret_cast<const char*>(value), count);
    XFree(value);
  }
  return variant;
}

// The whole screen, window frames included, into a PNG file.
bool screen_to_png(const std::filesystem::path& file) {
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* screen =
      gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
  if (screen == nullptr) return false;
  const bool written = gdk_pixbuf_save(screen, file.c_str(), "png", nullptr, nullptr);
  g_object_unref(screen);
  return written;
}

// The hub's title bar is dark from the start (the default background), light for "light" in any case,
// and dark again for anything else. The screenshots show the frame as the session's window manager
// draws it.
TEST_F(SessionDesktopProgram, TheHubsTitleBarFollowsTheBackgroundSetting) {
  WebKitWebView* hub = loaded_page("Nuvra");
  ASSERT_NE(hub, nullptr);
  GtkWidget* hub_window = gtk_widget_get_toplevel(GTK_WIDGET(hub));
  EXPECT_EQ(theme_variant(hub_window), "dark");
  const std::filesystem::path shots = screenshot_folder(folder_->path());
  for (const auto& [background, variant] : std::vector<std::pair<std::string, std::string>>{
           {"Light", "light"}, {"system", "dark"}, {"light", "light"}, {"dark", "dark"}}) {
    SCOPED_TRACE(background);
    ASSERT_EQ(change_setting(hub, "background_mode", background), "null");
    EXPECT_TRUE(test::pump_until([&] { return theme_variant(hub_window) == variant; }, 5s))
        << theme_variant(hub_window);
    // Time for the page and the frame to be drawn again.
    test::pump_until([] { return false; }, 500ms);
    EXPECT_TRUE(screen_to_png(shots / ("hub_title_bar_" + background + ".png")));
  }
}

TEST_F(SessionDesktopProgram, AnswersThePageAndSendsItEvents) {
  WebKitWebView* hub = loaded_page("Nuvra");
  ASSERT_NE(hub, nullptr);
  const ScriptResult language =
      run_page_script(hub, "return await window.__nuvraBridge.invoke('get_language', {});");
  EXPECT_EQ(language.error, "");
  EXPECT_EQ(language.value, program_->state().running_language == Language::Spanish ? "spanish" : "english");

  // The command shows the hub and sends it "kovi://hub/open-page"; the page hears it.
  const ScriptResult opened = run_page_script(hub, R"(
    const heard = new Promise((resolve) => window.__nuvraBridge.listen('kovi://hub/open-page', resolve));
    const answer = await window.__nuvraBridge.invoke('open_hub_at_page', { page: 'notes' });
    const payload = await heard;
    return JSON.stringify({ answer, payload });)");
  EXPECT_EQ(opened.error, "");
  EXPECT_EQ(opened.value, R"({"answer":null,"payload":{"page":"notes"}})");

  // A rejection reaches the page as the core's text.
  const ScriptResult rejected = run_page_script(hub, R"(
    try { await window.__nuvraBridge.invoke('open_hub_at_page', {}); return 'answered'; }
    catch (error) { return String(error); })");
  EXPECT_NE(rejected.value.find("page"), std::string::npos) << rejected.value;
}

TEST_F(SessionDesktopProgram, ThePagesReachNothingOutsideTheirScheme) {
  WebKitWebView* hub = loaded_page("Nuvra");
  ASSERT_NE(hub, nullptr);
  // A navigation away is refused: the page stays.
  webkit_web_view_load_uri(hub, "https://example.com/");
  test::pump_until([] { return false; }, 500ms);
  EXPECT_EQ(std::string(webkit_web_view_get_uri(hub)), "nuvra://localhost/index.html");
  // The policy allows no script from text: eval is refused.
  const ScriptResult evaluated =
      run_page_script(hub, "try { return String(eval('1 + 1')); } catch (e) { return e.name; }");
  EXPECT_EQ(evaluated.value, "EvalError");
  // A file the table does not hold is not found.
  const ScriptResult missing = run_page_script(hub,
                                               "try { const r = await fetch('/assets/none.js'); return "
                                               "String(r.ok); } catch (e) { return 'failed'; }");
  EXPECT_NE(missing.value, "true");
}

// The push-to-talk key held on the session's keyboard: the engine's own bar events reach the bar page,
// which shows the recording pill in a window grown around it, then the engine's failure (no speech
// model is loaded) until the failure's time is over.
TEST_F(SessionDesktopProgram, TheBarShowsWhatTheEngineSends) {
  WebKitWebView* bar = loaded_page("KoviBar");
  ASSERT_NE(bar, nullptr);
  GtkWindow* bar_window = GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(bar)));
  test::SessionKeyboardDevice keyboard;
  ASSERT_TRUE(keyboard.usable()) << "no keyboard device (run under scripts/ci-session)";
  const bool spanish = program_->state().running_language == Language::Spanish;

  const auto frame = [&](const char* what) {
    const std::string script =
        std::string("const frame = document.querySelector('[data-bar-frame]'); return frame ? ") + what +
        " : '';";
    return run_page_script(bar, script.c_str()).value;
  };
  // The page subscribes once its script has loaded the host's event module: a typed-armed flag that
  // fills the idle dot tells that it hears the bar's events.
  ASSERT_TRUE(test::pump_until(
      [&] {
        program_->windows().emit("kovi_bar", "kovi://flowbar/typed-armed", "true");
        test::pump_until([] { return false; }, 100ms);
        return frame("getComputedStyle(frame).backgroundColor") == "rgb(255, 131, 190)";
      },
      20s));
  program_->windows().emit("kovi_bar", "kovi://flowbar/typed-armed", "false");

  keyboard.press(XK_Control_L);
  EXPECT_TRUE(test::pump_until(
      [&] {
        return frame("frame.getAttribute('aria-label')") == (spanish ? "Kovi escuchando" : "Kovi listening");
      },
      10s));
  // The recording pill, 250 by 44, in a window grown around it.
  EXPECT_TRUE(test::pump_until(
      [&] {
        int width = 0;
        int height = 0;
        gtk_window_get_size(bar_window, &width, &height);
        return width == 278 && height == 72;
      },
      10s));
  test::pump_until([] { return false; }, 600ms);
  const std::filesystem::path shots = screenshot_folder(folder_->path());
  EXPECT_TRUE(snapshot_to_png(bar, shots / "kovi_bar_recording.png"));
  keyboard.release(XK_Control_L);

  const std::string failure = spanish ? "Sin modelo de transcripci\u00f3n" : "No transcription model";
  EXPECT_TRUE(test::pump_until([&] { return frame("frame.innerText") == failure; }, 20s))
      << frame("frame.innerText");
  test::pump_until([] { return false; }, 600ms);
  EXPECT_TRUE(snapshot_to_png(bar, shots / "kovi_bar_failure.png"));
  // A failure shows for 4.5 s; the pill then follows the dictation state again.
  EXPECT_TRUE(test::pump_until([&] { return frame("frame.innerText") != failure; }, 15s));
}

// What the X clipboard holds, read by another program while this one (its owner, perhaps) serves it.
std::string x_clipboard_text() {
  ChildProgram reader({"xclip", "-o", "-selection", "clipboard"});
  if (!test::pump_until([&] { return reader.wait(0ms).has_value(); }, 10s)) return "(no answer)";
  return reader.read_output(1s);
}

// A copy button of the history pressed with the session's pointer, as a person presses it: the entry's
// text is then on the X clipboard, for any other program to paste.
TEST_F(SessionDesktopProgram, AHistoryEntrysCopyButtonPutsItsTextOnTheClipboard) {
  WebKitWebView* hub = loaded_page("Nuvra");
  ASSERT_NE(hub, nullptr);
  test::SessionPointer pointer;
  ASSERT_TRUE(pointer.usable()) << "no X display (run under scripts/ci-session)";
  const std::string dictated = "Copied from the history \u00e9t\u00e9";
  ASSERT_TRUE(program_->state().records.stats.update([&](StatsStore& store) {
    SessionRecord session;
    session.ts_unix = static_cast<std::uint64_t>(std::time(nullptr));
    session.text = dictated;
    session.words = count_words(dictated);
    session.chars = count_characters(dictated);
    store.sessions.push_back(session);
  }));
  // Past the onboarding, the hub opens on the home page and its history.
  const ScriptResult onboarded = run_page_script(hub, R"(
    const settings = await window.__nuvraBridge.invoke('get_settings', {});
    await window.__nuvraBridge.invoke('set_settings', { settings: { ...settings, onboarding_completed: true } });
    return 'done';)");
  ASSERT_EQ(onboarded.error, "");
  webkit_web_view_reload(hub);
  hub = loaded_page("Nuvra");
  ASSERT_NE(hub, nullptr);
  const char* find_button = R"(
    const button = document.querySelector('[data-history-entry] [data-copy]');
    if (!button) return '';
    button.scrollIntoView({ block: 'center' });
    const box = button.getBoundingClientRect();
    return JSON.stringify([Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)]);)";
  std::string centre;
  ASSERT_TRUE(
      test::pump_until([&] { return !(centre = run_page_script(hub, find_button).value).empty(); }, 20s))
      << "the history shows no entry";
  const nlohmann::json point = nlohmann::json::parse(centre);

  // The view's corner on the screen.
  GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(hub));
  int view_x = 0;
  int view_y = 0;
  ASSERT_TRUE(gtk_widget_translate_coordinates(GTK_WIDGET(hub), window, 0, 0, &view_x, &view_y));
  int origin_x = 0;
  int origin_y = 0;
  gdk_window_get_origin(gtk_widget_get_window(window), &origin_x, &origin_y);
  const int x = origin_x + view_x + point[0].get<int>();
  const int y = origin_y + view_y + point[1].get<int>();

  // The button shows while the pointer is over its row.
  pointer.move_to(x, y);
  const auto button = [&](const char* what) {
    const std::string script =
        std::string("const button = document.querySelector('[data-history-entry] [data-copy]'); return ") +
        what + ";";
    return run_page_script(hub, script.c_str()).value;
  };
  ASSERT_TRUE(
      test::pump_until([&] { return button("getComputedStyle(button).visibility") == "visible"; }, 10s));
  pointer.press();
  pointer.release();
  // The page's own check mark: the web view took the write.
  const std::string copied = program_->state().running_language == Language::Spanish ? "Copiado" : "Copied";
  EXPECT_TRUE(test::pump_until([&] { return button("button.title") == copied; }, 10s))
      << button("button.title");
  EXPECT_EQ(x_clipboard_text(), dictated);
}

// The bar has no close handler of its own: a close that the window manager sends it ends it. The
// windows then hold no bar, and later requests for it (a new size, the focus, an event) touch nothing.
TEST(SessionWebKitWindows, ABarThatTheWindowManagerClosedIsGoneForGood) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no X display (run under scripts/ci-session)";
  // The pages' server is one for the process: the program's own.
  WebKitWindows windows(WebKitWindowsOptions{
      .serve_file = serve_page_asset, .on_call = {}, .developer_tools = false, .default_icon = std::nullopt});
  GList* before = gtk_window_list_toplevels();
  ASSERT_TRUE(windows.create_overlay_bar("overlay.html", {44, 44}, OverlayCorner::BottomRight));
  GList* after = gtk_window_list_toplevels();
  GtkWindow* bar = nullptr;
  for (GList* item = after; item != nullptr; item = item->next) {
    if (g_list_find(before, item->data) == nullptr) bar = GTK_WINDOW(item->data);
  }
  g_list_free(before);
  g_list_free(after);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(windows.has_overlay_bar());

  // As the window manager's close request, which the bar does not refuse.
  gtk_window_close(bar);
  EXPECT_TRUE(test::pump_until([&] { return !windows.has_overlay_bar(); }, 10s));
  windows.place_overlay_bar({300, 120}, OverlayCorner::TopRight);
  windows.set_bar_focusable(true);
  windows.emit("kovi_bar", "kovi://flowbar/state", R"({"state":"idle"})");
  EXPECT_FALSE(windows.overlay_work_area());
  test::pump_until([] { return false; }, 200ms);
}

}  // namespace
}  // namespace nuvra
