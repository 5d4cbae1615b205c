#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// What the dictation pipeline is doing, as diagnostic reports name it. Only the local text
// transform enters a stage today; the other values are part of the reports' vocabulary.
enum class PipelineStage : std::uint8_t {
  Idle = 0,
  Transcribing = 1,
  Cleaning = 2,
  RunningTransform = 3,
  ComposingEmail = 4,
  SendingEmail = 5,
  StagingCard = 6,
};

// "idle", "transcribing", "cleaning", "running_transform", "composing_email", "sending_email",
// "staging_card".
std::string_view pipeline_stage_name(PipelineStage stage);

// The stage and detail that were current before an `enter_pipeline_stage`. Releasing the guard
// (leaving its scope, an early return or an exception included) puts them back, so nested entries
// restore in reverse order. Movable, not copyable: exactly one owner restores.
class PipelineStageGuard {
 public:
  PipelineStageGuard(PipelineStage previous_stage, std::string previous_detail);
  PipelineStageGuard(PipelineStageGuard&& other) noexcept;
  PipelineStageGuard& operator=(PipelineStageGuard&&) = delete;
  PipelineStageGuard(const PipelineStageGuard&) = delete;
  PipelineStageGuard& operator=(const PipelineStageGuard&) = delete;
  ~PipelineStageGuard();

  PipelineStage previous_stage() const { return previous_stage_; }
  const std::string& previous_detail() const { return previous_detail_; }

 private:
  friend void restore_pipeline_stage(PipelineStageGuard& guard);

  PipelineStage previous_stage_;
  std::string previous_detail_;
  bool active_ = true;
};

// Process-wide state read by the crash hook from whichever thread fails. The stage is one atomic
// byte; the detail and the breadcrumbs each have a lock of their own, held only for one copy or
// swap and never together.

// Makes `stage` current with `detail`, adds the breadcrumb "{detail}:{stage name}" and answers the
// guard that restores what was current before.
[[nodiscard]] PipelineStageGuard enter_pipeline_stage(PipelineStage stage, std::string_view detail);

// Puts the guard's stage and detail back without adding a breadcrumb. Releasing the guard does
// this; calling it directly restores once and leaves the guard with nothing more to do.
void restore_pipeline_stage(PipelineStageGuard& guard);

PipelineStage current_pipeline_stage();
std::string current_pipeline_detail();

// Keeps the 20 most recent breadcrumbs, oldest first.
inline constexpr std::size_t max_breadcrumbs = 20;
void push_breadcrumb(std::string_view text);
std::vector<std::string> breadcrumbs_snapshot();

}  // namespace nuvra
