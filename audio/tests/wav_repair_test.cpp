/*
 * Checks the completion of a recording whose writer ended before its finish. The inputs join the
 * writer's own header to raw sample bytes; completing such a file cuts off a partial sample and
 * answers the rate and the count, after which the ordinary reader must find every whole sample.
 * Files without audio, in another format, missing or reached through a link are refused with an
 * error kind, and existing bytes must stay as they were.
 */
#include "audio/wav_repair.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audio/wav_reader.h"
#include "audio/wav_writer.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

// Some values, such as 0.1, are not exact in binary, but their bits pass through the file
// unchanged, so equality still holds.
const std::vector<float> recorded = {0.5f, -0.25f, 0.125f, 1.0f, -1.0f, 0.0f, 0.75f, -0.5f, 0.25f, 0.1f};

std::string sample_bytes(const std::vector<float>& samples) {
  std::string bytes;
  for (const float sample : samples) {
    const auto bits = std::bit_cast<std::uint32_t>(sample);
    // Writes the lowest byte first, as WAV stores it, whatever the host's own order: 0.5 is
    // 0x3F000000 and becomes 00 00 00 3F.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(bits >> shift));
  }
  return bytes;
}

// What a writer leaves when the process ends before its finish: the header as it began, the samples.
std::string unfinished(std::uint32_t sample_rate, const std::vector<float>& samples) {
  const Bytes header = wav_file_header(sample_rate);
  return std::string(header.begin(), header.end()) + sample_bytes(samples);
}

std::vector<float> read_back(const std::filesystem::path& path) {
  auto reader = WavFileReader::open(path);
  // A file that cannot be opened reads as an empty list, which never equals `recorded`, so the
  // comparison fails.
  if (!reader) return {};
  std::vector<float> samples;
  // The body is empty because read_samples itself adds to the list; 0 ends the loop.
  while (reader->read_samples(4'096, samples) > 0) {
  }
  return samples;
}

TEST(CompleteUnfinishedWav, CountsEveryWholeSampleTheFileHolds) {
  struct Case {
    std::string name;
    std::string bytes;
    std::uint64_t samples;
  };
  // The second case ends in two stray bytes, half of a 4-byte sample, which must be neither
  // counted nor kept.
  const Case cases[] = {
      {"sizes still empty", unfinished(48'000, recorded), recorded.size()},
      {"a sample cut in the middle", unfinished(48'000, recorded) + std::string("\x01\x02", 2),
       recorded.size()},
  };
  for (const Case& c : cases) {
    test::TemporaryFolder folder;
    const auto path = folder / "recording-1700000000.wav";
    test::write_bytes(path, c.bytes);
    const auto completed = complete_unfinished_wav(path);
    ASSERT_TRUE(completed) << c.name << ": " << completed.error().text;
    EXPECT_EQ(completed->sample_rate, 48'000u) << c.name;
    EXPECT_EQ(completed->samples, c.samples) << c.name;
    // The header plus 4 x 10 = 40 bytes in both cases, which shows that the stray bytes are gone
    // from the disk.
    EXPECT_EQ(std::filesystem::file_size(path), wav_header_bytes + 4 * c.samples) << c.name;
    EXPECT_EQ(read_back(path), recorded) << c.name;
  }
}

TEST(CompleteUnfinishedWav, LeavesAFinishedFileAsItIs) {
  test::TemporaryFolder folder;
  const auto path = folder / "recording-1.wav";
  {
    auto writer = create_wav_file(path, 16'000);
    ASSERT_TRUE(writer) << writer.error();
    writer->write_samples(recorded);
    ASSERT_TRUE(writer->finish());
  }
  const std::string before = test::read_bytes(path);
  const auto completed = complete_unfinished_wav(path);
  ASSERT_TRUE(completed) << completed.error().text;
  EXPECT_EQ(completed->samples, recorded.size());
  // Comparing all bytes would catch a changed size field as well as a changed sample.
  EXPECT_EQ(test::read_bytes(path), before);
}

TEST(CompleteUnfinishedWav, RefusesWhatItCannotCompleteAndChangesNothing) {
  // 64 bytes of audio follow this header, so the refusal has to come from the format and not from
  // a lack of samples.
  const std::string pcm16 = std::string("RIFF") + std::string("\x24\0\0\0", 4) + "WAVEfmt " +
                            std::string("\x10\0\0\0", 4) +
                            std::string("\x01\0\x01\0\x80\x3e\0\0\0\x7d\0\0\x02\0\x10\0", 16) + "data" +
                            std::string("\0\0\0\0", 4) + std::string(64, '\x11');
  struct Case {
    std::string name;
    std::optional<std::string> bytes;  // none: no file
    WavRepairError::Kind kind;
  };
  // An empty file counts as having no audio, not as another program's file, because a recording
  // can end before its header reaches the disk. Two bytes after the header are less than one
  // sample and count as none.
  const Case cases[] = {
      {"the header alone", unfinished(48'000, {}), WavRepairError::Kind::NoAudio},
      {"less than a sample", unfinished(48'000, {}) + "ab", WavRepairError::Kind::NoAudio},
      {"killed before its header was written out", std::string(), WavRepairError::Kind::NoAudio},
      {"another program's WAV file", pcm16, WavRepairError::Kind::NotOurs},
      {"no file", std::nullopt, WavRepairError::Kind::Unreadable},
  };
  for (const Case& c : cases) {
    test::TemporaryFolder folder;
    const auto path = folder / "recording-2.wav";
    if (c.bytes) test::write_bytes(path, *c.bytes);
    const auto completed = complete_unfinished_wav(path);
    ASSERT_FALSE(completed) << c.name;
    EXPECT_EQ(completed.error().kind, c.kind) << c.name << ": " << completed.error().text;
    // The case without a file has nothing to compare.
    if (c.bytes) {
      EXPECT_EQ(test::read_bytes(path), *c.bytes) << c.name;
    }
  }
}

TEST(CompleteUnfinishedWav, NeverFollowsALink) {
  test::TemporaryFolder folder;
  const std::string bytes = unfinished(48'000, recorded);
  test::write_bytes(folder / "elsewhere.wav", bytes);
  // The target holds the same bytes as the first case that completes normally, so only the link
  // can be the reason for the refusal.
  std::filesystem::create_symlink(folder / "elsewhere.wav", folder / "recording-3.wav");
  const auto completed = complete_unfinished_wav(folder / "recording-3.wav");
  ASSERT_FALSE(completed);
  EXPECT_EQ(completed.error().kind, WavRepairError::Kind::Unreadable);
  // Read through the target's own path, to show that the refusal left the linked file as it was.
  EXPECT_EQ(test::read_bytes(folder / "elsewhere.wav"), bytes);
}

}  // namespace
}  // namespace nuvra
