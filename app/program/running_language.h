#pragma once

#include <optional>
#include <string_view>

#include "core/records/settings.h"

namespace nuvra {

// The variable a restart sets to force the new instance's interface language.
inline constexpr std::string_view language_override_variable = "NUVRA_LANGUAGE_OVERRIDE";

// The interface language for the life of the process: when the override variable is set (and UTF-8),
// Spanish exactly for a Spanish locale tag ("es", "ES", "es-MX", "es_ES"; anything else, the empty
// value included, is English); otherwise the `language` setting.
Language decide_running_language(std::optional<std::string_view> override_value, Language setting);

}  // namespace nuvra
