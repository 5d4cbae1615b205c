#include "core/dictation/flowbar_payloads.h"

#include <nlohmann/json.hpp>

#include "core/json/json_writer.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

// These payloads hold only texts, booleans, unsigned integers and null, which always have a JSON
// form: the writer refuses nothing but non-finite numbers and binary data.
std::string compact(const Json& payload) { return write_json_compact(payload).value(); }

Json list_item_json(const ListItem& item) {
  Json json = Json::object();
  json["id"] = json_or_null(item.id);
  json["text"] = item.text;
  json["due_ts"] = json_or_null(item.due_ts);
  json["ts_unix"] = json_or_null(item.ts_unix);
  return json;
}

}  // namespace

std::string_view list_kind_name(ListKind kind) {
  switch (kind) {
    case ListKind::Tasks: return "tasks";
    case ListKind::Reminders: return "reminders";
    case ListKind::Notes: return "notes";
    case ListKind::History: return "history";
  }
  return "tasks";
}

std::string flowbar_state_json(const FlowbarState& payload) {
  Json json = Json::object();
  json["state"] = bar_state_name(payload.state);
  return compact(json);
}

std::string flowbar_status_json(const FlowbarStatus& payload) {
  Json json = Json::object();
  json["text"] = payload.text;
  json["ok"] = payload.ok;
  json["sticky"] = payload.sticky;
  return compact(json);
}

std::string flowbar_status_basic_json(const FlowbarStatusBasic& payload) {
  Json json = Json::object();
  json["text"] = payload.text;
  json["ok"] = payload.ok;
  return compact(json);
}

std::string flowbar_summary_json(const FlowbarSummary& payload) {
  Json json = Json::object();
  json["heading"] = payload.heading;
  json["text"] = payload.text;
  return compact(json);
}

std::string flowbar_settings_json(const FlowbarSettings& payload) {
  Json json = Json::object();
  json["accent"] = payload.accent;
  json["overlay_corner"] = json_enum_name(overlay_corner_json_names, payload.overlay_corner);
  return compact(json);
}

std::string flowbar_reminder_json(const std::optional<FlowbarReminder>& reminder) {
  if (!reminder) return compact(Json(nullptr));
  Json json = Json::object();
  json["id"] = reminder->id;
  json["text"] = reminder->text;
  return compact(json);
}

std::string serialize_list_page(const ListPage& page) {
  Json items = Json::array();
  for (const ListItem& item : page.items) items.push_back(list_item_json(item));
  Json json = Json::object();
  json["kind"] = list_kind_name(page.kind);
  json["tag"] = json_or_null(page.tag);
  json["query"] = json_or_null(page.query);
  json["items"] = std::move(items);
  json["more"] = page.more;
  return compact(json);
}

}  // namespace nuvra
