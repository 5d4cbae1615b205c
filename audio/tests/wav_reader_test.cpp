/*
 * Checks the WAV reader against the project's own writer and its refusal of other content. A file
 * is written, finished and reopened, then read in blocks that add to one list until a read answers
 * 0.
 */
#include "audio/wav_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/wav_writer.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

TEST(WavFileReader, ReadsBackWhatTheRecordingWriterWroteInBlocks) {
  test::TemporaryFolder folder;
  const auto path = folder / "recording-1.wav";
  std::vector<float> written;
  for (int i = 0; i < 10; ++i) written.push_back(static_cast<float>(i) / 8.0f - 0.5f);
  {
    // The scope destroys the writer before the file is opened for reading.
    auto writer = create_wav_file(path, 44'100);
    ASSERT_TRUE(writer) << writer.error();
    writer->write_samples(written);
    ASSERT_TRUE(writer->finish());
  }

  auto reader = WavFileReader::open(path);
  ASSERT_TRUE(reader) << reader.error();
  EXPECT_EQ(reader->sample_rate(), 44'100u);
  std::vector<float> read;
  // Ten samples in blocks of four come as 4, 4 and 2, and the 0 after them marks the end.
  EXPECT_EQ(reader->read_samples(4, read), 4u);
  EXPECT_EQ(reader->read_samples(4, read), 4u);
  EXPECT_EQ(reader->read_samples(4, read), 2u);
  EXPECT_EQ(reader->read_samples(4, read), 0u);
  EXPECT_EQ(read, written);
}

// The header strings are built with explicit lengths, since a plain literal would end at its first
// zero byte.
TEST(WavFileReader, RefusesWhatIsNotAMonoFloatWavFile) {
  test::TemporaryFolder folder;
  // A 16-bit PCM header, a text file, and nothing at all.
  std::string pcm16 =
      std::string("RIFF") + std::string("\x24\0\0\0", 4) + "WAVEfmt " + std::string("\x10\0\0\0", 4) +
      std::string("\x01\0\x01\0\x80\x3e\0\0\0\x7d\0\0\x02\0\x10\0", 16) + "data" + std::string("\0\0\0\0", 4);
  test::write_bytes(folder / "pcm16.wav", pcm16);
  test::write_bytes(folder / "text.wav", "not audio at all");
  for (const char* name : {"pcm16.wav", "text.wav", "missing.wav"}) {
    // Any error will do: the test asks for a refusal, not for a certain text.
    EXPECT_FALSE(WavFileReader::open(folder / name)) << name;
  }
}

}  // namespace
}  // namespace nuvra
