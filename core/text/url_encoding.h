#pragma once

#include <string>
#include <string_view>

namespace nuvra {

// A text made into one component of a web address: a query value ("q=…"), a path segment, a mailto
// field. The unreserved characters of RFC 3986 (letters, digits, '-', '.', '_', '~') stay, every other
// byte of the text (the space and each byte of a non-ASCII character included) becomes %XX with
// upper-case hex digits: "café & co" becomes "caf%C3%A9%20%26%20co". So a '&', '=', '#', '?', '/' or
// '%' in the text can neither end its component nor start another.
std::string percent_encode_url_component(std::string_view text);

// A text made into one URL path segment, by the same rule: a '/', '?', '#', ':' or '%' in the text can
// neither add a segment nor end the path.
std::string percent_encode_path_segment(std::string_view text);

}  // namespace nuvra
