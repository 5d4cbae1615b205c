#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictation/bar_state.h"
#include "core/records/settings.h"

namespace nuvra {

// The bar window's general events and their payloads. Every payload is compact JSON (no white
// space), keys in the order below, strings escaped (quotation mark, backslash, control characters)
// and never cut; ill-formed UTF-8 comes out as U+FFFD.

inline constexpr std::string_view bar_window_label = "kovi_bar";
// The hub's window, which hears the "kovi://hub/..." events.
inline constexpr std::string_view hub_window_label = "main";
inline constexpr std::string_view flowbar_state_event = "kovi://flowbar/state";
inline constexpr std::string_view flowbar_status_event = "kovi://flowbar/status";
inline constexpr std::string_view flowbar_summary_event = "kovi://flowbar/summary";
inline constexpr std::string_view flowbar_pullup_event = "kovi://flowbar/pullup";
// Sent on every pass of the reminder watcher.
inline constexpr std::string_view flowbar_reminder_event = "kovi://flowbar/reminder";
// Sent by every set_settings call from the hub, changed or not.
inline constexpr std::string_view flowbar_settings_event = "kovi://flowbar/settings";
// The confirmation cards and the previews.
inline constexpr std::string_view flowbar_email_confirm_event = "kovi://flowbar/email_confirm";
inline constexpr std::string_view flowbar_whatsapp_confirm_event = "kovi://flowbar/whatsapp_confirm";
inline constexpr std::string_view flowbar_reminder_confirm_event = "kovi://flowbar/reminder_confirm";
inline constexpr std::string_view flowbar_dictionary_confirm_event = "kovi://flowbar/dictionary_confirm";
inline constexpr std::string_view flowbar_snippet_confirm_event = "kovi://flowbar/snippet_confirm";
inline constexpr std::string_view flowbar_note_confirm_event = "kovi://flowbar/note_confirm";
inline constexpr std::string_view flowbar_document_preview_event = "kovi://flowbar/document_preview";
inline constexpr std::string_view flowbar_recording_preview_event = "kovi://flowbar/recording_preview";

// {"state":…}
struct FlowbarState {
  BarState state = BarState::Idle;
};

// The full form, {"text":…,"ok":…,"sticky":…}. `text` is already in the user's language; `ok` is
// false when it reports a failure.
struct FlowbarStatus {
  std::string text;
  bool ok = true;
  bool sticky = false;
};

// The basic form, {"text":…,"ok":…}, which has no `sticky` key at all (the bar reads it as not sticky).
struct FlowbarStatusBasic {
  std::string text;
  bool ok = true;
};

// The reminder the bar shows: {"id":…,"text":…}.
struct FlowbarReminder {
  std::uint64_t id = 0;
  std::string text;
};

// What the bar page takes from the settings: {"accent":…,"overlay_corner":…}. The accent is the
// accent_color setting as the user gave it, blanks included.
struct FlowbarSettings {
  std::string accent;
  OverlayCorner overlay_corner = OverlayCorner::BottomRight;
};

// {"heading":…,"text":…}
struct FlowbarSummary {
  std::string heading;
  std::string text;
};

// The confirmation cards, each exactly as its pending slot holds it; the bar page edits the fields and
// sends them back with the card's confirm command. Cursors count UTF-16 code units of `body`, where
// the card puts the caret.

// {"to_name":…,"to_email":…,"subject":…,"body":…,"body_cursor":…}
struct FlowbarEmailConfirm {
  std::string to_name;
  std::string to_email;  // the user may type several addresses, separated by commas
  std::string subject;
  std::string body;
  std::size_t body_cursor = 0;

  friend bool operator==(const FlowbarEmailConfirm&, const FlowbarEmailConfirm&) = default;
};

// {"to_name":…,"to_phone":…,"body":…,"body_cursor":…}
struct FlowbarWhatsappConfirm {
  std::string to_name;
  std::string to_phone;  // as stored, any formatting
  std::string body;
  std::size_t body_cursor = 0;

  friend bool operator==(const FlowbarWhatsappConfirm&, const FlowbarWhatsappConfirm&) = default;
};

// {"text":…,"due_ts":…}
struct FlowbarReminderConfirm {
  std::string text;
  std::uint64_t due_ts = 0;  // Unix seconds

  friend bool operator==(const FlowbarReminderConfirm&, const FlowbarReminderConfirm&) = default;
};

// {"mishear":…,"correct":…}
struct FlowbarDictionaryConfirm {
  std::string mishear;
  std::string correct;

  friend bool operator==(const FlowbarDictionaryConfirm&, const FlowbarDictionaryConfirm&) = default;
};

// {"trigger":…,"expansion":…}
struct FlowbarSnippetConfirm {
  std::string trigger;
  std::string expansion;

  friend bool operator==(const FlowbarSnippetConfirm&, const FlowbarSnippetConfirm&) = default;
};

enum class DocumentKind : std::uint8_t;  // document_store.h

// A stored reference document shown in the bar: {"id":…,"name":…,"kind":"pdf"|"image"}.
struct FlowbarDocumentPreview {
  std::uint64_t id = 0;
  std::string name;
  DocumentKind kind{};
};

// The long recording in progress: {"active":…,"started_ts":…}, `started_ts` (Unix seconds) present
// exactly while one runs, else null.
struct RecordingPreview {
  bool active = false;
  std::optional<std::uint64_t> started_ts;

  friend bool operator==(const RecordingPreview&, const RecordingPreview&) = default;
};

enum class ListKind { Tasks, Reminders, Notes, History };

// {"id":…,"text":…,"due_ts":…,"ts_unix":…}; an absent value is null, never 0.
struct ListItem {
  std::optional<std::uint64_t> id;  // of the task, reminder or note; none for history entries
  std::string text;
  std::optional<std::uint64_t> due_ts;
  std::optional<std::uint64_t> ts_unix;
};

// One page of a bar list or of the history: {"kind":…,"tag":…,"query":…,"items":[…],"more":…}.
struct ListPage {
  ListKind kind = ListKind::Tasks;
  std::optional<std::string> tag;    // history only: the tag it is filtered by
  std::optional<std::string> query;  // history only: the search text it is filtered by
  std::vector<ListItem> items;       // in display order
  std::uint64_t more = 0;            // further matches after this page; 0 when the list is complete
};

std::string_view list_kind_name(ListKind kind);

std::string flowbar_state_json(const FlowbarState& payload);
std::string flowbar_status_json(const FlowbarStatus& payload);
std::string flowbar_status_basic_json(const FlowbarStatusBasic& payload);
std::string flowbar_summary_json(const FlowbarSummary& payload);
std::string flowbar_settings_json(const FlowbarSettings& payload);
// The reminder, or null when none is due.
std::string flowbar_reminder_json(const std::optional<FlowbarReminder>& reminder);
std::string serialize_list_page(const ListPage& page);
std::string flowbar_email_confirm_json(const FlowbarEmailConfirm& card);
std::string flowbar_whatsapp_confirm_json(const FlowbarWhatsappConfirm& card);
std::string flowbar_reminder_confirm_json(const FlowbarReminderConfirm& card);
std::string flowbar_dictionary_confirm_json(const FlowbarDictionaryConfirm& card);
std::string flowbar_snippet_confirm_json(const FlowbarSnippetConfirm& card);
std::string flowbar_document_preview_json(const FlowbarDocumentPreview& preview);
std::string serialize_recording_preview(const RecordingPreview& preview);

}  // namespace nuvra
