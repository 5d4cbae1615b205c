/*
 * Checks the identifier that marks an installation, and the clock conversion declared beside it.
 * The identifier is made on first use, stored in a file in the diagnostics folder and read back on
 * later calls. An unusable file is replaced, and a folder that cannot be made still yields an
 * identifier.
 */
#include "app/diagnostics/install_id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::read_bytes;
using test::TemporaryFolder;
using test::write_bytes;

// Accepts exactly 16 lowercase hexadecimal digits; uppercase letters fail.
bool is_identifier(const std::string& text) {
  return text.size() == 16 &&
         std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

TEST(WindowsFileTime, CountsHundredNanosecondsSince1601) {
  struct Case {
    timespec realtime;
    std::uint64_t expected;
  };
  // One tick is 100 nanoseconds, so a second adds 10,000,000 and 999 nanoseconds add 9, the rest
  // being cut off. Times before 1601 clamp to 0 and do not wrap around in the unsigned result.
  const Case cases[] = {
      {{0, 0}, 116'444'736'000'000'000u},
      {{1, 999}, 116'444'736'010'000'009u},
      {{1'700'000'000, 123'456'700}, 133'444'736'001'234'567u},
      {{-11'644'473'600, 0}, 0u},  // 1601-01-01 itself
      {{-11'644'473'601, 0}, 0u},  // before it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windows_file_time(c.realtime), c.expected) << c.realtime.tv_sec;
  }
}

TEST(InstallId, IsMadeOnFirstUseAndReadBackAfterwards) {
  TemporaryFolder data;
  const auto folder = data / "diagnostics";

  const std::string first = install_id(folder);

  EXPECT_TRUE(is_identifier(first)) << first;
  EXPECT_EQ(read_bytes(folder / "install_id"), first);  // no line break
  EXPECT_EQ(install_id(folder), first);
}

TEST(InstallId, ReadsAStoredIdentifierTrimmedOrReplacesABlankOne) {
  struct Case {
    const char* stored;
    const char* expected;  // null: a new identifier that replaces the file
  };
  // The last literal is split because a hexadecimal escape takes in as many hex digits as follow,
  // so \xfe would swallow the identifier.
  const Case cases[] = {
      {"0123456789abcdef\n", "0123456789abcdef"},
      {"  0123456789abcdef\r\n", "0123456789abcdef"},
      {"", nullptr},
      {" \n\t", nullptr},
      {"\xff\xfe"
       "0123456789abcdef",
       nullptr},
  };
  for (const Case& c : cases) {
    TemporaryFolder data;
    write_bytes(data / "diagnostics" / "install_id", c.stored);

    const std::string identifier = install_id(data / "diagnostics");

    if (c.expected != nullptr) {
      EXPECT_EQ(identifier, c.expected);
      // Trimming applies to the answer only; the stored bytes are not rewritten.
      EXPECT_EQ(read_bytes(data / "diagnostics" / "install_id"), c.stored);
    } else {
      EXPECT_TRUE(is_identifier(identifier)) << identifier;
      EXPECT_EQ(read_bytes(data / "diagnostics" / "install_id"), identifier);
    }
  }
}

TEST(InstallId, AnswersANewIdentifierWhenTheFolderCannotBeMade) {
  TemporaryFolder data;
  write_bytes(data / "diagnostics", "a file where the folder belongs");

  const std::string identifier = install_id(data / "diagnostics");

  EXPECT_TRUE(is_identifier(identifier)) << identifier;
  EXPECT_EQ(read_bytes(data / "diagnostics"), "a file where the folder belongs");
}

}  // namespace
}  // namespace nuvra
