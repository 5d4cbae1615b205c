/*
 * Checks the rules that find a contact named in a text and judge whether an e-mail address or
 * phone number looks usable. Name folding is tested first, since the lookup by name compares
 * folded names and the mention matcher builds on the same idea. The mention tests then cover two
 * ways of finding a name, the part before a comma and the longest prefix, with and without a
 * filter on e-mail or phone. No state passes between the tests.
 */
#include "core/text_rules/contact_mentions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nuvra {
namespace {

// A contact made from a name alone has neither e-mail nor phone, so both filtered matchers refuse
// it.
ContactEntry contact(std::string name, std::optional<std::string> email = std::nullopt,
                     std::optional<std::string> phone = std::nullopt) {
  return {std::move(name), std::move(email), std::move(phone)};
}

// The accented vowels in the second row and Ñ lose their marks, while ã, å, ç, õ, ø and ý keep
// them. Punctuation goes without leaving a blank, so Mary-Jane becomes the single word maryjane.
// The Greek row needs lower-casing that looks at position: a capital sigma ending a word becomes
// ς, not σ.
TEST(FoldName, TrimsLowerCasesFoldsAccentsAndDropsPunctuation) {
  struct Case {
    std::string_view text;
    std::string_view folded;
  };
  const Case cases[] = {
      {"  José  María ", "jose  maria"},  // runs of blanks are kept
      {"ÀÁÂÄ ÈÉÊË ÌÍÎÏ Ñ ÒÓÔÖ ÙÚÛÜ", "aaaa eeee iiii n oooo uuuu"},
      {"ãåçõøý", "ãåçõøý"},
      {"O'Brien, Mary-Jane!", "obrien maryjane"},
      {"Dr. Who 2", "dr who 2"},
      {"ΟΔΟΣ", "οδος"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fold_name(c.text), c.folded) << c.text;
}

// The query is folded like the stored names, so " JOSÉ " and "jose!" both become jose. Two
// contacts share that name and list order decides. Josefa fails because the whole folded name must
// be equal, not just its start.
TEST(FindContactByName, TakesTheFirstContactWithTheFoldedName) {
  const std::vector<ContactEntry> contacts = {contact("Jose", "first@x.es"), contact("José", "second@x.es")};
  EXPECT_EQ(find_contact_by_name(contacts, " JOSÉ ")->email, "first@x.es");
  EXPECT_EQ(find_contact_by_name(contacts, "jose!")->email, "first@x.es");
  EXPECT_FALSE(find_contact_by_name(contacts, "Josefa"));
}

TEST(MatchContactMention, FindsTheNamedContactAndTheMessage) {
  struct Case {
    const char* name;
    std::vector<ContactEntry> contacts;
    std::string text;
    std::optional<std::string> contact;  // the matched contact's e-mail, which tells them apart
    std::string message;
  };
  // "Ana María hola" fits both contacts and the longer name has to win. "Ana, María te llama" goes
  // the other way: the part before the comma is exactly Ana, and that form is tried before the
  // prefix form could reach Ana María.
  const std::vector<ContactEntry> ana_and_ana_maria = {contact("Ana", "ana"),
                                                       contact("Ana María", "ana maria")};
  const Case cases[] = {
      {"the longer name wins", ana_and_ana_maria, "Ana María hola", "ana maria", "hola"},
      {"the comma form takes the part before the comma", ana_and_ana_maria, "Ana, María te llama", "ana",
       "María te llama"},
      {"a folded accent matches a plain name", {contact("Jose", "jose")}, "José, ya voy", "jose", "ya voy"},
      {"a plain name matches an accented contact",
       {contact("José", "jose")},
       "jose ya voy",
       "jose",
       "ya voy"},
      {"a letter after the name is no match", {contact("Ana", "ana")}, "Anabel hola", std::nullopt, ""},
      {"the name alone is no match", {contact("Ana", "ana")}, "  Ana  ", std::nullopt, ""},
      {"a name and a comma matches with an empty message", {contact("Ana", "ana")}, "Ana,", "ana", ""},
      {"leading punctuation and blanks leave the message",
       {contact("Ana", "ana")},
       "Ana:   hola",
       "ana",
       "hola"},
      {"the text is trimmed first", {contact("Ana", "ana")}, "  Ana hola  ", "ana", "hola"},
      {"same folded name: the comma form takes the first",
       {contact("Ana", "first"), contact("ana", "second")},
       "Ana, hola",
       "first",
       "hola"},
      {"same folded name: the prefix form takes the last",
       {contact("Ana", "first"), contact("ana", "second")},
       "Ana hola",
       "second",
       "hola"},
      {"an unknown name before a comma falls back to the prefix form",
       {contact("Ana", "ana")},
       "Ana dile, que ya voy",
       "ana",
       "dile, que ya voy"},
      {"an apostrophe inside the name", {contact("O'Brien", "obrien")}, "O'Brien hola", "obrien", "hola"},
      {"a hyphen inside the name before a comma",
       {contact("Mary-Jane", "mj")},
       "Mary-Jane, hola",
       "mj",
       "hola"},
      {"a hyphen inside the name, found by its prefix", {contact("Mary-Jane", "mj")}, "Mary-Jane,", "mj", ""},
      {"a hyphenated name spoken without its hyphen",
       {contact("Mary-Jane", "mj")},
       "maryjane hola",
       "mj",
       "hola"},
      {"punctuation in the name does not make a prefix longer",
       {contact("Dr. Who", "who")},
       "Dr. Who? sí",
       "who",
       "sí"},
      {"a capital sigma ending the name", {contact("ΟΔΟΣ", "odos")}, "ΟΔΟΣ γεια", "odos", "γεια"},
      {"a capital letter that lower-cases to two characters",
       {contact("İsmail", "ismail")},
       "İSMAIL hola",
       "ismail",
       "hola"},
      {"no contacts", {}, "Ana hola", std::nullopt, ""},
      {"an empty folded name never matches", {contact("!!", "bang")}, "!! hola", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto mention = match_contact_mention(c.contacts, c.text);
    if (!c.contact) {
      EXPECT_FALSE(mention);
      continue;
    }
    // A fatal check, because the lines below dereference the optional. It leaves the whole test,
    // so the rows after a missing match do not run.
    ASSERT_TRUE(mention);
    EXPECT_EQ(mention->contact.email, c.contact);
    EXPECT_EQ(mention->message, c.message);
  }
}

TEST(MatchContactMention, TheFilteredVariantsSkipContactsWithoutAnAddressOrNumber) {
  const std::vector<ContactEntry> contacts = {contact("Ana", std::nullopt, "600 000 000"),
                                              contact("Ana Lopez", "ana@lopez.es", std::nullopt)};

  const auto with_email = match_contact_mention_with_email(contacts, "Ana Lopez hola");
  ASSERT_TRUE(with_email);
  EXPECT_EQ(with_email->contact, contacts[1]);
  EXPECT_EQ(with_email->message, "hola");
  // Ana is in the text but has no e-mail, and Ana Lopez has one but is not in the text, so neither
  // form finds a contact.
  EXPECT_FALSE(match_contact_mention_with_email(contacts, "Ana hola"));
  EXPECT_FALSE(match_contact_mention_with_email(contacts, "Ana, hola"));

  // The filter works during the search, not on its result: Ana Lopez has no number and drops out,
  // the shorter Ana matches instead, and Lopez stays in the message.
  const auto with_phone = match_contact_mention_with_phone(contacts, "Ana Lopez hola");
  ASSERT_TRUE(with_phone);
  EXPECT_EQ(with_phone->contact, contacts[0]);
  EXPECT_EQ(with_phone->message, "Lopez hola");

  const auto any = match_contact_mention(contacts, "Ana Lopez hola");
  ASSERT_TRUE(any);
  EXPECT_EQ(any->contact, contacts[1]);
}

// The comma form looks at the first contact with the name only; when the filter refuses it, the
// prefix form still finds a later one that passes.
TEST(MatchContactMention, ACommaFormRefusedByTheFilterFallsBackToThePrefixForm) {
  const std::vector<ContactEntry> contacts = {contact("Ana"), contact("Ana", "ana@x.es")};
  const auto mention = match_contact_mention_with_email(contacts, "Ana, hola");
  ASSERT_TRUE(mention);
  EXPECT_EQ(mention->contact, contacts[1]);
  EXPECT_EQ(mention->message, "hola");

  // The name is measured in characters of the text, so its hyphen does not cut it short.
  const std::vector<ContactEntry> hyphenated = {contact("MaryJane"), contact("Mary-Jane", "mj@x.es")};
  // Both names fold to the eight letters maryjane, but the text spells the name with nine
  // characters. Cutting the text after eight would leave "e, hola" as the message.
  const auto hyphen = match_contact_mention_with_email(hyphenated, "Mary-Jane, hola");
  ASSERT_TRUE(hyphen);
  EXPECT_EQ(hyphen->contact, hyphenated[1]);
  EXPECT_EQ(hyphen->message, "hola");
}

// Blanks around the address are ignored, those inside it are refused, the no-break space included.
// The control characters refused reach beyond ASCII, to U+0085.
TEST(IsPlausibleEmail, NeedsOneAtSignADottedDomainAndNoBlanksOrControls) {
  struct Case {
    // A std::string, so that the row with a NUL can state its length of 16. Without the length the
    // text would end at "ana@exa" and fail merely for want of a dot.
    std::string text;
    bool plausible;
  };
  const Case cases[] = {
      {"ana@example.com", true},
      {"  ana.lopez+tag@mail.example.es \n", true},
      {"josé@correo.es", true},
      {"ana @example.com", false},
      {"ana@exa\u00A0mple.com", false},
      {"@example.com", false},
      {"ana@", false},
      {"ana@localhost", false},
      {"ana@.example.com", false},
      {"ana@example.com.", false},
      {"ana.example.com", false},
      {"ana@b@example.com", false},  // a second at sign
      {"ana@exa\tmple.com", false},
      {std::string("ana@exa\0mple.com", 16), false},
      {"ana@example.com\r\nBcc: x@y.z", false},
      {"ana@exa\u0085mple.com", false},
      {"ana@exa\x7Fmple.com", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_plausible_email(c.text), c.plausible) << c.text;
}

// Letters and signs between the digits are passed over: "tel 600 abc 000 x00" holds 3 + 3 + 2 = 8
// digits and just passes, while "1234567" is one short.
TEST(IsPlausiblePhone, CountsEightToFifteenAsciiDigits) {
  struct Case {
    std::string_view text;
    bool plausible;
  };
  const Case cases[] = {
      {"1234567", false},          {"12345678", true},           {"123456789012345", true},
      {"1234567890123456", false}, {"+34 (600) 00-00-00", true}, {"tel 600 abc 000 x00", true},
      {"six hundred", false},      {"٠١٢٣٤٥٦٧٨", false},  // only ASCII digits count
  };
  for (const Case& c : cases) EXPECT_EQ(is_plausible_phone(c.text), c.plausible) << c.text;
}

}  // namespace
}  // namespace nuvra
