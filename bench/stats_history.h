#pragma once

// A long statistics history for the benchmarks that open, save or record into it: 20,000 sessions is
// years of daily use.
#include <cstdint>
#include <string>
#include <utility>

#include "core/records/stats_store.h"

namespace nuvra::bench {

inline constexpr std::size_t long_history_sessions = 20'000;

// Dictations of a few sentences, a tag on one in eight written in a few forms, a clip or transform
// every so often, and the draft logs a long-time user has.
inline const StatsStore& long_history() {
  static const StatsStore store = [] {
    StatsStore built;
    const std::string sentence = "Reunión con el equipo de diseño mañana a las diez, revisar el borrador. ";
    const char* apps[] = {"Outlook", "Slack", "Word", "Chrome", "Notepad"};
    const char* tags[] = {"Work", "work", "Ideas", "idea.", "Personal"};
    for (std::uint64_t i = 0; i < long_history_sessions; ++i) {
      SessionRecord session;
      session.ts_unix = 1'700'000'000 + i * 600;
      for (std::uint64_t s = 0; s < 1 + i % 4; ++s) session.text += sentence;
      session.words = static_cast<std::uint32_t>(12 * (1 + i % 4));
      session.chars = static_cast<std::uint32_t>(session.text.size());
      session.duration_ms = static_cast<std::uint32_t>(4'000 + i % 9'000);
      session.app = apps[i % 5];
      if (i % 8 == 0) session.tag = tags[(i / 8) % 5];
      if (i % 25 == 0) {
        session.clip = true;
        session.duration_ms = 0;
        session.transform = TransformOutput{TransformKind::Shorten, sentence};
      }
      built.sessions.push_back(std::move(session));
      if (i % 10 == 0) built.snippet_activity_log.push_back(1'700'000'000 + i * 600);
      if (i % 40 == 0) built.email_activity_log.push_back(1'700'000'000 + i * 600);
    }
    built.lifetime_snippets_expanded = built.snippet_activity_log.size();
    built.lifetime_emails_drafted = built.email_activity_log.size();
    return built;
  }();
  return store;
}

}  // namespace nuvra::bench
