#pragma once

#include <string>
#include <string_view>

namespace nuvra {

// The subject of a reply drafted from the selection, "Re: " and the reply itself when it is short:
// more than eight words give the first eight, joined by single blanks, followed directly by "…"; eight
// or fewer give the reply trimmed, without its trailing full stops. The same in both languages.
std::string reply_subject(std::string_view reply);

}  // namespace nuvra
