#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace nuvra {

// Trimming and splitting at Unicode White_Space (see is_white_space). The results are slices of
// the input: the bytes between and around the white space come back exactly as they were,
// ill-formed ones included, so rules can rebuild texts from them and find their offsets.

std::string_view trim_white_space(std::string_view text);
std::string_view trim_leading_white_space(std::string_view text);
std::string_view trim_trailing_white_space(std::string_view text);

// The byte offset of the first white-space character, or the text's size when there is none: where
// the first piece of a text that does not begin with white space ends.
std::size_t find_white_space(std::string_view text);

// The pieces between runs of white space, in order; empty pieces are dropped, so a text of white
// space only gives none.
std::vector<std::string_view> split_at_white_space(std::string_view text);

}  // namespace nuvra
