#include "app/program/running_language.h"

#include "core/text/spanish_locale.h"
#include "core/text/utf8.h"

namespace nuvra {

Language decide_running_language(std::optional<std::string_view> override_value, Language setting) {
  if (!override_value || !is_well_formed_utf8(*override_value)) return setting;
  return is_spanish_locale(*override_value) ? Language::Spanish : Language::English;
}

}  // namespace nuvra
