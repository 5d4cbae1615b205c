/*
 * Runs two program starts one after the other on a single data folder and checks that the second
 * finds what the first saved. Within a run the stores are filled from their files before a command
 * changes them. The notes take the start-up path that also looks for the older scratch pad. The
 * second run has handles of its own, so whatever it reads can only have come through the files.
 */
#include "app/records/personal_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/records/contact_records.h"
#include "app/records/dictionary_records.h"
#include "app/records/note_records.h"
#include "app/records/snippet_records.h"
#include "app/records/task_records.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_clock.h"

namespace nuvra {
namespace {

// A variable at namespace scope, because the handles take a plain function, which cannot capture
// the test's folder. It is set before the first handle is used.
std::filesystem::path personal_records_folder;
std::filesystem::path current_personal_records_folder() { return personal_records_folder; }

// What one run saved, the next run's start-up finds in each store again, and changes land in the
// same folder.
TEST(PersonalRecords, EachStoreOpensWhatAnEarlierRunSavedInTheDataFolder) {
  // Both runs need the same key, since the second has to open what the first sealed.
  test::install_test_data_key();
  const test::TemporaryFolder folder;
  personal_records_folder = folder.path();
  test::FakeClock clock;
  {
    PersonalRecords earlier(current_personal_records_folder);
    earlier.tasks.fill_from_file(open_tasks_store);
    earlier.dictionary.fill_from_file(open_dictionary_store);
    earlier.snippets.fill_from_file(open_snippets_store);
    earlier.contacts.fill_from_file(open_contacts_store);
    open_notes_with_scratchpad_import(earlier.notes, clock);
    ASSERT_TRUE(create_task(earlier.tasks, clock, "call the bank"));
    ASSERT_TRUE(create_note(earlier.notes, clock, "ideas"));
    const std::vector<std::string> mishears{"new ra"};
    upsert_dictionary_entry(earlier.dictionary, "Nuvra", mishears);
    upsert_snippet(earlier.snippets, "my address", "1 Main Street");
    add_contact(earlier.contacts, "Ana", "ana@example.com", std::nullopt);
  }

  PersonalRecords later(current_personal_records_folder);
  // A new handle starts out unfilled, which rules out that the first run's records were simply
  // still in memory.
  EXPECT_FALSE(later.tasks.is_initialized());
  later.tasks.fill_from_file(open_tasks_store);
  later.dictionary.fill_from_file(open_dictionary_store);
  later.snippets.fill_from_file(open_snippets_store);
  later.contacts.fill_from_file(open_contacts_store);
  open_notes_with_scratchpad_import(later.notes, clock);

  // Stops the test before the index below if the list is empty.
  ASSERT_EQ(snapshot_tasks(later.tasks).size(), 1u);
  EXPECT_EQ(snapshot_tasks(later.tasks)[0].text, "call the bank");
  ASSERT_EQ(snapshot_notes(later.notes).size(), 1u);
  EXPECT_EQ(snapshot_notes(later.notes)[0].text, "ideas");
  EXPECT_EQ(snapshot_dictionary(later.dictionary),
            (std::vector<DictionaryEntry>{{"Nuvra", {"new ra"}, DictionarySource::Manual}}));
  EXPECT_EQ(expand_snippets_in_text(later.snippets, "my address"), "1 Main Street");
  EXPECT_EQ(snapshot_contacts(later.contacts),
            (std::optional<std::vector<ContactEntry>>{{{"Ana", "ana@example.com", std::nullopt}}}));
}

}  // namespace
}  // namespace nuvra
