#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/records/settings.h"

namespace nuvra {

// Whether the local model's rewrite of a dictation may replace what the user said. A small model
// can answer the dictation instead of cleaning it, drop a number, address or link, cut the text
// short, pad it or invent wording; none of that may reach the user's document. Both texts have
// been through apply_layout_markers.
namespace cleanup_gate {
struct Accept {
  friend bool operator==(const Accept&, const Accept&) = default;
};
// The rewrite opens like an assistant's answer ("sure,", "here's", "no puedo").
struct Preamble {
  std::string phrase;
  friend bool operator==(const Preamble&, const Preamble&) = default;
};
// A number, address or link of the raw text is missing from the rewrite.
struct ProtectedTokenMissing {
  std::string token;
  friend bool operator==(const ProtectedTokenMissing&, const ProtectedTokenMissing&) = default;
};
// The rewrite lost too large a share of the characters.
struct Shrink {
  float ratio = 0;
  friend bool operator==(const Shrink&, const Shrink&) = default;
};
// The rewrite is more than 1.6 times as long.
struct Growth {
  friend bool operator==(const Growth&, const Growth&) = default;
};
// Too many words of the rewrite do not occur in the raw text.
struct NovelWords {
  float ratio = 0;
  float limit = 0;
  friend bool operator==(const NovelWords&, const NovelWords&) = default;
};
}  // namespace cleanup_gate

using CleanupGateVerdict =
    std::variant<cleanup_gate::Accept, cleanup_gate::Preamble, cleanup_gate::ProtectedTokenMissing,
                 cleanup_gate::Shrink, cleanup_gate::Growth, cleanup_gate::NovelWords>;

// Five tests in a fixed order, the first failure returned: preamble, protected tokens, shrink,
// growth, novel words. The limits loosen with the level (light 0.55 and 0.34, medium 0.65 and 0.55,
// high 0.80 and 0.85 for shrink and novel words; growth 1.6 for all); a ratio exactly at its limit
// passes. Level none accepts anything. Never fails.
CleanupGateVerdict gate_model_edit(std::string_view raw, std::string_view edited, CleanupLevel level);

// The tokens of the raw text that the rewrite must keep byte for byte, in text order: white-space
// separated tokens, trimmed of ASCII punctuation other than "@" and "#", that hold "://", ".com", an
// "@" or four ASCII digits, unless a correction word ("wait", "sorry", "digo", ...) stands among
// the next three tokens, taking the token back.
std::vector<std::string> protected_tokens(std::string_view raw);

}  // namespace nuvra
