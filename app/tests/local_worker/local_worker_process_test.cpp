// The worker client against real processes: the worker program on generated models, and a stand-in
// worker that never answers.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "app/local_worker/local_transform.h"
#include "app/local_worker/transcript_cleanup.h"
#include "app/local_worker/worker_generation.h"
#include "app/local_worker/worker_slot.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_foreground_app.h"
#include "platform/linux/posix_process_launcher.h"
#include "platform/linux/system_clock.h"
#include "tools/testing/test_models.h"

namespace nuvra {
namespace {

const std::filesystem::path worker_folder = std::filesystem::path(NUVRA_LLM_WORKER).parent_path();
const std::filesystem::path stalled_worker_folder = NUVRA_STALLED_WORKER_FOLDER;

// A test machine under full load (sanitizers, every test at once) can be many times slower than a
// user's, so the tests of what an answer leads to give the worker far more than the product's limits:
// only a worker that truly hangs runs into them. The time-out itself has its own test below.
constexpr WorkerTimeLimits patient_limits{
    .request_ms = 300'000, .warm_up_ms = 300'000, .exit_grace_ms = 30'000};

// Greedy decoding of this model answers "Hello the." to every prompt.
std::string hello_model() { return forced_model({"H", "e", "ll", "o", "\u2581the", ".", "<|im_end|>"}); }

// The process id of our running child named like the worker ("nuvra-llm-worke" in /proc).
std::optional<pid_t> running_worker_child() {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream file(entry.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto name_end = stat.rfind(')');
    if (name_end == std::string::npos || stat.find("(nuvra-llm-worke)") == std::string::npos) continue;
    std::istringstream rest(stat.substr(name_end + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent == ::getpid() && state != 'Z') return std::stoi(name);
  }
  return std::nullopt;
}

// The real launcher, counting launches; while `kill_next` is set, the next worker is stopped as its
// request goes out and killed when its answer is awaited, so it dies in the middle of the request.
class ObservedLauncher final : public ProcessLauncher {
 public:
  [[nodiscard]] std::expected<LaunchedProcess, std::string> launch(const ProcessLaunch& launch) override {
    ++launches;
    auto launched = real_.launch(launch);
    if (launched && kill_next.exchange(false))
      launched->process = std::make_unique<DyingChild>(std::move(launched->process));
    return launched;
  }
  [[nodiscard]] std::expected<void, std::string> launch_detached(const DetachedLaunch& launch) override {
    return real_.launch_detached(launch);
  }

  std::atomic<int> launches = 0;
  std::atomic<bool> kill_next = false;

 private:
  class DyingChild final : public ChildProcess {
   public:
    explicit DyingChild(std::unique_ptr<ChildProcess> child) : child_(std::move(child)) {}
    [[nodiscard]] std::expected<std::size_t, PipeError> write_input(std::string_view bytes,
                                                                    std::uint64_t wait_ms) override {
      if (!pid_) {
        pid_ = running_worker_child();
        if (pid_) ::kill(*pid_, SIGSTOP);
      }
      return child_->write_input(bytes, wait_ms);
    }
    [[nodiscard]] std::expected<std::size_t, PipeError> read_output(std::span<char> buffer,
                                                                    std::uint64_t wait_ms) override {
      if (pid_) ::kill(*pid_, SIGKILL);
      return child_->read_output(buffer, wait_ms);
    }
    std::optional<ProcessExit> exit_status(std::uint64_t wait_ms) override {
      return child_->exit_status(wait_ms);
    }
    void terminate() override { child_->terminate(); }

   private:
    std::unique_ptr<ChildProcess> child_;
    std::optional<pid_t> pid_;
  };

  PosixProcessLauncher real_;
};

class LocalWorkerProcessTest : public ::testing::Test {
 protected:
  void use(const std::filesystem::path& program_folder, const std::string& model,
           WorkerTimeLimits limits = patient_limits) {
    plan_ = {{program_folder}, model, data.path()};
    slot_.emplace([this] { return start_local_worker(launcher, plan_); }, clock, generation, limits);
    settings.cleanup_mode = CleanupMode::Local;
    settings.cleanup_level = CleanupLevel::Light;
  }
  std::string clean_up(std::string_view text) {
    return clean_up_transcript(text, CleanupServices{[this] { return settings; }, foreground, false, *slot_});
  }
  [[nodiscard]] WorkerAnswer transform(std::string_view text) {
    return run_local_transform(
        TransformKind::Bullets, text,
        TransformServices{*slot_, clock, Language::English, plan_.model_path, data / "pending"});
  }
  std::string worker_log() const { return test::read_bytes(data / "llm-worker.log"); }
  std::size_t purposes_logged(std::string_view purpose) const {
    const std::string log = worker_log(), needle = " purpose=" + std::string(purpose) + "]";
    std::size_t count = 0;
    for (auto at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++count;
    return count;
  }

  test::TemporaryFolder data;
  SystemClock clock;
  ObservedLauncher launcher;
  WorkerGeneration generation;
  test::FakeForegroundApp foreground;
  Settings settings = default_settings();
  WorkerStartPlan plan_;
  std::optional<WorkerSlot> slot_;
};

TEST_F(LocalWorkerProcessTest, CleansUpADictationAndRunsATransform) {
  use(worker_folder, hello_model());
  EXPECT_EQ(clean_up("hello the"), "Hello the.");
  EXPECT_EQ(transform("hello the"), "Hello the.");
  EXPECT_EQ(launcher.launches, 1);
  EXPECT_EQ(purposes_logged("cleanup"), 1u);
  EXPECT_EQ(purposes_logged("transform"), 1u);
  EXPECT_NE(worker_log().find("[llm-worker] model loaded, ready\n"), std::string::npos);
}

TEST_F(LocalWorkerProcessTest, RepairsLostLayoutMarkersWithFurtherRequests) {
  use(worker_folder, hello_model());
  // The model drops the paragraph marker; each half is then rewritten on its own.
  EXPECT_EQ(clean_up("hello the kovi new paragraph hello the"), "Hello the.\n\nHello the.");
  EXPECT_EQ(purposes_logged("cleanup"), 1u);
  EXPECT_EQ(purposes_logged("layout_repair"), 3u);
}

TEST_F(LocalWorkerProcessTest, KeepsTheDictationWhenTheGateRejectsTheRewrite) {
  use(worker_folder, forced_model({"S", "u", "r", "e", ",", "<|im_end|>"}));  // answers "Sure,"
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(clean_up("hello the kovi new line world"), "hello the\nworld");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("[kovi:win] cleanup gate rejected the edit"),
            std::string::npos);
  EXPECT_EQ(purposes_logged("cleanup"), 1u);
  EXPECT_EQ(slot_->state(), WorkerSlot::State::Running);
}

TEST_F(LocalWorkerProcessTest, AWorkerKilledMidRequestIsReportedAndReplaced) {
  use(worker_folder, hello_model());
  launcher.kill_next = true;
  EXPECT_EQ(clean_up("hello the"), "hello the") << "the dictation keeps its text";
  EXPECT_EQ(slot_->state(), WorkerSlot::State::Idle);

  launcher.kill_next = true;
  const auto answer = transform("hello the");
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().worker_exit, (ProcessExit{std::nullopt, SIGKILL}));
  std::vector<std::filesystem::path> reports;
  for (const auto& entry : std::filesystem::directory_iterator(data / "pending"))
    reports.push_back(entry.path());
  ASSERT_EQ(reports.size(), 1u);
  const auto report = nlohmann::json::parse(test::read_bytes(reports[0]));
  EXPECT_EQ(report["kind"], "worker_exit");
  EXPECT_EQ(report["feature"], "transform:Bullets");
  EXPECT_EQ(report["worker_exit_code"], 128 + SIGKILL);

  EXPECT_EQ(clean_up("hello the"), "Hello the.") << "the next request starts a new worker";
  EXPECT_EQ(launcher.launches, 3);
}

TEST_F(LocalWorkerProcessTest, GivesUpAWorkerThatNeverAnswers) {
  use(stalled_worker_folder, hello_model(), WorkerTimeLimits{.request_ms = 300, .warm_up_ms = 300});
  EXPECT_EQ(clean_up("hello the"), "hello the");
  EXPECT_EQ(slot_->state(), WorkerSlot::State::Idle);
  EXPECT_FALSE(running_worker_child().has_value()) << "the hung worker was ended";
  EXPECT_EQ(transform("hello the").error().message, "local worker gave no answer within 300 ms");
  EXPECT_EQ(launcher.launches, 2);
  EXPECT_FALSE(std::filesystem::exists(data / "pending")) << "a hung worker did not exit by itself";
}

}  // namespace
}  // namespace nuvra
