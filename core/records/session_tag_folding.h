#pragma once

#include <string>
#include <string_view>

namespace nuvra {

// The form under which two session tags count as one: "Work", " work. " and "works" all fold to
// "work". White space is trimmed, then the characters ! , . ; : ? from both ends, then the text is
// lower-cased (full Unicode) and one final "s" dropped.
std::string fold_session_tag(std::string_view tag);

}  // namespace nuvra
