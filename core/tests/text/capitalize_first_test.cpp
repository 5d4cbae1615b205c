#include "core/text/capitalize_first.h"

#include <gtest/gtest.h>

#include <string_view>

namespace nuvra {
namespace {

TEST(CapitalizeFirst, UpperCasesOnlyTheFirstCharacterWithItsFullMapping) {
  const struct {
    std::string_view word;
    std::string_view capitalized;
  } cases[] = {
      {"", ""},
      {"fast", "Fast"},
      {"Fast", "Fast"},
      {"óptima", "Óptima"},
      {"rápida", "Rápida"},
      // The rest keeps its case and bytes.
      {"oPTIMAL", "OPTIMAL"},
      {"1st", "1st"},
      // Mappings longer than the character.
      {"ßig", "SSig"},
      {"ŉx", "ʼNx"},
      // No Turkish rule: i becomes I, not İ.
      {"istanbul", "Istanbul"},
      // An ill-formed first byte is left as it is, and so is everything after it.
      {"\xff-abc", "\xff-abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(capitalize_first(c.word), c.capitalized) << c.word;
}

}  // namespace
}  // namespace nuvra
