#include "core/records/contact_store.h"

#include <gtest/gtest.h>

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
  EXPECT_FALSE(erase_contact_entry(store, "JOSÉ")) << "É and é differ outside ASCII";
  EXPECT_FALSE(erase_contact_entry(store, "José "));
  EXPECT_EQ(store.entries.size(), 1u);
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
  EXPECT_EQ(deserialize_contact_store(text).value(), store) << "implausible values are kept";
}

TEST(ContactStoreJson, ReadsAbsentAndNullAsNoneAndRequiresTheName) {
  EXPECT_EQ(
      deserialize_contact_store(R"({"entries": [{"name": "Ana"}, {"name": "Bo", "email": null}]})").value(),
      (ContactStore{{{"Ana", std::nullopt, std::nullopt}, {"Bo", std::nullopt, std::nullopt}}}));
  EXPECT_FALSE(deserialize_contact_store(R"({"entries": [{"email": "a@b.es"}]})"));
  EXPECT_FALSE(deserialize_contact_store(R"({"entries": [{"name": null}]})"));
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
