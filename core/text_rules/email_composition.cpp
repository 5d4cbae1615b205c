#include "core/text_rules/email_composition.h"

#include "core/text/utf8.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

// The piece trimmed, or absent when it is absent or blank.
std::optional<std::string_view> usable(std::optional<std::string_view> piece) {
  if (!piece) return std::nullopt;
  const std::string_view trimmed = trim_white_space(*piece);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

}  // namespace

ComposedEmail compose_email(std::string_view body, std::optional<std::string_view> recipient,
                            std::optional<std::string_view> greeting,
                            std::optional<std::string_view> signature,
                            std::optional<std::string_view> sign_off, bool spanish) {
  ComposedEmail email;
  email.text = usable(greeting).value_or(spanish ? "Hola" : "Hi");
  if (const auto name = usable(recipient)) {
    email.text += ' ';
    email.text += *name;
  }
  // The comma follows whatever the greeting ends with: "Hello," and Ana give "Hello, Ana,".
  email.text += ",\n\n";
  email.text += trim_white_space(body);
  email.body_cursor = utf16_length(email.text);
  if (const auto name = usable(signature)) {
    email.text += "\n\n";
    email.text += usable(sign_off).value_or(spanish ? "Saludos," : "Best,");
    email.text += '\n';
    email.text += *name;
  }
  return email;
}

}  // namespace nuvra
