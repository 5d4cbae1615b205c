/*
 * A query is folded and squeezed once at construction, while each candidate name is folded again
 * on every call, so one query object serves a whole list.
 */
#include "core/documents/name_lookup.h"

#include "core/text/white_space_text.h"
#include "core/text_rules/contact_mentions.h"

namespace nuvra {
namespace {

std::string without_white_space(std::string_view text) {
  std::string squeezed;
  for (const std::string_view piece : split_at_white_space(text)) squeezed += piece;
  return squeezed;
}

}  // namespace

// squeezed_ is built from folded_, which works because members initialise in declaration order:
// folded_ must stay declared first.
FoldedNameQuery::FoldedNameQuery(std::string_view query)
    : folded_(fold_name(query)), squeezed_(without_white_space(folded_)) {}

bool FoldedNameQuery::matches_folded(std::string_view name) const { return fold_name(name) == folded_; }

bool FoldedNameQuery::matches_without_white_space(std::string_view name) const {
  // Without the empty test, a query of punctuation alone would match every name that also squeezes
  // to nothing.
  return !squeezed_.empty() && without_white_space(fold_name(name)) == squeezed_;
}

}  // namespace nuvra
