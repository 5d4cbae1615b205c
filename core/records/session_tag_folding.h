#pragma once

#include <string>
#include <string_view>

namespace nuvra {

// The written form a session tag is stored in when no earlier session gives it one: white space
// (Unicode White_Space) trimmed from both ends, then the characters ! , . ; : ? (ASCII) from both
// ends; white space the second step uncovers stays. "  Work!! " gives "Work", "..." the empty text.
// A slice of `tag`.
std::string_view clean_session_tag(std::string_view tag);

// The form under which two session tags count as one: "Work", " work. " and "works" all fold to
// "work". The cleaned form (clean_session_tag), lower-cased (full Unicode), with one final "s"
// dropped.
std::string fold_session_tag(std::string_view tag);

}  // namespace nuvra
