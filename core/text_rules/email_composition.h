#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nuvra {

// A complete e-mail body for the e-mail card: a greeting line, the spoken body and, when there is a
// signature, a sign-off with it.
struct ComposedEmail {
  std::string text;
  // Just after the spoken body, in UTF-16 code units from the start of `text`, as the page's text
  // field counts.
  std::size_t body_cursor = 0;

  friend bool operator==(const ComposedEmail&, const ComposedEmail&) = default;
};

// Builds "{greeting}[ {recipient}],\n\n{body}[\n\n{sign-off}\n{signature}]". Every piece is used
// trimmed of white space; a piece that is absent or blank counts as not given. Without a greeting or
// sign-off the language's default stands in ("Hi"/"Hola", "Best,"/"Saludos,"); without a signature
// there is no closing at all, sign-off included. A given sign-off is written as typed, with no comma
// added. Never fails.
ComposedEmail compose_email(std::string_view body, std::optional<std::string_view> recipient,
                            std::optional<std::string_view> greeting,
                            std::optional<std::string_view> signature,
                            std::optional<std::string_view> sign_off, bool spanish);

}  // namespace nuvra
