#pragma once

#include <optional>
#include <string_view>

#include "core/records/settings.h"
#include "core/text_rules/email_composition.h"

namespace nuvra {

// An e-mail card's body from the user's e-mail settings: their greeting and sign-off when not blank,
// and as signature the e-mail signature when not blank, else the display name when not empty; the
// language's defaults stand in for what is missing, and without a signature there is no closing.
ComposedEmail compose_email_with_settings(const Settings& settings, std::string_view message,
                                          std::optional<std::string_view> recipient_name, bool spanish);

}  // namespace nuvra
