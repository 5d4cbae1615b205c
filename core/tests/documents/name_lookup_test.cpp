/*
 * Checks how a typed name leads to a stored document or template. A first pass compares folded
 * names and a later one also drops white space, so a close match beats an earlier entry that fits
 * more loosely.
 */
#include "core/documents/name_lookup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace nuvra {
namespace {

DocumentStore documents_named(std::vector<std::string_view> names) {
  DocumentStore store;
  for (const std::string_view name : names) {
    DocumentEntry entry;
    // The id is the position, read before push_back, so an expected id points straight into the
    // list of names.
    entry.id = store.items.size();
    entry.name = name;
    store.items.push_back(entry);
  }
  return store;
}

// Copies the id out, so a caller may pass a temporary store.
std::optional<std::uint64_t> found_document_id(const DocumentStore& store, std::string_view query) {
  const auto found = find_document_by_name(store, query);
  return found ? std::optional(found->id) : std::nullopt;
}

TEST(NameLookup, FoldedNamesFirstThenWithoutWhiteSpace) {
  const DocumentStore store = documents_named({"Tax-Form", "Tax Form", "Café Menú", "!!"});
  // "tax form" folds equal to "Tax Form" in the first pass, though "Tax-Form" comes first.
  EXPECT_EQ(found_document_id(store, "  tax form "), 1U);
  // "Tax-Form" matches without its hyphen; "Tax Form" would have to lose its space as well.
  EXPECT_EQ(found_document_id(store, "TAXFORM"), 0U);
  EXPECT_EQ(found_document_id(store, "cafe menu"), 2U);
  EXPECT_EQ(found_document_id(store, "cafemenu"), 2U);
  // A part of a name is no match.
  EXPECT_EQ(found_document_id(store, "menu"), std::nullopt);
}

TEST(NameLookup, AQueryOfPunctuationOnlyFindsOnlyANameThatFoldsToNothing) {
  EXPECT_EQ(found_document_id(documents_named({"Tax Form", "!!"}), "?!"), 1U);
  EXPECT_EQ(found_document_id(documents_named({"Tax Form"}), "?!"), std::nullopt);
  EXPECT_EQ(found_document_id(documents_named({"Tax Form"}), "   "), std::nullopt);
}

TEST(NameLookup, TemplatesAreFoundTheSameWay) {
  TemplateStore store;
  store.items.resize(2);
  store.items[0].id = 4;
  store.items[0].name = "Offer-Letter";
  store.items[1].id = 9;
  store.items[1].name = "Offer Letter";
  // Ids 4 and 9 differ from positions 0 and 1, so a returned index would fail.
  EXPECT_EQ(find_template_by_name(store, "offer letter")->id, 9U);
  EXPECT_EQ(find_template_by_name(store, "offerletter")->id, 4U);
}

}  // namespace
}  // namespace nuvra
