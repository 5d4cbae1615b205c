/*
 * Checks the WAV writer from the outside: samples go in, and a small parser takes the resulting
 * bytes apart again. Some tests write real files, to see their permissions, links and open
 * descriptors. Others hand the writer a MemoryOutput, which stores into a MemoryFile that belongs
 * to the test and can be told to fail at a chosen append or at close. Because the MemoryFile is
 * declared before the writer, it is still there when the writer's destructor closes the output,
 * and the test can look at it afterwards.
 */
#include "audio/wav_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "core/tests/support/open_descriptors.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

// Little-endian: the bytes 80 BB 00 00 give 0x0000BB80, which is 48000. The top byte is widened to
// unsigned before its shift, which makes the whole result unsigned.
std::uint32_t u32_at(const Bytes& bytes, std::size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
         std::uint32_t{bytes[offset + 3]} << 24;
}
std::uint16_t u16_at(const Bytes& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}
std::string tag_at(const Bytes& bytes, std::size_t offset) {
  return {bytes.begin() + offset, bytes.begin() + offset + 4};
}

// Reads a file the way a RIFF reader does: chunk by chunk, trusting the sizes in the header.
struct ParsedWav {
  std::uint16_t format = 0;
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  std::uint16_t bits = 0;
  std::uint32_t fact_frames = 0;
  std::vector<float> samples;
};
std::optional<ParsedWav> parse_wav(const Bytes& bytes) {
  // The length is tested first, since reading the tag at 8 needs 12 bytes.
  if (bytes.size() < 12 || tag_at(bytes, 0) != "RIFF" || tag_at(bytes, 8) != "WAVE") return std::nullopt;
  // The RIFF size leaves out the first 8 bytes of the file. The sum is made in 64 bits, so a size
  // close to 0xFFFFFFFF cannot wrap round and pass.
  if (std::uint64_t{u32_at(bytes, 4)} + 8 > bytes.size()) return std::nullopt;
  ParsedWav wav;
  std::size_t at = 12;
  const std::size_t end = u32_at(bytes, 4) + 8;
  // A header without samples states 50, so the end is 58: "fmt " at 12 (18 bytes) leads to 38,
  // "fact" (4 bytes) to 50, and an empty "data" to 58, where the loop ends. Bytes after the stated
  // RIFF size are not looked at.
  while (at + 8 <= end) {
    const std::string tag = tag_at(bytes, at);
    const std::uint32_t size = u32_at(bytes, at + 4);
    const std::size_t body = at + 8;
    // A chunk that claims more than the RIFF chunk holds makes the whole file invalid, which is
    // how a wrong "data" size would show up.
    if (body + size > end) return std::nullopt;
    if (tag == "fmt ") {
      wav.format = u16_at(bytes, body);
      wav.channels = u16_at(bytes, body + 2);
      wav.sample_rate = u32_at(bytes, body + 4);
      wav.bits = u16_at(bytes, body + 14);
    } else if (tag == "fact") {
      wav.fact_frames = u32_at(bytes, body);
    } else if (tag == "data") {
      // Only whole samples count; one to three bytes left over at the end of the chunk are passed
      // over.
      for (std::size_t i = 0; i + 4 <= size; i += 4)
        wav.samples.push_back(std::bit_cast<float>(u32_at(bytes, body + i)));
    }
    // RIFF chunks start at even offsets, so a body of odd size is followed by one pad byte that
    // its size does not count.
    at = body + size + (size & 1);
  }
  return wav;
}

// An output in memory that fails from a chosen call on, the way a full disk would.
struct MemoryFile {
  Bytes bytes;
  int appends = 0;
  int failing_append = -1;  // index of the first append that fails; -1 never
  bool fail_close = false;
  bool closed = false;
};

class MemoryOutput final : public WavOutput {
 public:
  explicit MemoryOutput(MemoryFile& file) : file_(file) {}
  [[nodiscard]] std::expected<void, std::string> append(ByteView bytes) override {
    // Failed calls are counted too, so a test can tell a writer that stopped calling from one that
    // kept trying.
    const int index = file_.appends++;
    // With failing_append at 2, calls 0 and 1 succeed and every later one fails. A failing call
    // stores nothing.
    if (file_.failing_append >= 0 && index >= file_.failing_append)
      return std::unexpected("No space left on device");
    file_.bytes.insert(file_.bytes.end(), bytes.begin(), bytes.end());
    return {};
  }
  [[nodiscard]] std::expected<void, std::string> overwrite(std::uint64_t offset, ByteView bytes) override {
    // Only bytes that were appended may be replaced. A wrong header offset therefore comes back as
    // an error instead of making the file grow.
    if (offset + bytes.size() > file_.bytes.size()) return std::unexpected("overwrite past the end");
    std::copy(bytes.begin(), bytes.end(), file_.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return {};
  }
  [[nodiscard]] std::expected<void, std::string> close() override {
    // Set before the failure is answered, so that `closed` means that close was called, not that
    // it succeeded.
    file_.closed = true;
    if (file_.fail_close) return std::unexpected("Input/output error");
    return {};
  }

 private:
  // Not owned: the MemoryFile must outlive the writer, whose destructor may still overwrite and
  // close.
  MemoryFile& file_;
};

TEST(WavWriter, WritesAMonoFloatFileThatReadsBack) {
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / "wav_writer_round_trip.wav";
  {
    auto writer = create_wav_file(path, 48'000);
    ASSERT_TRUE(writer) << writer.error();
    writer->write_samples(std::vector<float>{0.5f, -0.25f});
    writer->write_samples(std::vector<float>{1.0f});
    EXPECT_EQ(writer->samples_written(), 3u);
    ASSERT_TRUE(writer->finish());
  }
  std::ifstream in(path, std::ios::binary);
  const Bytes bytes{std::istreambuf_iterator<char>(in), {}};
  // Three samples of 4 bytes follow the 58-byte header, 70 bytes in all.
  EXPECT_EQ(bytes.size(), wav_header_bytes + 12);
  const auto wav = parse_wav(bytes);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->format, 3) << "IEEE float";
  EXPECT_EQ(wav->channels, 1);
  EXPECT_EQ(wav->sample_rate, 48'000u);
  EXPECT_EQ(wav->bits, 32);
  EXPECT_EQ(wav->fact_frames, 3u);
  EXPECT_EQ(wav->samples, (std::vector<float>{0.5f, -0.25f, 1.0f}));
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
      << "a recording of the user's voice is the owner's only";
  // The mode given to open applies only to a file that it creates. Removing the file lets the next
  // run check the permissions of a new one.
  std::filesystem::remove(path);
}

TEST(WavWriter, AFileWithoutSamplesIsAValidEmptyRecording) {
  MemoryFile file;
  {
    WavWriter writer(std::make_unique<MemoryOutput>(file), 44'100);
    // The constructor has already appended the header, so there is something to parse before any
    // sample arrives.
    const auto before_finish = parse_wav(file.bytes);
    ASSERT_TRUE(before_finish) << "readable even if the program ends before finishing";
  }  // released without finish: finished anyway
  EXPECT_TRUE(file.closed);
  const auto wav = parse_wav(file.bytes);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->sample_rate, 44'100u);
  EXPECT_TRUE(wav->samples.empty());
}

TEST(WavWriter, RemembersTheFirstFailureAndReportsItAtFinish) {
  MemoryFile file;
  file.failing_append = 2;  // the header and one block succeed
  file.fail_close = true;
  WavWriter writer(std::make_unique<MemoryOutput>(file), 16'000);
  writer.write_samples(std::vector<float>{0.1f, 0.2f});
  // This is append number 2, the first to fail. The next write returns before it reaches the
  // output, which leaves the count at 3.
  writer.write_samples(std::vector<float>{0.3f});
  writer.write_samples(std::vector<float>{0.4f});
  EXPECT_EQ(file.appends, 3) << "nothing more is written after a failure";
  EXPECT_EQ(writer.samples_written(), 2u);

  const auto finished = writer.finish();
  ASSERT_FALSE(finished);
  EXPECT_EQ(finished.error(), "failed to write WAV samples: No space left on device")
      << "the first, not the close";
  EXPECT_TRUE(file.closed);
  const auto wav = parse_wav(file.bytes);
  ASSERT_TRUE(wav) << "the header still describes what was written";
  // finish still completes the sizes after a failed append: 8 bytes of data and a RIFF size of 58,
  // which matches the 66 bytes stored.
  EXPECT_EQ(wav->samples, (std::vector<float>{0.1f, 0.2f}));
  EXPECT_TRUE(writer.finish()) << "a second finish has nothing left to report";

  MemoryFile no_header;
  // With no header in the output, finish skips the sizes and only closes.
  no_header.failing_append = 0;
  WavWriter headless(std::make_unique<MemoryOutput>(no_header), 16'000);
  headless.write_samples(std::vector<float>{0.1f});
  EXPECT_EQ(headless.finish().error(), "failed to write the WAV header: No space left on device");

  MemoryFile close_only;
  close_only.fail_close = true;
  WavWriter closing(std::make_unique<MemoryOutput>(close_only), 16'000);
  EXPECT_EQ(closing.finish().error(), "failed to close the WAV file: Input/output error");
}

TEST(WavWriter, StopsAtTheSizeLimitWithACorrectHeaderAndOneLogLine) {
  MemoryFile file;
  // The limit of 23 bytes is rounded down to 20.
  WavWriter writer(std::make_unique<MemoryOutput>(file), 16'000, 4 * 5 + 3);  // room for 5 samples
  ::testing::internal::CaptureStderr();
  writer.write_samples(std::vector<float>{1, 2, 3});
  EXPECT_FALSE(writer.size_limit_reached());
  // Three samples take 12 of the 20 bytes, which leaves room for two: 4 and 5 are kept, 6 and 7
  // dropped. The write after this one returns at once and logs nothing.
  writer.write_samples(std::vector<float>{4, 5, 6, 7});
  writer.write_samples(std::vector<float>{8});
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(writer.size_limit_reached());
  EXPECT_EQ(writer.samples_written(), 5u);
  EXPECT_EQ(
      log,
      "[nuvra-audio] recording reached the WAV size limit after 5 samples; later audio is not written to "
      "the file\n");

  ASSERT_TRUE(writer.finish()) << "reaching the limit is no failure";
  const auto wav = parse_wav(file.bytes);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->samples, (std::vector<float>{1, 2, 3, 4, 5}));
  EXPECT_EQ(u32_at(file.bytes, 4), file.bytes.size() - 8);
}

// The size-limit line is written from the audio callback, where nothing may throw; standard error on
// a full disk loses the line and nothing else.
void reach_the_size_limit_without_a_log() {
  // Every write to /dev/full fails as on a full disk. The exit code tells the outcomes apart: 4
  // when the device cannot be opened, 5 when the writer misbehaved, 0 when all went well.
  if (std::freopen("/dev/full", "w", stderr) == nullptr) std::_Exit(4);
  // Without a buffer the log line fails while it is being written, not at some later flush.
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  MemoryFile file;
  WavWriter writer(std::make_unique<MemoryOutput>(file), 16'000, 4 * 2);
  writer.write_samples(std::vector<float>{1, 2, 3});
  std::_Exit(writer.size_limit_reached() && writer.samples_written() == 2 && writer.finish() ? 0 : 5);
}

TEST(WavWriterDeathTest, ALogThatCannotBeWrittenDoesNotStopTheRecording) {
  // The function runs in a child process, so its redirected standard error and its exit do not
  // touch the other tests.
  EXPECT_EXIT(reach_the_size_limit_without_a_log(), ::testing::ExitedWithCode(0), "");
}

TEST(WavWriter, TheDefaultLimitKeepsEveryRiffSizeWithin32Bits) {
  EXPECT_EQ(wav_max_data_bytes % 4, 0u);
  // The limit is 4294967244 bytes. Adding the 50 header bytes that the RIFF size counts gives
  // 4294967294, one below the 32-bit maximum; another 4 bytes would pass it.
  EXPECT_LE(wav_max_data_bytes + wav_header_bytes - 8, 0xFFFF'FFFFu);
  EXPECT_GT(wav_max_data_bytes + 4 + wav_header_bytes - 8, 0xFFFF'FFFFu) << "one more sample would not fit";
}

// A link planted at the recording's name would have the recording empty and overwrite the file it
// leads to; programs started during a recording must not hold the file open either.
TEST(WavWriter, NeverWritesThroughALinkAndKeepsTheFileFromStartedPrograms) {
  test::TemporaryFolder folder;
  const auto victim = folder / "settings.json";
  test::write_bytes(victim, "keep me");
  std::filesystem::create_symlink(victim, folder / "linked.wav");

  const auto linked = create_wav_file(folder / "linked.wav", 16'000);
  ASSERT_FALSE(linked);
  EXPECT_EQ(linked.error(),
            "failed to create " + (folder / "linked.wav").string() + ": Too many levels of symbolic links");
  // The unchanged text shows that the refusal came before anything was emptied.
  EXPECT_EQ(test::read_bytes(victim), "keep me");

  auto writer = create_wav_file(folder / "plain.wav", 16'000);
  ASSERT_TRUE(writer) << writer.error();
  // This has to be asked before finish, which closes the descriptor.
  const auto open = test::descriptors_open_on(folder / "plain.wav");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_TRUE(open[0].close_on_exec);
  EXPECT_TRUE(writer->finish());
}

TEST(WavWriter, ReportsAFileThatCannotBeCreated) {
  // Creating a file does not create its folder, so the system reports the missing folder.
  const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "no-such-folder" / "a.wav";
  const auto writer = create_wav_file(path, 16'000);
  ASSERT_FALSE(writer);
  EXPECT_EQ(writer.error(), "failed to create " + path.string() + ": No such file or directory");
}

}  // namespace
}  // namespace nuvra
