/*
 * Pins down how contacts are erased, added, updated and stored. The editing tests build a
 * ContactStore in memory, call one function and compare the whole store, so an unwanted change to
 * a neighbouring contact fails too. The JSON tests cover the text form by itself, while the
 * fixture and the round-trip test take a store through its file and the shared round-trip helper.
 */
#include "core/records/contact_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/stores/store_status.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/stores/store_round_trip.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::TemporaryFolder;
using test::write_bytes;

TEST(EraseContactEntry, RemovesEveryContactWithTheNameInAsciiCase) {
  ContactStore store{{{"Ana Lopez", "a@b.es", std::nullopt},
                      {"José", std::nullopt, "600000000"},
                      {"ana lopez", std::nullopt, std::nullopt}}};
  EXPECT_TRUE(erase_contact_entry(store, "ANA LOPEZ"));
  EXPECT_EQ(store, (ContactStore{{{"José", std::nullopt, "600000000"}}}));
  // J, O and S match in either letter case, but É and é are compared as they stand, so the contact
  // stays.
  EXPECT_FALSE(erase_contact_entry(store, "JOSÉ")) << "É and é differ outside ASCII";
  // The name is not trimmed before the comparison: one trailing blank makes it a different name.
  EXPECT_FALSE(erase_contact_entry(store, "José "));
  EXPECT_EQ(store.entries.size(), 1u);
}

TEST(AddContactRecord, FillsInTheSentFieldsOfTheContactWithTheName) {
  const std::optional<std::string> none;
  ContactStore store{{{"Ana López", "ana@x.es", std::nullopt}}};

  // This matches because only ASCII letters change case; ó is lowercase on both sides. The absent
  // e-mail address leaves the stored one alone.
  add_contact_record(store, "ANA LóPEZ", none, "+34 600-11-22-33");
  EXPECT_EQ(store, (ContactStore{{{"Ana López", "ana@x.es", "+34 600-11-22-33"}}}))
      << "name and e-mail address stay; no second contact";
  // An address with no dot after the @ and a phone number of seven digits are both dropped, so
  // they cannot overwrite the good values already stored.
  add_contact_record(store, "ana lópez", "no-dot@example", "1234567");
  EXPECT_EQ(store, (ContactStore{{{"Ana López", "ana@x.es", "+34 600-11-22-33"}}}))
      << "implausible values count as not sent";

  // Both calls append a contact although one value of each is dropped. Sixteen digits are too many
  // and eight are enough, and the accepted address keeps the blanks around it.
  add_contact_record(store, "Bo", " bo@y.com ", "1234567890123456");
  add_contact_record(store, "Cy", "cy@", "12345678");
  EXPECT_EQ(store, (ContactStore{{{"Ana López", "ana@x.es", "+34 600-11-22-33"},
                                  {"Bo", " bo@y.com ", std::nullopt},
                                  {"Cy", std::nullopt, "12345678"}}}));
}

TEST(UpdateContactRecord, RenamesInPlaceOrMergesAndSetsBothFields) {
  struct Case {
    const char* name;
    std::string old_name;
    std::string new_name;
    std::optional<std::string> email;
    std::optional<std::string> phone;
    bool found;
    ContactStore after;
  };
  const ContactStore before{{{"Ana", "ana@x.es", "600112233"}, {"Bo", "bo@y.com", "700112233"}}};
  // Unlike add_contact_record, an update replaces both fields: an absent or implausible value
  // clears the old one, as "bad" does to 600112233. In the merge, Bo keeps its own spelling but
  // loses 700112233, because no phone number was sent.
  const Case cases[] = {
      {"only a new name clears both fields", "ana", "Anita", std::nullopt, std::nullopt, true,
       ContactStore{{{"Anita", std::nullopt, std::nullopt}, {"Bo", "bo@y.com", "700112233"}}}},
      {"a change of letter case only is in place", "Ana", "ANA", "new@x.es", "bad", true,
       ContactStore{{{"ANA", "new@x.es", std::nullopt}, {"Bo", "bo@y.com", "700112233"}}}},
      {"another contact's name takes the fields and the renamed one goes", "Ana", "bo", "a@b.co",
       std::nullopt, true, ContactStore{{{"Bo", "a@b.co", std::nullopt}}}},
      {"an unknown name changes nothing", "Cy", "Ana", std::nullopt, std::nullopt, false, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContactStore store = before;
    EXPECT_EQ(update_contact_record(store, c.old_name, c.new_name, c.email, c.phone), c.found);
    EXPECT_EQ(store, c.after);
  }
}

TEST(ContactStoreJson, WritesAbsentValuesAsNull) {
  const ContactStore store{{{"Ana", std::nullopt, std::nullopt}, {"Bo", "not an address", "+34 600"}}};
  const std::string text = serialize_contact_store(store).value();
  EXPECT_EQ(text, R"({
  "entries": [
    {
      "name": "Ana",
      "email": null,
      "phone": null
    },
    {
      "name": "Bo",
      "email": "not an address",
      "phone": "+34 600"
    }
  ]
})");
  // Plausibility is judged when a contact is added or updated, not on reading, so "+34 600" with
  // its five digits survives.
  EXPECT_EQ(deserialize_contact_store(text).value(), store) << "implausible values are kept";
}

TEST(ContactStoreJson, ReadsAbsentAndNullAsNoneAndRequiresTheName) {
  EXPECT_EQ(
      deserialize_contact_store(R"({"entries": [{"name": "Ana"}, {"name": "Bo", "email": null}]})").value(),
      (ContactStore{{{"Ana", std::nullopt, std::nullopt}, {"Bo", std::nullopt, std::nullopt}}}));
  EXPECT_FALSE(deserialize_contact_store(R"({"entries": [{"email": "a@b.es"}]})"));
  EXPECT_FALSE(deserialize_contact_store(R"({"entries": [{"name": null}]})"));
  // A JSON number is not converted to text; one value of the wrong type refuses the whole
  // document.
  EXPECT_FALSE(deserialize_contact_store(R"({"entries": [{"name": "Ana", "phone": 600}]})"));
  EXPECT_FALSE(deserialize_contact_store("{}"));
}

class ContactStoreFile : public test::StoreFileTest {
 protected:
  ContactStoreFile() : StoreFileTest("contacts", "contacts.json") {}
};

TEST_F(ContactStoreFile, SavedStoreOpensBackAndAnUnparsableOneOpensEmpty) {
  const ContactStore store{{{"Ana", "ana@example.com", std::nullopt}}};
  ASSERT_TRUE(save_contacts_store(store, path));
  EXPECT_EQ(open_contacts_store(path), store);

  // This is well-formed JSON, but the contact lacks its required name, so the whole file counts as
  // unparsable.
  write_bytes(path, R"({"entries": [{"email": "a@b.es"}]})");
  EXPECT_EQ(open_contacts_store(path), ContactStore{});
}

TEST(ContactsStoreRoundTrip, KeepsEveryField) {
  test::expect_store_round_trip(
      contacts_store,
      ContactStore{
          .entries = {ContactEntry{.name = "Ana", .email = "ana@example.com", .phone = "+34 600 000 000"}}});
}

}  // namespace
}  // namespace nuvra
