#include "app/local_worker/local_transform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>

#include "app/tests/local_worker/fake_worker.h"
#include "core/dictation/pipeline_stage.h"
#include "core/local_model/transform_prompts.h"
#include "core/local_model/worker_protocol.h"
#include "core/runtime/report_fingerprint.h"

namespace nuvra {
namespace {

using test::answer_line;
using test::FakeProcessLauncher;

class LocalTransformTest : public test::FakeWorkerTest {
 protected:
  [[nodiscard]] WorkerAnswer transform(TransformKind kind, std::string_view text) {
    return run_local_transform(
        kind, text, TransformServices{slot, clock, Language::Spanish, model_path(), folder / "pending"});
  }
  std::vector<nlohmann::json> reports() const {
    std::vector<nlohmann::json> found;
    if (!std::filesystem::exists(folder / "pending")) return found;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "pending"))
      found.push_back(nlohmann::json::parse(test::read_bytes(entry.path())));
    return found;
  }
};

TEST_F(LocalTransformTest, RunsInItsPipelineStageAndMarksTheWorkerUsed) {
  std::string stage_seen;
  launcher.set_script([&](std::string_view line) {
    stage_seen = std::string(pipeline_stage_name(current_pipeline_stage())) + " " + current_pipeline_detail();
    EXPECT_EQ(test::request_purpose(line), "transform");
    const auto messages = build_transform_messages(TransformKind::TranslateEn, "hola", true);
    EXPECT_EQ(test::request_last_content(line), messages.back().content);
    return FakeProcessLauncher::Reply{answer_line("hello")};
  });
  clock.advance_ms(5'000);
  EXPECT_EQ(transform(TransformKind::TranslateEn, "hola"), "hello");
  EXPECT_EQ(stage_seen, "running_transform transform:TranslateEn");
  EXPECT_EQ(current_pipeline_stage(), PipelineStage::Idle);
  EXPECT_EQ(slot.last_transform_ms(), 5'000u);
  EXPECT_TRUE(reports().empty());
}

TEST_F(LocalTransformTest, StoresAWorkerExitReportWhenTheWorkerDiedDuringTheTransform) {
  struct Case {
    std::function<void()> die;
    std::int32_t exit_code;
  };
  const Case cases[] = {
      {[&] { launcher.set_script([](std::string_view) { return FakeProcessLauncher::Exit{3}; }); }, 3},
      {[&] { launcher.kill_child(launcher.launches().size() - 1, SIGKILL); }, 128 + SIGKILL},
  };
  for (const auto& [die, exit_code] : cases) {
    SCOPED_TRACE(exit_code);
    std::filesystem::remove_all(folder / "pending");
    ASSERT_EQ(transform(TransformKind::EmailReply, "text"), "ok");
    die();
    clock.advance_ms(1'000);
    const auto answer = transform(TransformKind::EmailReply, "text");
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(slot.last_transform_ms(), clock.monotonic_ms());

    const auto stored = reports();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["kind"], "worker_exit");
    EXPECT_EQ(stored[0]["feature"], "transform:EmailReply");
    EXPECT_EQ(stored[0]["language"], "spanish");
    EXPECT_EQ(stored[0]["model"], "model.gguf");
    EXPECT_EQ(stored[0]["worker_exit_code"], exit_code);
    EXPECT_EQ(stored[0]["worker_signal"], nullptr);
    EXPECT_EQ(stored[0]["fingerprint"], report_fingerprint("worker_exit:transform:EmailReply", {}));
    launcher.set_script([](std::string_view) { return FakeProcessLauncher::Reply{answer_line("ok")}; });
    EXPECT_EQ(transform(TransformKind::EmailReply, "text"), "ok") << "a new worker serves the next one";
  }
}

TEST_F(LocalTransformTest, AnErrorAnswerOrNoWorkerStoresNoReport) {
  launcher.set_script(
      [](std::string_view) { return FakeProcessLauncher::Reply{"{\"text\":\"\",\"error\":\"bad\"}\n"}; });
  clock.advance_ms(7);
  EXPECT_FALSE(transform(TransformKind::Bullets, "text").has_value());
  EXPECT_EQ(slot.last_transform_ms(), 7u);

  ASSERT_TRUE(slot.try_stop([](std::uint64_t) { return true; }));
  launcher.fail_launches("no");
  clock.advance_ms(7);
  const auto answer = transform(TransformKind::Bullets, "text");
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().kind, WorkerFailure::Kind::Unavailable);
  EXPECT_EQ(slot.last_transform_ms(), 7u) << "nothing was sent";
  EXPECT_TRUE(reports().empty());
}

TEST_F(LocalTransformTest, RefusesASelectionTooLongForTheWorkerWithoutSendingIt) {
  const std::string selection(worker_request_line_max_bytes, 'y');
  const auto answer = transform(TransformKind::Shorten, selection);
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().kind, WorkerFailure::Kind::Failed);
  EXPECT_EQ(answer.error().message.find("yyy"), std::string::npos);
  EXPECT_TRUE(launcher.received_lines().empty());
  EXPECT_TRUE(reports().empty());
  EXPECT_EQ(transform(TransformKind::Shorten, "short"), "ok") << "the worker serves the next one";
}

}  // namespace
}  // namespace nuvra
