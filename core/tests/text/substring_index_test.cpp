/*
 * Checks that an index built once from a text answers whether a string occurs in it. The first
 * test uses hand-picked texts with strings that must and must not be found. The second builds
 * random texts and compares the index with std::string::find, which serves as the reference.
 */
#include "core/text/substring_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace nuvra {
namespace {

TEST(SubstringIndex, FindsExactlyTheStringsThatOccur) {
  struct Case {
    std::string text;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // Matching is by bytes: case and accents count, and NUL or ill-formed UTF-8 is ordinary content.
  // The strings with NUL are given a length, since a plain literal would end at the NUL.
  const Case cases[] = {
      {"", {""}, {"a", " "}},
      {"abcbc", {"", "a", "bcbc", "cb", "abcbc", "bc"}, {"abcbcd", "ca", "cc", "A"}},
      {"call 555-1234 or 5551234", {"555-1234", "5551234", "1234 or", "55"}, {"555-12345", "5513"}},
      {"aaaaaaaa", {"aaaaaaaa", "a"}, {"aaaaaaaaa", "b"}},
      {"caf\u00e9 \u00f1and\u00fa", {"\u00e9", "\u00f1and\u00fa", "f\u00e9 "}, {"cafe", "\u00f1andu"}},
      {std::string("a\0b", 3), {std::string("\0b", 2)}, {std::string("b\0", 2)}},
      {"\xff\xfe\x80", {"\xfe\x80"}, {"\x80\xff"}},
  };
  for (const Case& c : cases) {
    const SubstringIndex index(c.text);
    for (const std::string& needle : c.present)
      EXPECT_TRUE(index.contains(needle)) << c.text << " / " << needle;
    for (const std::string& needle : c.absent)
      EXPECT_FALSE(index.contains(needle)) << c.text << " / " << needle;
  }
}

// Every substring of random texts over small alphabets (where repeats, and so the automaton's
// cloned states, are frequent) and random strings besides: the answer is find's.
TEST(SubstringIndex, AgreesWithFindOnRandomTexts) {
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 random(11);
  for (const std::string alphabet : {"ab", "abc", "01 -"}) {
    for (int round = 0; round < 20; ++round) {
      // Both bounds are inclusive, hence size() - 1.
      std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
      std::string text(std::uniform_int_distribution<std::size_t>(0, 40)(random), ' ');
      for (char& c : text) c = alphabet[letter(random)];
      const SubstringIndex index(text);
      // Walks the n(n+1)/2 pairs of start and length, at most 820 for 40 characters.
      for (std::size_t start = 0; start < text.size(); ++start) {
        for (std::size_t length = 1; start + length <= text.size(); ++length)
          ASSERT_TRUE(index.contains(text.substr(start, length)))
              << text << " / " << text.substr(start, length);
      }
      // Only these probes can show a string wrongly reported as present, because the substrings
      // above do occur.
      for (int probe = 0; probe < 200; ++probe) {
        std::string needle(std::uniform_int_distribution<std::size_t>(1, 8)(random), ' ');
        for (char& c : needle) c = alphabet[letter(random)];
        ASSERT_EQ(index.contains(needle), text.find(needle) != std::string::npos) << text << " / " << needle;
      }
    }
  }
}

}  // namespace
}  // namespace nuvra
