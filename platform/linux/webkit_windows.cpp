/*
 * Hosts the program's pages in GTK windows with WebKit views and carries JSON between page and
 * program. A page's call goes from its own script world to the host's world, from there to
 * on_bridge_call and the program's on_call, and the answer returns the same way to settle the
 * page's promise. Events go the other way through emit. Windows live in State's map by label, and
 * requests look them up again on the main thread, so one for a window that has ended does nothing.
 * The page scheme and its file server are shared by the whole process.
 */
#include "platform/linux/webkit_windows.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <cstdio>
#include <future>
#include <map>
#include <utility>

#include "core/json/json_writer.h"
#include "core/runtime/log_line.h"
#include "core/text/ascii_case.h"
#include "platform/linux/gdk_icon.h"

namespace nuvra {
namespace {

constexpr std::string_view page_scheme = "nuvra";
// Must begin with page_scheme: pages are loaded from here, and the navigation rule accepts that
// scheme alone.
constexpr std::string_view page_origin = "nuvra://localhost/";
constexpr const char* bridge_world = "nuvra-bridge";
// The host script and the signal detail in new_page_window spell this name out, so all three have
// to change together.
constexpr const char* bridge_handler = "nuvraBridge";
// The labels are the keys of the window map, and the program sees them as window_label on each
// call.
constexpr std::string_view bar_label = "kovi_bar";
constexpr std::string_view hub_label = "main";

// The page's own world. Calls go out as a "nuvra-bridge-call" event on the document, which only the
// host's world listens to; answers come back as "nuvra-bridge-reply". Both carry JSON text, which
// crosses between the worlds unchanged.
constexpr std::string_view page_bridge = R"JS((() => {
  'use strict';
  if (window.__nuvraBridge) return;
  const pending = new Map();
  const listeners = new Map();
  let nextId = 1;
  document.addEventListener('nuvra-bridge-reply', (event) => {
    let reply;
    try { reply = JSON.parse(event.detail); } catch (error) { return; }
    const call = pending.get(reply.id);
    if (!call) return;
    pending.delete(reply.id);
    if (reply.rejected) call.reject(reply.value); else call.resolve(reply.value);
  });
  const bridge = Object.freeze({
    invoke(name, args) {
      return new Promise((resolve, reject) => {
        const id = nextId++;
        pending.set(id, { resolve, reject });
        const detail = JSON.stringify({ id, name: String(name), args: args === undefined ? {} : args });
        document.dispatchEvent(new CustomEvent('nuvra-bridge-call', { detail }));
      });
    },
    listen(event, handler) {
      const name = String(event);
      if (!listeners.has(name)) listeners.set(name, new Set());
      const entry = (payload) => handler(payload);
      listeners.get(name).add(entry);
      return Promise.resolve(() => { listeners.get(name).delete(entry); });
    },
  });
  const deliver = (name, payloadText) => {
    const entries = listeners.get(name);
    if (!entries) return;
    const payload = payloadText === '' ? null : JSON.parse(payloadText);
    for (const entry of [...entries]) {
      try { entry(payload); } catch (error) { console.error(error); }
    }
  };
  Object.defineProperty(window, '__nuvraBridge', { value: bridge });
  Object.defineProperty(window, '__nuvraBridgeDeliver', { value: deliver });
})();
)JS";

// The host's world, where the message handler is.
constexpr std::string_view host_bridge = R"JS((() => {
  'use strict';
  const handler = window.webkit.messageHandlers.nuvraBridge;
  document.addEventListener('nuvra-bridge-call', (event) => {
    let call;
    try { call = JSON.parse(event.detail); } catch (error) { return; }
    if (call === null || typeof call !== 'object' || typeof call.id !== 'number') return;
    const answer = (rejected, value) => document.dispatchEvent(new CustomEvent('nuvra-bridge-reply',
        { detail: JSON.stringify({ id: call.id, rejected, value }) }));
    handler.postMessage(JSON.stringify({ name: call.name, args: call.args })).then(
        (envelope) => { const reply = JSON.parse(envelope); answer(reply.rejected, reply.value); },
        (error) => answer(true, String(error && error.message ? error.message : error)));
  });
})();
)JS";

bool is_page_uri(const char* uri) {
  if (uri == nullptr) return false;
  const std::string_view text(uri);
  const std::size_t colon = text.find(':');
  return colon != std::string_view::npos && equals_ignoring_ascii_case(text.substr(0, colon), page_scheme);
}

// The one server of every web view's page requests; WebKit takes one handler per scheme and process.
PageFileServer& page_file_server() {
  // Assigned by the WebKitWindows constructor, so the most recently built object's server answers
  // requests.
  static PageFileServer server;
  return server;
}

void serve_page_file(WebKitURISchemeRequest* request, gpointer) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  const PageFileServer& server = page_file_server();
  std::optional<ServedPageFile> file = server ? server(path != nullptr ? path : "") : std::nullopt;
  if (!file) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The file moves to the heap because WebKit may read the stream after this function returns. The
  // GBytes owns it, and its free function deletes it with the last reference.
  auto* owned = new ServedPageFile(std::move(*file));
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->bytes.data(), owned->bytes.size(),
      [](gpointer data) { delete static_cast<ServedPageFile*>(data); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  // `owned` is still alive here because our reference to the bytes is dropped only at the end.
  webkit_uri_scheme_response_set_content_type(response, owned->content_type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void register_page_scheme() {
  // A static's initializer runs once per process, so a second WebKitWindows does not register the
  // scheme again.
  static const bool registered = [] {
    WebKitWebContext* context = webkit_web_context_get_default();
    webkit_web_context_register_uri_scheme(context, std::string(page_scheme).c_str(), serve_page_file,
                                           nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Module scripts and their imports are fetched in CORS mode; the scheme is also a secure context.
    webkit_security_manager_register_uri_scheme_as_secure(security, std::string(page_scheme).c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(page_scheme).c_str());
    return true;
  }();
  (void)registered;
}

// Returning TRUE means the decision was made here; FALSE leaves it to WebKit's default handling.
gboolean refuse_foreign_navigation(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer) {
  // Refused for every address, the program's own pages included: windows are made by the create
  // functions, not by pages.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  // Covers links, scripts and redirects alike: a navigation to https: is ignored and the current
  // page stays.
  if (is_page_uri(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)))) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

std::optional<MonitorArea> monitor_area(GdkMonitor* monitor) {
  if (monitor == nullptr) return std::nullopt;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  // Kept at 1 or more, as callers divide by it. With scale 2, a work area of 1920 by 1040 becomes
  // 3840 by 2080.
  const int scale = std::max(gdk_monitor_get_scale_factor(monitor), 1);
  // GDK gives application pixels; the placement works in the monitor's own.
  return MonitorArea{area.x * scale, area.y * scale, area.width * scale, area.height * scale,
                     static_cast<double>(scale)};
}

// Rounds to the nearest whole pixel and gives at least 1: 320.5 becomes 321 and 0.2 becomes 1, so
// GTK is not handed an empty size.
int logical_pixels(double value) { return std::max(1, static_cast<int>(std::lround(value))); }

}  // namespace

std::string_view page_bridge_script() { return page_bridge; }
std::string_view host_bridge_script() { return host_bridge; }

// One window's record. Signal handlers hold its address, which stays fixed while the unique_ptr
// moves into the map. The widget pointers are not owned: GTK ends the widgets, and
// forget_ended_window then removes the record.
struct WebKitWindows::Window {
  WebKitWindows::State* state = nullptr;
  std::string label;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  // The bar's size as last placed, in logical pixels: its size changes only by being placed.
  LogicalSize placed_size;
};

struct WebKitWindows::State {
  WebKitWindowsOptions options;
  // Taken at construction, so the object has to be built on the thread that runs GTK's loop;
  // on_main_thread compares against it.
  std::thread::id main_thread = std::this_thread::get_id();
  // The transparent comparison lets find() search by string_view without building a string.
  std::map<std::string, std::unique_ptr<Window>, std::less<>> windows;
};

namespace {

// A call from a top frame of one of our pages: passed on with a reply that answers the page on the
// main thread, whichever thread the program answers on.
gboolean on_bridge_call(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                        gpointer data) {
  auto* window = static_cast<WebKitWindows::Window*>(data);
  PageCall call;
  call.window_label = window->label;
  const char* uri = webkit_web_view_get_uri(window->view);
  call.page_uri = uri != nullptr ? uri : "";
  // Holds because the host script, the one that posts to this handler, is injected into top frames
  // alone.
  call.main_frame = true;
  g_autofree gchar* text = jsc_value_to_string(value);
  call.text = text != nullptr ? text : "";
  // The value lends out its context, so it takes a reference of its own; like the one on the
  // reply, it has to last until the answer comes.
  JSCContext* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  webkit_script_message_reply_ref(reply);
  struct Pending {
    JSCContext* context;
    WebKitScriptMessageReply* reply;
  };
  // Has to be called exactly once per call: the references to the context and the reply are given
  // back when the answer is delivered.
  auto answer = [pending = Pending{context, reply}](bool rejected, std::string json) mutable {
    std::string envelope = rejected ? R"({"rejected":true,"value":)" : R"({"rejected":false,"value":)";
    // `json` is inserted as it is and must be valid JSON. An empty one becomes null, so a plain
    // success sends {"rejected":false,"value":null}.
    envelope += json.empty() ? "null" : json;
    envelope += '}';
    struct Answer {
      Pending pending;
      std::string envelope;
    };
    auto* ready = new Answer{pending, std::move(envelope)};
    // Only the main thread may touch the page's script context.
    g_main_context_invoke(
        nullptr,
        [](gpointer data) -> gboolean {
          auto* answer = static_cast<Answer*>(data);
          // The envelope travels as a string; the host script parses it and resolves or rejects
          // the page's promise.
          JSCValue* result = jsc_value_new_string(answer->pending.context, answer->envelope.c_str());
          webkit_script_message_reply_return_value(answer->pending.reply, result);
          g_object_unref(result);
          webkit_script_message_reply_unref(answer->pending.reply);
          g_object_unref(answer->pending.context);
          delete answer;
          return G_SOURCE_REMOVE;
        },
        ready);
  };
  if (window->state->options.on_call) {
    window->state->options.on_call(std::move(call), std::move(answer));
  } else {
    // The value is JSON, hence the inner quotes. The page's promise is rejected and not left
    // pending.
    answer(true, "\"no handler\"");
  }
  // Tells WebKit that the reply is taken care of, even if it comes later.
  return TRUE;
}

// TRUE stops GTK's default handling, which would destroy the window. The page stays loaded, and
// show_main_window can bring it back.
gboolean hide_instead_of_closing(GtkWidget* widget, GdkEvent*, gpointer) {
  gtk_widget_hide(widget);
  return TRUE;
}

// A window that ends (the bar closed by the window manager, which nothing refuses) is gone as if it
// had never been made: its record goes, so that no later request touches its widgets, and its page's
// calls no longer reach the record.
void forget_ended_window(GtkWidget*, gpointer data) {
  auto* window = static_cast<WebKitWindows::Window*>(data);
  // Matches handlers by their data pointer, which is this record; it must happen before the record
  // is freed.
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(window->view), window);
  // Copied because erasing the entry frees the record and the label in it.
  const std::string label = window->label;
  window->state->windows.erase(label);
}

}  // namespace

WebKitWindows::WebKitWindows(WebKitWindowsOptions options) : state_(std::make_unique<State>()) {
  state_->options = std::move(options);
  // Set before the scheme is registered and before any page loads, so the first request already
  // finds its server.
  page_file_server() = state_->options.serve_file;
  register_page_scheme();
  if (state_->options.default_icon) {
    if (GdkPixbuf* icon = new_gdk_icon(*state_->options.default_icon)) {
      gtk_window_set_default_icon(icon);
      // GTK keeps its own reference to the default icon.
      g_object_unref(icon);
    }
  }
}

WebKitWindows::~WebKitWindows() {
  // Taken out first: each window's end would take it out of the map while it is gone through.
  const auto windows = std::move(state_->windows);
  // A moved-from map is valid but its content is unspecified; clearing makes sure that the erase
  // in forget_ended_window finds nothing.
  state_->windows.clear();
  // Each destroy runs forget_ended_window, which still reads the record; the local map keeps it
  // alive until this function ends.
  for (const auto& [label, window] : windows) gtk_widget_destroy(window->window);
}

WebKitWindows::Window* WebKitWindows::find(std::string_view label) {
  const auto found = state_->windows.find(label);
  return found == state_->windows.end() ? nullptr : found->second.get();
}

namespace {

// A toplevel window holding a web view of `page`, with the bridge, the page scheme and the
// navigation rule.
std::unique_ptr<WebKitWindows::Window> new_page_window(WebKitWindows::State* state, std::string_view label,
                                                       std::string_view page, bool developer_tools);

}  // namespace

// On the main thread the work runs at once, and its effects are there on return. From another
// thread it is queued and this returns without waiting, so a later call made on the main thread
// can overtake it.
void WebKitWindows::on_main_thread(std::move_only_function<void()> work) {
  if (std::this_thread::get_id() == state_->main_thread) {
    work();
    return;
  }
  auto* queued = new std::move_only_function<void()>(std::move(work));
  // The default priority is used because an ordinary idle source would wait behind GTK's drawing.
  // The destroy function frees the work once it has run.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::move_only_function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      queued, [](gpointer data) { delete static_cast<std::move_only_function<void()>*>(data); });
}

namespace {

// The steps before the load matter: the scripts, the policy rule and the handlers are all in place
// when the page starts. The caller puts the returned record into the map.
std::unique_ptr<WebKitWindows::Window> new_page_window(WebKitWindows::State* state, std::string_view label,
                                                       std::string_view page, bool developer_tools) {
  auto window = std::make_unique<WebKitWindows::Window>();
  window->state = state;
  window->label = std::string(label);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Registered in the bridge world alone, so the page's own scripts do not find the handler on
  // window.webkit and have to go through the events.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, bridge_handler,
                                                                         bridge_world);
  g_signal_connect(content, "script-message-with-reply-received::nuvraBridge", G_CALLBACK(on_bridge_call),
                   window.get());
  // Both scripts run at document start, ahead of the page's own scripts, so the page finds the
  // bridge ready. The null world list puts this one in the page's own world.
  WebKitUserScript* page_script =
      webkit_user_script_new(std::string(page_bridge).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  WebKitUserScript* host_script = webkit_user_script_new_for_world(
      std::string(host_bridge).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, bridge_world, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, page_script);
  webkit_user_content_manager_add_script(content, host_script);
  webkit_user_script_unref(page_script);
  webkit_user_script_unref(host_script);

  window->view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(content));
  g_object_unref(content);  // the view holds it
  WebKitSettings* settings = webkit_web_view_get_settings(window->view);
  webkit_settings_set_enable_developer_extras(settings, developer_tools);
  // Goes with the policy rule, which refuses new windows however a page asks for them.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  g_signal_connect(window->view, "decide-policy", G_CALLBACK(refuse_foreign_navigation), nullptr);

  window->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_container_add(GTK_CONTAINER(window->window), GTK_WIDGET(window->view));
  // The handler gets the record's address, so the record must live as long as the window does.
  g_signal_connect(window->window, "destroy", G_CALLBACK(forget_ended_window), window.get());
  const std::string uri = std::string(page_origin) + std::string(page);
  webkit_web_view_load_uri(window->view, uri.c_str());
  return window;
}

}  // namespace

// Touches GTK directly without going through on_main_thread, so it must be called on the main
// thread. A second bar is refused while the first exists; once that one has ended, a new one can
// be made.
std::expected<void, std::string> WebKitWindows::create_overlay_bar(std::string_view page, LogicalSize size,
                                                                   OverlayCorner corner) {
  if (find(bar_label) != nullptr) return std::unexpected("the bar window exists already");
  auto window = new_page_window(state_.get(), bar_label, page, state_->options.developer_tools);
  GtkWindow* bar = GTK_WINDOW(window->window);
  gtk_window_set_title(bar, "KoviBar");
  gtk_window_set_decorated(bar, FALSE);
  gtk_window_set_keep_above(bar, TRUE);
  gtk_window_stick(bar);
  gtk_window_set_skip_taskbar_hint(bar, TRUE);
  gtk_window_set_skip_pager_hint(bar, TRUE);
  gtk_window_set_type_hint(bar, GDK_WINDOW_TYPE_HINT_UTILITY);
  // The bar starts without taking the keyboard, so showing it does not interrupt typing elsewhere;
  // set_bar_focusable changes this later.
  gtk_window_set_accept_focus(bar, FALSE);
  gtk_window_set_focus_on_map(bar, FALSE);
  // Transparency needs a visual with alpha, chosen before the window is realized. Where the screen
  // has none, the window keeps its normal visual.
  if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window->window))) {
    gtk_widget_set_visual(window->window, rgba);
  }
  // Keeps GTK from painting the theme's background; the view's own background is cleared below for
  // the same effect.
  gtk_widget_set_app_paintable(window->window, TRUE);
  const GdkRGBA transparent{0, 0, 0, 0};
  webkit_web_view_set_background_color(window->view, &transparent);
  // Stored before placing, because place_overlay_bar finds the bar through the map. Placing before
  // showing lets the bar open at its size and corner.
  state_->windows.emplace(std::string(bar_label), std::move(window));
  place_overlay_bar(size, corner);
  gtk_widget_show_all(GTK_WIDGET(bar));
  return {};
}

// Like the bar, this must be made on the main thread, and there is one at a time. Closing it
// merely hides it, so the label stays taken and show_main_window is the way to bring it back.
std::expected<void, std::string> WebKitWindows::create_main_window(std::string_view page,
                                                                   std::string_view title) {
  if (find(hub_label) != nullptr) return std::unexpected("the hub window exists already");
  auto window = new_page_window(state_.get(), hub_label, page, state_->options.developer_tools);
  GtkWindow* hub = GTK_WINDOW(window->window);
  gtk_window_set_title(hub, std::string(title).c_str());
  const HubWindowSize size = hub_window_size(primary_monitor_area());
  gtk_window_set_default_size(hub, logical_pixels(size.size.width), logical_pixels(size.size.height));
  // Only the minimum is limited; the user can make the window larger than its first size.
  GdkGeometry limits{};
  limits.min_width = logical_pixels(size.minimum.width);
  limits.min_height = logical_pixels(size.minimum.height);
  gtk_window_set_geometry_hints(hub, nullptr, &limits, GDK_HINT_MIN_SIZE);
  g_signal_connect(window->window, "delete-event", G_CALLBACK(hide_instead_of_closing), nullptr);
  state_->windows.emplace(std::string(hub_label), std::move(window));
  gtk_widget_show_all(GTK_WIDGET(hub));
  gtk_window_present(hub);
  return {};
}

std::optional<MonitorArea> WebKitWindows::primary_monitor_area() {
  GdkDisplay* display = gdk_display_get_default();
  // None when there is no display or when the display names no primary monitor.
  return display != nullptr ? monitor_area(gdk_display_get_primary_monitor(display)) : std::nullopt;
}

void WebKitWindows::show_main_window() {
  on_main_thread([this] {
    if (Window* hub = find(hub_label)) {
      gtk_widget_show(hub->window);
      // Showing is not enough for a window that is already visible behind others; presenting asks
      // the window manager to raise it.
      gtk_window_present(GTK_WINDOW(hub->window));
    }
  });
}

// The title bar belongs to the window manager, which reads the variant of the window's theme that
// the window asks for (_GTK_THEME_VARIANT) and draws a dark or a light frame for it.
void WebKitWindows::apply_hub_title_bar_theme(bool dark) {
  on_main_thread([this, dark] {
    Window* hub = find(hub_label);
    if (hub == nullptr) return;
    // The GdkWindow exists only after realizing, and the theme variant is set on it.
    gtk_widget_realize(hub->window);
    GdkWindow* window = gtk_widget_get_window(hub->window);
    // The variant is an X11 property, so on another backend such as Wayland this does nothing.
    if (window != nullptr && GDK_IS_X11_WINDOW(window)) {
      // Only read, although declared without const.
      gdk_x11_window_set_theme_variant(window, const_cast<char*>(dark ? "dark" : "light"));
    }
  });
}

bool WebKitWindows::has_overlay_bar() {
  if (std::this_thread::get_id() == state_->main_thread) return find(bar_label) != nullptr;
  std::promise<bool> exists;
  auto answer = exists.get_future();
  // The references to locals stay valid because this function waits for the value. The main loop
  // must be running meanwhile: a main thread that waits for this caller would never answer.
  on_main_thread([this, &exists] { exists.set_value(find(bar_label) != nullptr); });
  return answer.get();
}

namespace {

// The monitor the bar belongs on: the primary one, else the one it is on, else the first.
GdkMonitor* bar_monitor(GtkWidget* bar) {
  GdkDisplay* display = gtk_widget_get_display(bar);
  if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) return primary;
  if (GdkWindow* window = gtk_widget_get_window(bar)) {
    if (GdkMonitor* current = gdk_display_get_monitor_at_window(display, window)) return current;
  }
  // Null on a display without monitors; monitor_area turns that into nullopt.
  return gdk_display_get_monitor(display, 0);
}

}  // namespace

std::optional<LogicalSize> WebKitWindows::overlay_work_area() {
  auto query = [this]() -> std::optional<LogicalSize> {
    Window* bar = find(bar_label);
    if (bar == nullptr) return std::nullopt;
    const std::optional<MonitorArea> area = monitor_area(bar_monitor(bar->window));
    if (!area) return std::nullopt;
    // Back from the monitor's own pixels to logical ones: 3840 by 2080 at scale 2 gives 1920 by
    // 1040.
    return LogicalSize{area->width / area->scale, area->height / area->scale};
  };
  // The main thread must not wait for a queued query, as it is the one that would run it.
  if (std::this_thread::get_id() == state_->main_thread) return query();
  std::promise<std::optional<LogicalSize>> answer;
  auto answered = answer.get_future();
  on_main_thread([&answer, &query] { answer.set_value(query()); });
  return answered.get();
}

namespace {

// Gives the bar `size` and moves it to `corner` of its monitor's work area; on the main thread.
void place_bar_now(WebKitWindows::Window& bar, LogicalSize size, OverlayCorner corner) {
  // Remembered before the monitor is looked up, so replace_overlay_bar has the newest size even if
  // none is found now.
  bar.placed_size = size;
  // The window is resizable for us and held at exactly this size by its hints: a window that is not
  // resizable keeps the largest size its page ever asked for, and the bar shrinks after every card.
  const int width = logical_pixels(size.width);
  const int height = logical_pixels(size.height);
  GdkGeometry exactly{};
  // Equal minimum and maximum hold the window at this size. The hints are set before the resize,
  // which the previous placement's limits would otherwise block.
  exactly.min_width = exactly.max_width = width;
  exactly.min_height = exactly.max_height = height;
  gtk_window_set_geometry_hints(GTK_WINDOW(bar.window), nullptr, &exactly,
                                static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  gtk_widget_set_size_request(GTK_WIDGET(bar.view), width, height);
  gtk_window_resize(GTK_WINDOW(bar.window), width, height);
  const std::optional<MonitorArea> area = monitor_area(bar_monitor(bar.window));
  if (!area) {
    write_log_line(stderr, "[kovi] no monitor found \u2014 overlay stays at default position");
    return;
  }
  const PhysicalRect placed = overlay_bar_placement(*area, size, corner);
  // The placement is in the monitor's own pixels, while GTK moves in logical ones: x = 3001 at
  // scale 2 moves to 1500, the fraction being cut off.
  gtk_window_move(GTK_WINDOW(bar.window), static_cast<int>(placed.x / area->scale),
                  static_cast<int>(placed.y / area->scale));
}

}  // namespace

void WebKitWindows::place_overlay_bar(LogicalSize size, OverlayCorner corner) {
  on_main_thread([this, size, corner] {
    if (Window* bar = find(bar_label)) place_bar_now(*bar, size, corner);
  });
}

// Keeps the size of the last placement and works out the position afresh, for a new corner or a
// changed monitor layout.
void WebKitWindows::replace_overlay_bar(OverlayCorner corner) {
  on_main_thread([this, corner] {
    if (Window* bar = find(bar_label)) place_bar_now(*bar, bar->placed_size, corner);
  });
}

void WebKitWindows::set_bar_focusable(bool focusable) {
  on_main_thread([this, focusable] {
    Window* bar = find(bar_label);
    if (bar == nullptr) return;
    // Set before presenting, as a window that does not accept focus would not be given the
    // keyboard.
    gtk_window_set_accept_focus(GTK_WINDOW(bar->window), focusable);
    if (focusable) {
      gtk_window_present(GTK_WINDOW(bar->window));
      // Puts the focus on the web view inside the window, so that typed keys reach the page.
      gtk_widget_grab_focus(GTK_WIDGET(bar->view));
    }
  });
}

void WebKitWindows::emit(std::string_view window_label, std::string_view event_name,
                         std::string payload_json) {
  // The check in front makes the script do nothing in a document where the bridge is not
  // installed.
  std::string script = "window.__nuvraBridgeDeliver&&window.__nuvraBridgeDeliver(";
  append_json_string(script, event_name);
  script += ',';
  // The payload is JSON text encoded once more as a string, and the page parses it. Event "tick"
  // with {"n":1} ends the script in ("tick","{\"n\":1}"); an empty payload reaches the listeners
  // as null.
  append_json_string(script, payload_json);
  script += ')';
  // The label is copied because the caller's view may be gone when queued work runs. The window is
  // looked up only then, and the event is dropped if it has ended.
  on_main_thread([this, label = std::string(window_label), script = std::move(script)] {
    Window* window = find(label);
    if (window == nullptr) return;
    // The null world name runs the script in the page's own world, where the deliver function is
    // defined. No callback is given, so the script's result is not looked at.
    webkit_web_view_evaluate_javascript(window->view, script.c_str(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
  });
}

}  // namespace nuvra
