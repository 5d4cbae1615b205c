/*
 * Checks the streaming SHA-256 against known digests, the comparison of a digest with a pinned
 * text, and the hashing of a file on disk. The same digest constants serve all three levels, so a
 * failure in the file cases alone points at the reading. The last case holds a read open through a
 * FIFO to inspect the descriptor while it is in use.
 */
#include "core/crypto/sha256_digest.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <string_view>

#include "core/tests/support/open_descriptors.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::TemporaryFolder;
using test::write_bytes;

// FIPS 180-2 examples; the million 'a' spans several of the file reader's chunks.
constexpr std::string_view empty_sha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
constexpr std::string_view abc_sha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
constexpr std::string_view million_a_sha256 =
    "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";

TEST(Sha256Digest, GivesTheStandardDigestsWhateverThePiecesTheInputComesIn) {
  Sha256Digest empty;
  EXPECT_EQ(empty.finish_hex(), empty_sha256);

  Sha256Digest whole;
  whole.update(std::string_view("abc"));
  EXPECT_EQ(whole.finish_hex(), abc_sha256);

  // An empty piece between two others must leave the digest as it was.
  Sha256Digest pieces;
  for (const std::string_view piece : {"a", "", "bc"}) pieces.update(piece);
  EXPECT_EQ(pieces.finish_hex(), abc_sha256);
}

TEST(Sha256Digest, MatchesAPinOfTheSameTextInEitherCaseOnly) {
  struct Case {
    std::string pin;
    bool matches;
  };
  std::string upper(abc_sha256);
  // Raises only a to f; the decimal digits have no case and stay as they are.
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
  const Case cases[] = {
      {std::string(abc_sha256), true},
      {upper, true},
      {std::string(abc_sha256.substr(0, 63)), false},
      {std::string(abc_sha256) + "0", false},
      {std::string(empty_sha256), false},
      {"TODO_PIN_BEFORE_SHIP", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(sha256_matches_pin(abc_sha256, c.pin), c.matches) << c.pin;
}

TEST(FileMatchesSha256, ReadsTheWholeFileAndReportsWhatCannotBeRead) {
  TemporaryFolder folder;
  write_bytes(folder / "million", std::string(1'000'000, 'a'));
  write_bytes(folder / "empty", std::string_view());

  // Comparing with true fails on an error result as well as on a mismatch.
  EXPECT_EQ(file_matches_sha256(folder / "million", million_a_sha256), true);
  EXPECT_EQ(file_matches_sha256(folder / "million", abc_sha256), false);
  EXPECT_EQ(file_matches_sha256(folder / "empty", empty_sha256), true);

  // The pin is the digest of empty input, so a reader that took a failed read for an empty file
  // would answer true here instead of giving an error.
  for (const auto& unreadable : {folder / "missing", folder.path()}) {
    const auto result = file_matches_sha256(unreadable, empty_sha256);
    ASSERT_FALSE(result.has_value()) << unreadable;
    EXPECT_FALSE(result.error().message().empty());
  }
}

// The file is read while other threads may start programs (the worker, a browser): none of them may
// inherit it.
TEST(FileMatchesSha256, ReadsThroughADescriptorThatProgramsStartedMeanwhileDoNotInherit) {
  TemporaryFolder folder;
  test::ReaderHeldFifo fifo(folder / "model.bin");
  // Hashing runs on its own thread because it cannot finish until the writer below closes the
  // FIFO.
  auto matches =
      std::async(std::launch::async, [&] { return file_matches_sha256(folder / "model.bin", abc_sha256); });
  ASSERT_TRUE(fifo.wait_for_reader());
  fifo.write("abc");

  // The descriptors have to be listed before the writer closes, since end of file lets the reader
  // finish and close its own.
  const auto readers = fifo.reader_descriptors();
  fifo.close_writer();
  EXPECT_EQ(matches.get(), true);
  ASSERT_EQ(readers.size(), 1u);
  EXPECT_TRUE(readers[0].close_on_exec);
}

}  // namespace
}  // namespace nuvra
