#include "core/records/session_blanking.h"

namespace nuvra {

void blank_session(SessionRecord& session) {
  session.text.clear();
  session.app.reset();
  session.tag.reset();
  session.transform.reset();
}

std::size_t prune_sessions_by_retention(StatsStore& store, std::uint64_t now,
                                        std::optional<std::uint64_t> retention) {
  if (!retention) return 0;
  std::size_t blanked = 0;
  for (SessionRecord& session : store.sessions) {
    // Compared as an age, never as ts_unix + retention, which could wrap for a far-future time.
    const std::uint64_t age = session.ts_unix < now ? now - session.ts_unix : 0;
    if (session.text.empty() || age <= *retention) continue;
    blank_session(session);
    ++blanked;
  }
  return blanked;
}

}  // namespace nuvra
