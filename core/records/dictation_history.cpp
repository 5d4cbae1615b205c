#include "core/records/dictation_history.h"

#include <algorithm>
#include <ranges>
#include <set>
#include <unordered_map>

#include "core/records/session_blanking.h"
#include "core/records/session_tag_folding.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

HistoryEntry history_entry(const SessionRecord& session) {
  return {session.ts_unix, session.text,      session.app,  session.words,
          session.tag,     session.transform, session.clip, session.cloud_instruction};
}

template <class Keep>
std::vector<HistoryEntry> newest_first(const StatsStore& store, std::uint64_t limit, Keep keep) {
  std::vector<HistoryEntry> entries;
  for (const SessionRecord& session : std::views::reverse(store.sessions)) {
    if (entries.size() >= limit) break;
    if (keep(session)) entries.push_back(history_entry(session));
  }
  return entries;
}

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// Tells whether a word of a text (no white space in it) folds like the query (fold_session_tag). A
// search folds every word of the history: ASCII words, which lower-case byte by byte, are compared in
// place, and the verdict on each other word, which takes the full Unicode mapping, is kept for the
// rest of the search, since a history repeats its words. The words are slices of the store's texts,
// which do not change while the caller holds the lock.
class QueryWordMatcher {
 public:
  explicit QueryWordMatcher(std::string_view query) : folded_(fold_session_tag(query)) {}

  bool matches_a_word_of(std::string_view text) {
    return std::ranges::any_of(split_at_white_space(text),
                               [this](std::string_view word) { return matches(word); });
  }

 private:
  bool matches(std::string_view word) {
    if (!std::ranges::all_of(word, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      const auto [verdict, added] = non_ascii_verdicts_.try_emplace(word, false);
      if (added) verdict->second = fold_session_tag(word) == folded_;
      return verdict->second;
    }
    // Folding an ASCII word only ever shortens it.
    if (word.size() < folded_.size()) return false;
    std::string_view cleaned = clean_session_tag(word);
    if (!cleaned.empty() && ascii_lower(cleaned.back()) == 's') cleaned.remove_suffix(1);
    return cleaned.size() == folded_.size() &&
           std::ranges::equal(cleaned, folded_, [](char a, char b) { return ascii_lower(a) == b; });
  }

  std::string folded_;
  std::unordered_map<std::string_view, bool> non_ascii_verdicts_;
};

// The session an edit names: the first in stored order with that time and text. A blanked session has
// lost its text and is never named, not even by an empty one.
SessionRecord* named_entry(StatsStore& store, std::uint64_t ts_unix, std::string_view text) {
  if (text.empty()) return nullptr;
  const auto found = std::ranges::find_if(store.sessions, [&](const SessionRecord& session) {
    return session.ts_unix == ts_unix && session.text == text;
  });
  return found == store.sessions.end() ? nullptr : &*found;
}

}  // namespace

std::vector<HistoryEntry> history_entries_newest_first(const StatsStore& store, std::uint64_t limit) {
  return newest_first(store, limit, [](const SessionRecord& session) { return !session.text.empty(); });
}

std::vector<HistoryEntry> transform_history_page(const StatsStore& store, std::uint64_t limit) {
  return newest_first(store, limit,
                      [](const SessionRecord& session) { return session.transform.has_value(); });
}

std::vector<std::string> history_tags(const StatsStore& store) {
  std::set<std::string, std::less<>> tags;
  for (const SessionRecord& session : store.sessions) {
    if (session.tag && !session.tag->empty()) tags.insert(*session.tag);
  }
  return {tags.begin(), tags.end()};
}

HistoryPage history_page(const StatsStore& store, const std::optional<std::string>& tag,
                         const std::optional<std::string>& query, std::uint64_t offset, std::uint64_t limit) {
  std::optional<QueryWordMatcher> query_matcher;
  if (query) query_matcher.emplace(*query);
  const std::optional<std::string> folded_tag =
      !query && tag ? std::optional(fold_session_tag(*tag)) : std::nullopt;
  const auto matches = [&](const SessionRecord& session) {
    if (session.text.empty()) return false;
    if (query_matcher) return query_matcher->matches_a_word_of(session.text);
    if (folded_tag) return session.tag && fold_session_tag(*session.tag) == *folded_tag;
    return true;
  };

  HistoryPage page;
  std::uint64_t total = 0;
  for (const SessionRecord& session : std::views::reverse(store.sessions)) {
    if (!matches(session)) continue;
    if (total >= offset && total - offset < limit) {
      page.items.push_back(ListItem{std::nullopt, session.text, std::nullopt, session.ts_unix});
    }
    ++total;
  }
  const std::uint64_t before_and_on_page = std::min(total, offset) + page.items.size();
  page.more = total - before_and_on_page;
  return page;
}

bool edit_history_text(StatsStore& store, std::uint64_t ts_unix, std::string_view text,
                       std::string_view new_text) {
  const std::string_view trimmed = trim_white_space(new_text);
  if (trimmed.empty()) return false;
  SessionRecord* entry = named_entry(store, ts_unix, text);
  if (entry == nullptr) return false;
  entry->text = trimmed;
  return true;
}

bool set_history_entry_tag(StatsStore& store, std::uint64_t ts_unix, std::string_view text,
                           std::optional<std::string_view> tag) {
  std::optional<std::string> spelling;
  if (tag && !tag->empty()) {
    spelling = canonicalize_history_tag(store, *tag);
    if (spelling->empty()) spelling.reset();
  }
  SessionRecord* entry = named_entry(store, ts_unix, text);
  if (entry == nullptr) return false;
  entry->tag = std::move(spelling);
  return true;
}

bool blank_history_entry(StatsStore& store, std::uint64_t ts_unix, std::string_view text) {
  SessionRecord* entry = named_entry(store, ts_unix, text);
  if (entry == nullptr) return false;
  blank_session(*entry);
  return true;
}

void blank_history_texts(StatsStore& store) {
  for (SessionRecord& session : store.sessions) blank_session(session);
}

}  // namespace nuvra
