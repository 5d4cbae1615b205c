#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/records/stats_store.h"

namespace nuvra {

// Taking a session's words out of the history while keeping it in the statistics. The caller holds
// the statistics store's lock and saves afterwards.

// Empties the text and drops the app, the tag and the transform; the time, the counts, the clip flag
// and the cloud instruction stay. A blanked session is no longer listed in the history, still counts
// in the statistics and keeps its place among the sessions.
void blank_session(SessionRecord& session);

// The retention pass: blanks every session with a text that is more than `retention` seconds old at
// `now`. A session's age is now - ts_unix, or 0 for one stamped after now, so one exactly `retention`
// seconds old is kept. No retention (indefinite) blanks nothing. Answers how many were blanked.
std::size_t prune_sessions_by_retention(StatsStore& store, std::uint64_t now,
                                        std::optional<std::uint64_t> retention);

}  // namespace nuvra
