#pragma once

#include <string>
#include <string_view>

namespace nuvra {

// A text made into one URL path segment: the unreserved characters of RFC 3986 (letters, digits,
// '-', '.', '_', '~') stay, every other byte becomes %XX with upper-case hex digits, so that a '/',
// '?', '#', ':' or '%' in the text can neither add a segment nor end the path.
std::string percent_encode_path_segment(std::string_view text);

}  // namespace nuvra
