#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nuvra {

// What a cloud instruction works on. The values are the one-byte form the bar window's question
// and its answer use.
enum class CloudContextMode : std::uint8_t { Selection = 0, Pdf = 1, Screenshot = 2, JustAnswer = 3 };

// The one-byte form of "the words do not tell; ask the user".
inline constexpr std::uint8_t undecided_cloud_context_byte = 255;

// Guesses from its words what an instruction works on; nothing when the words do not tell and the
// user must be asked. English and Spanish verb stems are compared together whatever the interface
// language, so `spanish` does not change the answer.
std::optional<CloudContextMode> classify_instruction_verb(std::string_view text, bool spanish);

// 0 to 3 for a mode, 255 for none.
std::uint8_t cloud_context_byte(std::optional<CloudContextMode> mode);

// Whether one of the words is a demonstrative ("this", "that", "eso", "estas", ...) pointing at
// something the user already has in front of them.
bool has_demonstrative_word(std::span<const std::string> words);

}  // namespace nuvra
