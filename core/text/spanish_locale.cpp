/*
 * Recognises Spanish by the primary language subtag; without a separator, find_first_of gives npos
 * and substr keeps the whole text.
 */
#include "core/text/spanish_locale.h"

namespace nuvra {

bool is_spanish_locale(std::string_view text) {
  const std::string_view primary = text.substr(0, text.find_first_of("-_"));
  if (primary.size() != 2) return false;
  return (primary[0] == 'e' || primary[0] == 'E') && (primary[1] == 's' || primary[1] == 'S');
}

}  // namespace nuvra
