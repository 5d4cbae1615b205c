/*
 * Checks how a data folder is judged to hold encrypted data, from its store files, its folders of
 * stored files and the plain JSON indexes of those folders. The answer is yes, no, or the error
 * that stopped the search. A stored file counts as encrypted unless a readable plain index lists
 * it, so doubt leans towards yes. A yes found in a store file ends the search before a later
 * folder can fail it.
 */
#include "core/storage/store_inventory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/document_file_name.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::TemporaryFolder;
using test::write_bytes;

// The length is needed: built from the literal alone, the string would end at the leading NUL and
// be empty.
const std::string raw_header("\0NVERAW\0", 8);
// The space also ends the escape, which would otherwise take in any hex digits that follow it.
constexpr std::string_view sealed_store = "NVE\x01 sealed store";

TEST(StoreInventory, NamesTheTwelveStoreFilesInTheirFixedOrder) {
  const std::filesystem::path folder = "/data";
  std::vector<std::string> names;
  for (const std::filesystem::path& path : store_file_paths(folder)) {
    // Each path must lie directly in the folder, so comparing bare file names below is enough.
    EXPECT_EQ(path.parent_path(), folder);
    names.push_back(path.filename().string());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"canvas.json", "todos.json", "contacts.json", "snippets.json",
                                             "documents.json", "templates.json", "recordings.json",
                                             "stats.json", "dictionary.json", "cloud_history.json",
                                             "settings.json", "usage_insights.json"}));
}

class EncryptedDataExists : public ::testing::Test {
 protected:
  void write(std::string_view relative, std::string_view bytes) const {
    write_bytes(folder / relative, bytes);
  }
  TemporaryFolder folder;
};

TEST_F(EncryptedDataExists, FindsNothingInAnEmptyOrMissingFolderOrAmongPlainFiles) {
  EXPECT_EQ(encrypted_data_exists(folder / "not-yet"), false);
  EXPECT_EQ(encrypted_data_exists(folder.path()), false);

  // An earlier version's plain stores, a file too short for the magic, stored files that their plain
  // indexes list, and files that are no stored file's.
  write("settings.json", R"({"language":"english"})");
  // Two bytes that begin like a sealed store; a match on this part alone must not count.
  write("canvas.json", "NV");
  write("documents.json", R"({"items":[{"id":12,"file_name":"12.pdf"},{"file_name":"13.PNG"}]})");
  write("documents/12.pdf", "%PDF-1.4");
  write("documents/13.PNG", "png");
  write("documents/readme.txt", "");
  write("documents/a.pdf", "");
  // The name of an unfinished atomic write, which is not a stored file's name although it contains
  // one.
  write("documents/.12.pdf.tmp-42-0", "");
  write("templates.json", R"({"items":[{"file_name":"3.docx"}]})");
  write("templates/3.docx", "PK");
  write("templates/notes.md", "");
  write("recordings.json", R"({"items":[{"file_name":"recording-1700000000.wav"}]})");
  write("recordings/recording-1700000000.wav", "RIFF");
  write("recordings/recording-.wav", "RIFF");
  write("models/ggml-small.bin", std::string("\0NVERAW\0", 8));  // not a folder of stored files
  EXPECT_EQ(encrypted_data_exists(folder.path()), false);
}

TEST_F(EncryptedDataExists, AnyEncryptedStoreFileCounts) {
  // One store at a time: each is sealed, found and removed again, so no answer can come from the
  // file before it.
  for (const std::filesystem::path& path : store_file_paths(folder.path())) {
    SCOPED_TRACE(path.filename());
    write_bytes(path, sealed_store);
    EXPECT_EQ(encrypted_data_exists(folder.path()), true);
    std::filesystem::remove(path);
  }
}

// One folder of stored files and its index, as each case leaves them; the other folders are empty.
struct StoredFilesCase {
  std::string_view name;
  std::vector<std::pair<std::string_view, std::string_view>> files;  // relative path, content
  bool expected;
};

TEST_F(EncryptedDataExists, AStoredFileCountsUnlessAReadablePlainIndexListsIt) {
  const std::string encrypted_pdf = raw_header + "NVE\x01...";
  // Most cases are ways in which an index fails to vouch for a plain file: it is missing, cannot
  // be parsed, has items of the wrong type or lists another name, and the file then counts.
  // Encrypted content outweighs both index and name: such a file counts when it is listed, and
  // even as notes.txt, which would be ignored if it were plain.
  const StoredFilesCase cases[] = {
      {"a plain document and no index", {{"documents/12.pdf", "%PDF"}}, true},
      {"a plain document its index lists",
       {{"documents.json", R"({"items":[{"file_name":"12.pdf"}]})"}, {"documents/12.pdf", "%PDF"}},
       false},
      {"a plain document its index does not list",
       {{"documents.json", R"({"items":[{"file_name":"11.pdf"}]})"}, {"documents/12.pdf", "%PDF"}},
       true},
      {"an index of no items", {{"documents.json", R"({"items":[]})"}, {"documents/12.pdf", "%PDF"}}, true},
      {"items that are no array",
       {{"documents.json", R"({"items":{"file_name":"12.pdf"}})"}, {"documents/12.pdf", "%PDF"}},
       true},
      {"a file name that is no string",
       {{"documents.json", R"({"items":[{"file_name":12}, "12.pdf"]})"}, {"documents/12.pdf", "%PDF"}},
       true},
      {"an index that is no JSON", {{"documents.json", "{\"items\":["}, {"documents/12.pdf", "%PDF"}}, true},
      {"an index that is not UTF-8",
       {{"documents.json", "{\"items\":[{\"file_name\":\"12.pdf\xff\"}]}"}, {"documents/12.pdf", "%PDF"}},
       true},
      {"an encrypted document its index lists",
       {{"documents.json", R"({"items":[{"file_name":"12.pdf"}]})"}, {"documents/12.pdf", encrypted_pdf}},
       true},
      {"an encrypted file under a name of no stored file", {{"documents/notes.txt", encrypted_pdf}}, true},
      {"a plain template and no index", {{"templates/3.DOCX", "PK"}}, true},
      {"a plain template its index lists",
       {{"templates.json", R"({"items":[{"file_name":"3.DOCX"}]})"}, {"templates/3.DOCX", "PK"}},
       false},
      {"a recording and no index", {{"recordings/recording-1700000000.wav", "RIFF"}}, true},
      {"a recording its index lists",
       {{"recordings.json", R"({"items":[{"file_name":"recording-1700000000.wav"}]})"},
        {"recordings/recording-1700000000.wav", "RIFF"}},
       false},
  };
  for (const StoredFilesCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, in place of the fixture's, so that no file carries over to the
    // next one.
    TemporaryFolder data;
    for (const auto& [relative, bytes] : c.files) write_bytes(data / relative, bytes);
    EXPECT_EQ(encrypted_data_exists(data.path()), c.expected);
  }
}

// Asks about one folder directly. The documents folder is never created here, so a yes can only
// come from the state of the index.
TEST_F(EncryptedDataExists, AnIndexThatCannotBeTrustedAnswersYesWithoutLooking) {
  const auto documents = [&] {
    // Captures by reference and looks at the disk on each call, so it serves for every state of
    // the index below.
    return list_encrypted_raw_files(folder / "documents", folder / "documents.json", is_document_file_name);
  };
  write("documents.json/inside", "");  // a folder where the index should be
  EXPECT_EQ(documents(), true);
  std::filesystem::remove_all(folder / "documents.json");
  write("documents.json", "\xff\xfe{}");
  EXPECT_EQ(documents(), true);
  write("documents.json", "");
  EXPECT_EQ(documents(), true);
  // A valid object without items is still a readable index, so the answer falls to the folder,
  // which does not exist and holds nothing.
  write("documents.json", "{}");
  EXPECT_EQ(documents(), false);
}

TEST_F(EncryptedDataExists, AFailureToLookIsTheAnswer) {
  const struct {
    std::string_view name;
    std::function<void(const std::filesystem::path&)> prepare;
    std::errc error;
  } cases[] = {
      {"a store file that cannot be read",
       [](const std::filesystem::path& data) { write_bytes(data / "todos.json" / "inside", ""); },
       std::errc::is_a_directory},
      {"a file where a folder of stored files should be",
       [](const std::filesystem::path& data) { write_bytes(data / "templates", "not a folder"); },
       std::errc::not_a_directory},
      {"an entry that cannot be read",
       [](const std::filesystem::path& data) { write_bytes(data / "recordings" / "old" / "inside", ""); },
       std::errc::is_a_directory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder data;
    c.prepare(data.path());
    const auto found = encrypted_data_exists(data.path());
    // Tests that there is no value at all; an answer of false would be a value and fail here.
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error(), c.error);
  }
}

TEST_F(EncryptedDataExists, AnEarlierYesEndsTheSearchBeforeALaterFailure) {
  // The last of the twelve store files, yet it must be looked at before templates, which would
  // give an error.
  write("usage_insights.json", sealed_store);
  write("templates", "not a folder");
  EXPECT_EQ(encrypted_data_exists(folder.path()), true);
}

}  // namespace
}  // namespace nuvra
