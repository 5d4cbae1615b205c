#pragma once

#include <string_view>

namespace nuvra {

// Whether a locale text such as "es", "es-MX" or "es_419" names Spanish: its part before the first
// hyphen or underscore is exactly the two letters e and s, in either case. Applied to
// NUVRA_LANGUAGE_OVERRIDE when that variable is set.
bool is_spanish_locale(std::string_view text);

}  // namespace nuvra
