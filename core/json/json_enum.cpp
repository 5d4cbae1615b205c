/*
 * Joins an enumeration's names, each quoted as a JSON string, into comma-separated text such as
 * "daily", "weekly".
 */
#include "core/json/json_enum.h"

#include "core/json/json_path.h"

namespace nuvra {

std::string json_enum_choices(std::span<const std::string_view> names) {
  std::string choices;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) choices += ", ";
    choices += quote_json_text(names[i]);
  }
  return choices;
}

}  // namespace nuvra
