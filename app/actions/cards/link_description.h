#pragma once

#include <string>
#include <string_view>

namespace nuvra {

// A draft link carries the user's recipients, numbers, subjects and messages: log lines name it by
// its scheme and length only.

// "mailto: link (1234 bytes)".
std::string link_log_description(std::string_view link);

// `text` with every occurrence of `link` replaced by its log description.
std::string with_link_described(std::string text, std::string_view link);

}  // namespace nuvra
