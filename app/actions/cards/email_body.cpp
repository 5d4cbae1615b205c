/*
 * Turns the user's e-mail settings into the optional parts that compose_email takes, a blank
 * setting becoming nullopt.
 */
#include "app/actions/cards/email_body.h"

#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

// The result is a view, not a copy, so the string behind `text` must outlive its use; below,
// `settings` lives through the whole compose_email call.
std::optional<std::string_view> unless_blank(std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

}  // namespace

ComposedEmail compose_email_with_settings(const Settings& settings, std::string_view message,
                                          std::optional<std::string_view> recipient_name, bool spanish) {
  std::optional<std::string_view> signature = unless_blank(settings.email_signature);
  if (!signature && !settings.display_name.empty()) signature = settings.display_name;
  return compose_email(message, recipient_name, unless_blank(settings.email_greeting), signature,
                       unless_blank(settings.email_sign_off), spanish);
}

}  // namespace nuvra
