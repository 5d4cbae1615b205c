// Arbitrary bytes as a dictation and the phrases of a user's stores (pieces separated by NUL bytes):
// the corrections and expansions, which build patterns only for phrases whose first words occur,
// give what matching with every pattern gives; text without a match comes back byte for byte; a
// contact mention names one of the contacts and its message is a piece of the text.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/fuzz/fuzz_checks.h"
#include "core/records/dictionary_store.h"
#include "core/records/snippet_store.h"
#include "core/text_rules/contact_mentions.h"
#include "core/text_rules/phrase_match.h"

using nuvra::fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = input.find('\0', start);
    pieces.push_back(
        input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const std::string_view text = pieces.front();

  nuvra::DictionaryStore dictionary;
  nuvra::SnippetStore snippets;
  std::vector<nuvra::ContactEntry> contacts;
  std::vector<nuvra::PhrasePattern> patterns;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const std::string replacement = "<" + std::to_string(i) + ">";
    dictionary.entries.push_back({replacement, {std::string(pieces[i])}, nuvra::DictionarySource::Manual});
    snippets.entries.push_back({std::string(pieces[i]), replacement});
    contacts.push_back({std::string(pieces[i]), replacement, std::nullopt});
    std::vector<std::string> words = nuvra::phrase_words(pieces[i]);
    if (!words.empty()) patterns.push_back({std::move(words), replacement});
  }
  nuvra::order_longest_first(patterns);

  const std::string corrected = nuvra::apply_dictionary_corrections(dictionary, text);
  check(corrected == nuvra::match_phrases(text, patterns, false));
  const std::string expanded = nuvra::expand_snippets(snippets, text);
  check(expanded == nuvra::match_phrases(text, patterns, true));
  if (corrected.find('<') == std::string::npos && text.find('<') == std::string_view::npos) {
    check(corrected == text);
  }

  if (const auto mention = nuvra::match_contact_mention(contacts, text)) {
    check(mention->contact.email.has_value());
    check(text.find(mention->message) != std::string_view::npos);
  }
  return 0;
}
