#pragma once

// The statistics store's changes as the dictation pipeline, the clip and transform actions and the
// cards make them: each locks the store's handle, changes the record, saves to the handle's data
// folder and unlocks. A failed save is no caller's business: the change stays in memory, the save
// has recorded the storage notice the hub shows, and the next successful save writes everything.
// Each does nothing while the handle is not filled. Times are the clock's Unix seconds (0 before
// 1970). Lock order: the statistics lock is taken alone, after any other store's lock is released.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/stats_store.h"
#include "platform/clock.h"

namespace nuvra {

// One finished dictation. A text without words records nothing and writes nothing. The tag, when
// given, is stored in its canonical spelling (canonicalize_history_tag), even when that is empty; the
// transform made of the text, when given, goes onto the session just recorded.
void record_dictation_session(StoreHandle<StatsStore>& stats, const Clock& clock, std::string_view text,
                              float duration_seconds, std::optional<std::string> app,
                              std::optional<std::string> tag, std::optional<TransformOutput> transform);

// A clip of the selected text, and a transform of it (push_clip_session, push_transform_session).
void record_clip_session(StoreHandle<StatsStore>& stats, const Clock& clock, std::string text,
                         std::optional<std::string> tag, std::optional<std::string> app);
void record_transform_session(StoreHandle<StatsStore>& stats, const Clock& clock, std::string input,
                              TransformOutput output, std::optional<std::string> app);

// An e-mail card or a WhatsApp card shown, a dictation whose snippets were expanded: the counter
// rises and its log gets now.
void record_email_drafted(StoreHandle<StatsStore>& stats, const Clock& clock);
void record_whatsapp_drafted(StoreHandle<StatsStore>& stats, const Clock& clock);
void record_snippet_expanded(StoreHandle<StatsStore>& stats, const Clock& clock);

// Writes the store as it stands, the hub's retry after a failed write: the save's error text, or
// "stats store is not initialized".
[[nodiscard]] std::expected<void, std::string> persist_stats_store(StoreHandle<StatsStore>& stats);

}  // namespace nuvra
