/*
 * Checks how an e-mail text is put together from a greeting line, a body and an optional closing,
 * and where the cursor lands. Each row feeds one call of compose_email and compares text and
 * cursor together, so a change to the greeting's length shows up in both.
 */
#include "core/text_rules/email_composition.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace nuvra {

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look into the unnamed
// namespace below, so this has to stay outside it.
void PrintTo(const ComposedEmail& email, std::ostream* out) {
  *out << "{\"" << email.text << "\", " << email.body_cursor << "}";
}

namespace {

struct EmailCase {
  const char* name;
  std::string_view body;
  std::optional<std::string_view> recipient;
  std::optional<std::string_view> greeting;
  std::optional<std::string_view> signature;
  std::optional<std::string_view> sign_off;
  // Picks the default greeting and sign-off, Hola and "Saludos," or Hi and "Best,"; given ones
  // that are not blank replace them.
  bool spanish;
  std::string_view text;
  // The offset of the end of the body, before any closing. Rows write it as greeting part plus
  // body: "Hola Ana," and two line feeds make 11, "Nos vemos." adds 10, so the cursor is 21.
  std::size_t body_cursor;
};

TEST(ComposeEmail, BuildsGreetingBodyAndClosing) {
  constexpr auto none = std::nullopt;
  const EmailCase cases[] = {
      {"no settings, English, no recipient", "See you at 5.", none, none, none, none, false,
       "Hi,\n\nSee you at 5.", 5 + 13},
      {"Spanish with a recipient and a signature", "Nos vemos.", "Ana", none, "Luis", none, true,
       "Hola Ana,\n\nNos vemos.\n\nSaludos,\nLuis", 11 + 10},
      {"English defaults with a signature", "Thanks.", none, none, "Luis", none, false,
       "Hi,\n\nThanks.\n\nBest,\nLuis", 5 + 7},
      {"the comma follows a greeting's own comma", "Thanks.", "Ana", "Hello,", none, none, false,
       "Hello, Ana,\n\nThanks.", 13 + 7},
      {"a sign-off without a signature writes no closing", "Thanks.", "Ana", none, none, "Cheers,", false,
       "Hi Ana,\n\nThanks.", 9 + 7},
      {"a blank signature is no signature", "Thanks.", none, none, " \t", "Cheers,", false, "Hi,\n\nThanks.",
       12},
      {"a sign-off is written as typed", "Thanks.", none, none, "Luis", "Cheers", false,
       "Hi,\n\nThanks.\n\nCheers\nLuis", 12},
      {"every piece is trimmed; blank ones are not given", "  Thanks. \n", "  Ana ", "\u3000Hello ",
       " Luis\n", "  ", false, "Hello Ana,\n\nThanks.\n\nBest,\nLuis", 12 + 7},
      {"a blank recipient and greeting fall back", "Gracias.", " ", "", "Luis", " Un abrazo ", true,
       "Hola,\n\nGracias.\n\nUn abrazo\nLuis", 7 + 8},
      {"an empty body", "", none, none, none, none, false, "Hi,\n\n", 5},
      {"an empty body with a closing", " ", "Ana", none, "Luis", none, false, "Hi Ana,\n\n\n\nBest,\nLuis",
       9},
      // Characters beyond the basic multilingual plane are two UTF-16 code units each; accented
      // letters are one, though two bytes in UTF-8.
      {"the cursor counts UTF-16 code units", "Call me \U0001F600\U0001F44D", "Jos\u00e9", none, "Luis", none,
       false, "Hi Jos\u00e9,\n\nCall me \U0001F600\U0001F44D\n\nBest,\nLuis", 10 + 8 + 4},
  };
  for (const EmailCase& c : cases) {
    EXPECT_EQ(compose_email(c.body, c.recipient, c.greeting, c.signature, c.sign_off, c.spanish),
              (ComposedEmail{std::string(c.text), c.body_cursor}))
        << c.name;
  }
}

}  // namespace
}  // namespace nuvra
