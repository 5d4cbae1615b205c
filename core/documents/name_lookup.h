#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/document_store.h"
#include "core/documents/template_store.h"

namespace nuvra {

// A spoken or typed name compared with the names of stored documents or templates. Both sides are
// folded (fold_name: trimmed, lower-cased, accents folded, punctuation dropped); a first pass wants
// the folded names equal, a second one equal once every white-space character is removed, so "tax
// form" finds "Tax-Form". A query that folds to white space or nothing has no second pass.
class FoldedNameQuery {
 public:
  explicit FoldedNameQuery(std::string_view query);
  bool matches_folded(std::string_view name) const;
  // Always false when the query has nothing left without its white space.
  bool matches_without_white_space(std::string_view name) const;

 private:
  std::string folded_;
  std::string squeezed_;
};

// The first entry in list order matched by the first pass, else by the second pass; none otherwise.
template <class Entry>
std::optional<Entry> find_entry_by_name(const std::vector<Entry>& entries, std::string_view query) {
  const FoldedNameQuery wanted(query);
  for (const Entry& entry : entries) {
    if (wanted.matches_folded(entry.name)) return entry;
  }
  for (const Entry& entry : entries) {
    if (wanted.matches_without_white_space(entry.name)) return entry;
  }
  return std::nullopt;
}

inline std::optional<DocumentEntry> find_document_by_name(const DocumentStore& store,
                                                          std::string_view query) {
  return find_entry_by_name(store.items, query);
}
inline std::optional<TemplateEntry> find_template_by_name(const TemplateStore& store,
                                                          std::string_view query) {
  return find_entry_by_name(store.items, query);
}

}  // namespace nuvra
