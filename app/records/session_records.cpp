#include "app/records/session_records.h"

#include <cstdint>
#include <utility>

namespace nuvra {
namespace {

// Changes the record and saves, under the handle's lock; nothing while the handle is not filled.
template <class Change>
void change_and_save(StoreHandle<StatsStore>& stats, Change&& change) {
  // A failed save has recorded its storage notice and keeps the change in memory (see the header);
  // an unfilled handle records nothing, as the callers expect before start-up.
  (void)stats.update(std::forward<Change>(change));
}

}  // namespace

void record_dictation_session(StoreHandle<StatsStore>& stats, const Clock& clock, std::string_view text,
                              float duration_seconds, std::optional<std::string> app,
                              std::optional<std::string> tag, std::optional<TransformOutput> transform) {
  const std::uint32_t words = count_words(text);
  if (words == 0 || !stats.is_initialized()) return;
  const std::uint32_t duration_ms = session_duration_ms(duration_seconds);
  const std::uint32_t chars = count_characters(text);
  change_and_save(stats, [&](StatsStore& store) {
    SessionRecord& session = new_session_record(store, words, duration_ms, chars, clock.unix_seconds(),
                                                std::string(text), std::move(app), std::move(tag));
    // On this session, not on an older one of the same second and text: that one has its own.
    if (transform) session.transform = std::move(*transform);
  });
}

void record_clip_session(StoreHandle<StatsStore>& stats, const Clock& clock, std::string text,
                         std::optional<std::string> tag, std::optional<std::string> app) {
  change_and_save(stats, [&](StatsStore& store) {
    push_clip_session(store, std::move(text), std::move(tag), clock.unix_seconds(), std::move(app));
  });
}

void record_transform_session(StoreHandle<StatsStore>& stats, const Clock& clock, std::string input,
                              TransformOutput output, std::optional<std::string> app) {
  change_and_save(stats, [&](StatsStore& store) {
    push_transform_session(store, std::move(input), std::move(output), clock.unix_seconds(), std::move(app));
  });
}

void record_email_drafted(StoreHandle<StatsStore>& stats, const Clock& clock) {
  change_and_save(stats, [&](StatsStore& store) { push_email_activity(store, clock.unix_seconds()); });
}

void record_whatsapp_drafted(StoreHandle<StatsStore>& stats, const Clock& clock) {
  change_and_save(stats, [&](StatsStore& store) { push_whatsapp_drafted(store, clock.unix_seconds()); });
}

void record_snippet_expanded(StoreHandle<StatsStore>& stats, const Clock& clock) {
  change_and_save(stats, [&](StatsStore& store) { push_snippet_activity(store, clock.unix_seconds()); });
}

std::expected<void, std::string> persist_stats_store(StoreHandle<StatsStore>& stats) {
  if (auto saved = stats.persist(); !saved) return std::unexpected(std::move(saved.error().text));
  return {};
}

}  // namespace nuvra
