/*
 * Turns the bar's payload structs into compact JSON texts. Each serialiser builds a value key by
 * key and hands it to one shared writer. The JSON type keeps insertion order, so the order of the
 * assignments is the order of the keys in the text. Enum values are written by name rather than by
 * number, and the functions share no state.
 */
#include "core/dictation/flowbar_payloads.h"

#include <nlohmann/json.hpp>

#include "core/documents/document_store.h"
#include "core/json/json_enum.h"
#include "core/json/json_writer.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

// These payloads hold only texts, booleans, unsigned integers and null, which always have a JSON
// form: the writer refuses nothing but non-finite numbers and binary data.
std::string compact(const Json& payload) { return write_json_compact(payload).value(); }

// All four keys are written for every item; the three values that may be absent go through
// json_or_null instead of being left out, so a reader can rely on the same shape each time.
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
  // Reached only by a value outside the enumerators. Leaving out a default case lets the compiler
  // warn when a new kind has no name here.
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

// Differs from flowbar_status_json in leaving out `sticky` altogether, rather than writing it as
// false.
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
  // The text comes from the overlay_corner_json_names table, so a new corner needs an entry there
  // as well.
  json["overlay_corner"] = json_enum_name(overlay_corner_json_names, payload.overlay_corner);
  return compact(json);
}

std::string flowbar_reminder_json(const std::optional<FlowbarReminder>& reminder) {
  // No reminder gives the four-character text null, which is still valid JSON, not an empty string
  // or an empty object.
  if (!reminder) return compact(Json(nullptr));
  Json json = Json::object();
  json["id"] = reminder->id;
  json["text"] = reminder->text;
  return compact(json);
}

std::string serialize_list_page(const ListPage& page) {
  // Starts as an array on purpose: a default Json is null, so a page without items would otherwise
  // write null instead of [].
  Json items = Json::array();
  for (const ListItem& item : page.items) items.push_back(list_item_json(item));
  Json json = Json::object();
  json["kind"] = list_kind_name(page.kind);
  json["tag"] = json_or_null(page.tag);
  json["query"] = json_or_null(page.query);
  // Moved because the array is not needed again, which spares a copy of every item.
  json["items"] = std::move(items);
  json["more"] = page.more;
  return compact(json);
}

std::string flowbar_email_confirm_json(const FlowbarEmailConfirm& card) {
  Json json = Json::object();
  json["to_name"] = card.to_name;
  json["to_email"] = card.to_email;
  json["subject"] = card.subject;
  json["body"] = card.body;
  json["body_cursor"] = card.body_cursor;
  return compact(json);
}

std::string flowbar_whatsapp_confirm_json(const FlowbarWhatsappConfirm& card) {
  Json json = Json::object();
  json["to_name"] = card.to_name;
  json["to_phone"] = card.to_phone;
  json["body"] = card.body;
  json["body_cursor"] = card.body_cursor;
  return compact(json);
}

std::string flowbar_reminder_confirm_json(const FlowbarReminderConfirm& card) {
  Json json = Json::object();
  json["text"] = card.text;
  // Assigned directly, unlike the due_ts of a list item, which passes through json_or_null.
  json["due_ts"] = card.due_ts;
  return compact(json);
}

std::string flowbar_dictionary_confirm_json(const FlowbarDictionaryConfirm& card) {
  Json json = Json::object();
  json["mishear"] = card.mishear;
  json["correct"] = card.correct;
  return compact(json);
}

std::string flowbar_snippet_confirm_json(const FlowbarSnippetConfirm& card) {
  Json json = Json::object();
  json["trigger"] = card.trigger;
  json["expansion"] = card.expansion;
  return compact(json);
}

std::string flowbar_document_preview_json(const FlowbarDocumentPreview& preview) {
  Json json = Json::object();
  json["id"] = preview.id;
  json["name"] = preview.name;
  // Written as a name from document_kind_json_names, so the text does not depend on the enum's
  // numeric values.
  json["kind"] = json_enum_name(document_kind_json_names, preview.kind);
  return compact(json);
}

// Both keys are written whether or not a recording is active. The two fields are carried over
// independently: `active` is not derived from the start time.
std::string serialize_recording_preview(const RecordingPreview& preview) {
  Json json = Json::object();
  json["active"] = preview.active;
  json["started_ts"] = json_or_null(preview.started_ts);
  return compact(json);
}

}  // namespace nuvra
