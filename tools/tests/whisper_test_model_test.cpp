/*
 * Checks generated whisper models by transcribing silence and noise with whisper.cpp, and checks
 * the writer by comparing files and folder contents. The decoding tests load models made by the
 * build, start from the shared greedy parameters and read the resulting segments. The writing
 * tests work in `folder_`, which is created anew for each test and removed after it, and use
 * entries_under to show that no stray files remain.
 */
#include "tools/whisper_test_model.h"

#include <gtest/gtest.h>
#include <whisper.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/tests/support/temporary_folder.h"
#include "engines/engine_runtime.h"

namespace nuvra {
namespace {

const std::string kTinyWhisper = NUVRA_TEST_MODELS_DIR "/tiny-whisper.bin";

using WhisperPtr = std::unique_ptr<whisper_context, decltype(&whisper_free)>;

using test::read_bytes;

// A test model loaded on the processor; null when it cannot be.
WhisperPtr load_test_model(const std::string& path) {
  auto context_parameters = whisper_context_default_params();
  // Keeps the run on the processor, so the tests need no graphics card.
  context_parameters.use_gpu = false;
  return WhisperPtr(whisper_init_from_file_with_params(path.c_str(), context_parameters), whisper_free);
}

// The library's defaults for a greedy decode in English on two threads, without progress output.
whisper_full_params english_greedy_parameters() {
  auto parameters = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
  parameters.n_threads = 2;
  // The parameters keep only this pointer; a string literal lives long enough for any later
  // whisper_full call.
  parameters.language = "en";
  parameters.print_progress = false;
  return parameters;
}

// Lists files and folders at every depth. As a set, the result compares equal whatever order the
// file system returns them in.
std::set<std::filesystem::path> entries_under(const std::filesystem::path& folder) {
  std::set<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    entries.insert(entry.path());
  return entries;
}

class WhisperTestModel : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    whisper_log_set([](ggml_log_level, const char*, void*) {}, nullptr);
  }

  void SetUp() override {
    start_engines("[test] ");
    // The random number keeps test processes that run at the same time out of each other's
    // folders.
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("whisper-test-model-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_);
  }

  void TearDown() override {
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed cleanup cannot fail the test.
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path folder_;
};

TEST_F(WhisperTestModel, TranscribesASecondOfSilence) {
  const WhisperPtr context = load_test_model(kTinyWhisper);
  ASSERT_NE(context, nullptr);

  // Random weights decode noise until max_tokens: keep the run short and free of fallback retries.
  auto parameters = english_greedy_parameters();
  parameters.no_timestamps = true;
  parameters.single_segment = true;
  parameters.max_tokens = 16;
  // With no step to raise the temperature by, a decode judged poor is not tried again.
  parameters.temperature_inc = 0.0f;
  parameters.no_context = true;
  parameters.print_realtime = false;
  parameters.print_special = false;
  parameters.print_timestamps = false;
  // WHISPER_SAMPLE_RATE is the number of samples per second, so this many zeros last one second.
  const std::vector<float> silence(WHISPER_SAMPLE_RATE, 0.0f);
  ASSERT_EQ(whisper_full(context.get(), parameters, silence.data(), static_cast<int>(silence.size())), 0);
  EXPECT_GE(whisper_full_n_segments(context.get()), 1);
}

TEST_F(WhisperTestModel, TheQuietModelEndsEveryDecodeAfterItsFirstTimestamp) {
  const WhisperPtr context = load_test_model(NUVRA_TEST_MODELS_DIR "/tiny-whisper-quiet.bin");
  ASSERT_NE(context, nullptr);

  // No token limit and the temperature fallback on: the plain model would fill the context.
  auto parameters = english_greedy_parameters();
  const std::vector<float> silence(3 * WHISPER_SAMPLE_RATE, 0.0f);
  ASSERT_EQ(whisper_full(context.get(), parameters, silence.data(), static_cast<int>(silence.size())), 0);
  int tokens = 0;
  for (int i = 0; i < whisper_full_n_segments(context.get()); ++i)
    tokens += whisper_full_n_tokens(context.get(), i);
  // The sum runs over all segments, so a decode that failed to stop would show up in any of them.
  // A result without segments counts as 0 and passes.
  EXPECT_LE(tokens, 2);
}

TEST_F(WhisperTestModel, TheHelloModelHearsItsWordOnceInAnyAudioAndStops) {
  const WhisperPtr context = load_test_model(NUVRA_TEST_MODELS_DIR "/tiny-whisper-hello.bin");
  ASSERT_NE(context, nullptr);

  // The library's defaults: no token limit, timestamps, the temperature fallback.
  auto parameters = english_greedy_parameters();
  for (const int seconds : {1, 3, 12}) {
    std::vector<float> noise(static_cast<std::size_t>(seconds) * WHISPER_SAMPLE_RATE);
    // The fixed seed makes the noise the same on every run; it starts over for each length, so a
    // longer clip begins with the shorter one's samples.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> amplitude(-0.3f, 0.3f);
    for (float& sample : noise) sample = amplitude(random);
    ASSERT_EQ(whisper_full(context.get(), parameters, noise.data(), static_cast<int>(noise.size())), 0);
    std::string heard;
    for (int i = 0; i < whisper_full_n_segments(context.get()); ++i)
      heard += whisper_full_get_segment_text(context.get(), i);
    // The comparison is exact, leading space included: a word heard twice would give " hello
    // hello". One context serves all three lengths, so text left over from an earlier run would
    // fail here too.
    EXPECT_EQ(heard, " hello") << seconds << " s";
  }
}

TEST_F(WhisperTestModel, SameOptionsGiveTheSameBytesAndAnotherSeedOthers) {
  const auto first = folder_ / "first.bin";
  const auto second = folder_ / "second.bin";
  const auto reseeded = folder_ / "reseeded.bin";
  // Puts a file in the way, so that the second write has to replace it completely to match the
  // first.
  std::ofstream(second) << "an older model";

  const std::pair<std::filesystem::path, WhisperTestModelOptions> writes[] = {
      {first, {}}, {second, {}}, {reseeded, {.seed = 7}}};
  for (const auto& [path, options] : writes) {
    const auto written = write_whisper_test_model(path, options);
    ASSERT_TRUE(written) << written.error();
  }

  const std::string bytes = read_bytes(first);
  // Guards against two equal but nearly empty files. The tiny shape's token embedding alone takes
  // 51864 * 32 values of 2 bytes, about 3.3 MB.
  EXPECT_GT(bytes.size(), 1'000'000u);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print megabytes of binary data on a
  // mismatch.
  EXPECT_TRUE(bytes == read_bytes(second));
  // The build generates its model with the tool's defaults, which must be the library's.
  EXPECT_TRUE(bytes == read_bytes(kTinyWhisper));
  const std::string other = read_bytes(reseeded);
  // The seed changes the weights' values only, not the layout, so the size must stay the same.
  EXPECT_EQ(other.size(), bytes.size());
  EXPECT_FALSE(other == bytes);
  // Exactly the three targets may exist; a temporary file left by any of the writes would be an
  // extra entry.
  EXPECT_EQ(entries_under(folder_), (std::set{first, reseeded, second}));
}

TEST_F(WhisperTestModel, AFailedWriteNamesTheFileAndLeavesNothingBehind) {
  std::ofstream(folder_ / "plain-file") << "not a folder";
  std::filesystem::create_directory(folder_ / "a-folder");
  struct Case {
    const char* what;
    std::filesystem::path target;
  };
  const Case cases[] = {
      {"parent is a file: the temporary file cannot be created", folder_ / "plain-file" / "model.bin"},
      {"target is a folder: the finished file cannot take its place", folder_ / "a-folder"},
  };
  // Taken after the two obstacles are in place, so they belong to the expected state and must
  // survive both failed writes.
  const auto before = entries_under(folder_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto written = write_whisper_test_model(c.target, {});
    ASSERT_FALSE(written);
    // A substring search, so a message that names a temporary file also passes if that name
    // contains the target's full path.
    EXPECT_NE(written.error().find(c.target.string()), std::string::npos) << written.error();
    EXPECT_EQ(entries_under(folder_), before);
  }
}

}  // namespace
}  // namespace nuvra
