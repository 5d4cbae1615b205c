#include "core/runtime/report_redaction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/text/utf8.h"

namespace nuvra {
namespace {

TEST(ReportRedaction, ReplacesKeysPathsAddressesAndLinksWordByWord) {
  const struct {
    std::string_view text;
    std::string_view redacted;
  } cases[] = {
      // Bearer tokens: any case, punctuation around the word, and only the next word goes.
      {"Authorization: Bearer abc.def rest", "Authorization: Bearer <key> rest"},
      {"BEARER token", "BEARER <key>"},
      {"(bearer): token next", "(bearer): <key> next"},
      {"bearer", "bearer"},
      {"xbearer token", "xbearer token"},
      // A replaced word still announces a token: the path is redacted, and so is the word after it.
      {"https://bearer/ token", "<url> token"},
      {"sk-bearer12345 token", "<key> token"},
      // Key prefixes need 8 key characters after them at some occurrence.
      {"key=sk-abcdefgh", "<key>"},
      {"sk-abc_-1234", "<key>"},
      {"sk-abcdefg", "sk-abcdefg"},
      {"sk-abcdefg.sk-12345678", "<key>"},
      {"AIzaSyA1234567890", "<key>"},
      {"AIza1234567", "AIza1234567"},
      {"sk-abcdefg@x.y", "<email>"},
      // User paths.
      {"/home/", "<path>"},
      {"/home", "/home"},
      {"/home/ann/notes.txt", "<path>"},
      {"/Users/ann", "<path>"},
      {"/Users", "/Users"},
      {"/usr/lib/x.so", "/usr/lib/x.so"},
      {"open C:\\Users\\ann\\Documents\\a.docx failed", "open <path> failed"},
      {"c:/users/ann", "<path>"},
      {"D:\\Data\\x", "D:\\Data\\x"},
      // Addresses and links.
      {"mail ann@example.com now", "mail <email> now"},
      {"a.b@c", "<email>"},
      {"user@host", "user@host"},
      {"see https://example.com/x and http://a", "see <url> and <url>"},
      {"HTTPS://example", "HTTPS://example"},
      // White space collapses to single spaces.
      {"  one\ttwo\n\nthree  ", "one two three"},
      {" \t\r\n ", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(redact_for_report(c.text, ""), c.redacted) << c.text;
  }
}

TEST(ReportRedaction, RedactsTheHomeFolderAndWhatLiesBelowIt) {
  EXPECT_EQ(redact_for_report("read /srv/ann/key.pem and /srv/ann", "/srv/ann"), "read <path> and <path>");
  EXPECT_EQ(redact_for_report("/srv/anna/x", "/srv/ann/"), "/srv/anna/x")
      << "a longer name is another folder";
  EXPECT_EQ(redact_for_report("/srv/x", "/"), "/srv/x") << "the root folder is no user's home";

  const char* saved = std::getenv("HOME");
  const std::string previous = saved ? saved : "";
  setenv("HOME", "/opt/someone", 1);
  EXPECT_EQ(redact_for_report("at /opt/someone/.config/x"), "at <path>");
  if (saved)
    setenv("HOME", previous.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST(ReportRedaction, CutsAtTwoHundredBytesOnAWholeCharacter) {
  const std::string ascii(300, 'a');
  EXPECT_EQ(redact_for_report(ascii, ""), ascii.substr(0, 200));

  // "é" is two bytes: 199 ASCII bytes and then "é" would end at byte 201.
  const std::string accented = std::string(199, 'b') + "\xC3\xA9" + "cc";
  const std::string cut = redact_for_report(accented, "");
  EXPECT_EQ(cut, std::string(199, 'b'));
  EXPECT_TRUE(is_well_formed_utf8(cut));

  // Words stop being taken once 200 bytes are reached.
  std::string words;
  for (int i = 0; i < 60; ++i) words += "word ";
  const std::string short_cut = redact_for_report(words, "");
  EXPECT_EQ(short_cut.size(), 200u);
  EXPECT_EQ(short_cut.substr(0, 10), "word word ");
}

}  // namespace
}  // namespace nuvra
