#include "worker/utf8_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvra {
namespace {

constexpr const char* replacement = "\xEF\xBF\xBD";

std::string decode_pieces(const std::vector<std::string>& pieces) {
  Utf8StreamDecoder decoder;
  std::string out;
  for (const auto& piece : pieces) decoder.decode(piece, out);
  decoder.finish(out);
  return out;
}

TEST(Utf8StreamDecoder, CompletesCharactersSplitAcrossPiecesAndReplacesOnlyWhatCannotBeCompleted) {
  struct Case {
    std::vector<std::string> pieces;
    std::string decoded;
  };
  const std::vector<Case> cases = {
      {{" caf", "\xC3", "\xA9", " ma\xC3",
        "\xB1"
        "ana"},
       " caf\xC3\xA9 ma\xC3\xB1"
       "ana"},
      {{"\xF0", "\x9F", "\x98", "\x80", "!"}, "\xF0\x9F\x98\x80!"},
      {{"\xE2\x82", "\xAC"}, "\xE2\x82\xAC"},
      // Ill-formed: one replacement per maximal ill-formed sequence, and the byte that ended it
      // still counts.
      {{"\xC3", "A"}, std::string(replacement) + "A"},
      {{"\x80", "a"}, std::string(replacement) + "a"},
      {{"\xF0\x9F", "\x98", "x"}, std::string(replacement) + "x"},
      {{"\xED\xA0\x80"}, std::string(replacement) + replacement + replacement},
      {{"\xC0\xAF"}, std::string(replacement) + replacement},
      {{"\xF4\x90\x80\x80"}, std::string(replacement) + replacement + replacement + replacement},
      {{"\xFF"}, replacement},
      // Still incomplete when the stream ends: one replacement.
      {{"ok", "\xE2\x82"}, std::string("ok") + replacement},
      {{"\xC3"}, replacement},
      // A byte-order mark that opens a piece is dropped, in every piece; one inside a piece or made
      // of bytes from two pieces is a character like any other.
      {{"\xEF\xBB\xBFhi"}, "hi"},
      {{"a", "\xEF\xBB\xBF", "b"}, "ab"},
      {{"x", "\xEF\xBB\xBF\xEF\xBB\xBFy"}, "x\xEF\xBB\xBFy"},
      {{"\xEF\xBB", "\xBFhi"}, "\xEF\xBB\xBFhi"},
      {{"\xC3",
        "\xEF\xBB\xBF"
        "a"},
       std::string(replacement) + "a"},
      {{"\xEF\xBB", "x"}, std::string(replacement) + "x"},
      {{"\xEF"}, replacement},
      {{}, ""},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& piece : c.pieces) joined += piece;
    EXPECT_EQ(decode_pieces(c.pieces), c.decoded) << testing::PrintToString(joined);
  }
}

}  // namespace
}  // namespace nuvra
