/*
 * Tests adding, updating, removing and snapshotting contacts through a store handle, comparing
 * what is in memory with what is read back from disk. A handle must be filled before changes take
 * hold, and each change that finds its contact is saved at once.
 */
#include "app/records/contact_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/records/record_handle_test.h"
#include "core/stores/store_status.h"

namespace nuvra {
namespace {

const std::optional<std::string> no_contact_field;

class ContactRecordsTest : public test::RecordHandleTest<ContactStore> {
 protected:
  ContactRecordsTest() : RecordHandleTest(contacts_store) {}
};

TEST_F(ContactRecordsTest, AnUnfilledStoreHasNoContactsAndChangesNothing) {
  add_contact(handle, "Ana", "ana@x.es", no_contact_field);
  EXPECT_FALSE(remove_contact(handle, "Ana"));
  EXPECT_FALSE(update_contact_entry(handle, "Ana", "Ana", no_contact_field, no_contact_field));
  EXPECT_EQ(snapshot_contacts(handle), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ContactRecordsTest, ChangesAreSavedAtOnceAndOnlyWhenFound) {
  handle.fill(ContactStore{});
  // A filled store without contacts gives an empty list, which differs from the nullopt of an
  // unfilled one.
  EXPECT_EQ(snapshot_contacts(handle), std::vector<ContactEntry>{});

  add_contact(handle, "Ana", "ana@x.es", "not a phone");
  // "ANA" matches "Ana" without regard to ASCII case, so the two adds end as one entry: the first
  // spelling and the e-mail stay, and only the valid phone number is kept.
  add_contact(handle, "ANA", no_contact_field, "+34 600 11 22 33");
  const ContactStore ana{{{"Ana", "ana@x.es", "+34 600 11 22 33"}}};
  EXPECT_EQ(on_disk(), ana);
  EXPECT_EQ(snapshot_contacts(handle), ana.entries);

  const std::string before = file_bytes();
  EXPECT_FALSE(update_contact_entry(handle, "Bo", "Ana", no_contact_field, no_contact_field));
  EXPECT_FALSE(remove_contact(handle, "Bo"));
  EXPECT_EQ(file_bytes(), before);

  // An update replaces the whole entry, so passing no e-mail and no phone clears both.
  EXPECT_TRUE(update_contact_entry(handle, "ana", "Ana María", no_contact_field, no_contact_field));
  EXPECT_EQ(on_disk(), (ContactStore{{{"Ana María", std::nullopt, std::nullopt}}}));
  EXPECT_FALSE(remove_contact(handle, "ANA MARÍA")) << "Í and í differ outside ASCII";
  EXPECT_TRUE(remove_contact(handle, "ANA MARía"));
  EXPECT_EQ(on_disk(), ContactStore{});
}

TEST_F(ContactRecordsTest, AFailedSaveKeepsTheContactInMemory) {
  handle.fill(ContactStore{});
  // The lock makes the save fail, but the contact added in memory is not rolled back.
  lock_store("contacts");
  add_contact(handle, "Ana", no_contact_field, no_contact_field);
  EXPECT_EQ(snapshot_contacts(handle), (std::vector<ContactEntry>{{"Ana", std::nullopt, std::nullopt}}));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace nuvra
