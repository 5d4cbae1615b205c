/*
 * Checks the process-wide record of what the dictation pipeline is doing: its current stage, a
 * detail text and a short trail of breadcrumbs. Entering a stage replaces stage and detail, adds a
 * breadcrumb and returns a guard that puts the earlier pair back when it is released. Since this
 * state outlives each case, the cases compare with values read at the start or overwrite the whole
 * trail.
 */
#include "core/dictation/pipeline_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvra {
namespace {

TEST(PipelineStage, NamesTheReportVocabulary) {
  EXPECT_EQ(pipeline_stage_name(PipelineStage::Idle), "idle");
  EXPECT_EQ(pipeline_stage_name(PipelineStage::Transcribing), "transcribing");
  EXPECT_EQ(pipeline_stage_name(PipelineStage::Cleaning), "cleaning");
  EXPECT_EQ(pipeline_stage_name(PipelineStage::RunningTransform), "running_transform");
  EXPECT_EQ(pipeline_stage_name(PipelineStage::ComposingEmail), "composing_email");
  EXPECT_EQ(pipeline_stage_name(PipelineStage::SendingEmail), "sending_email");
  EXPECT_EQ(pipeline_stage_name(PipelineStage::StagingCard), "staging_card");
  // A number beyond the named stages falls back to idle.
  EXPECT_EQ(pipeline_stage_name(static_cast<PipelineStage>(7)), "idle");
}

TEST(PipelineStage, EnteringAndReleasingRestoresStageAndDetailAndLeavesOneBreadcrumb) {
  const PipelineStage stage_before = current_pipeline_stage();
  const std::string detail_before = current_pipeline_detail();
  const std::size_t crumbs_before = breadcrumbs_snapshot().size();
  {
    // The guard needs a name: an unnamed temporary would be destroyed, and the stage restored, at
    // the end of this statement.
    const PipelineStageGuard outer = enter_pipeline_stage(PipelineStage::RunningTransform, "bullets");
    EXPECT_EQ(current_pipeline_stage(), PipelineStage::RunningTransform);
    EXPECT_EQ(current_pipeline_detail(), "bullets");
    EXPECT_EQ(breadcrumbs_snapshot().back(), "bullets:running_transform");
    {
      const PipelineStageGuard inner = enter_pipeline_stage(PipelineStage::Cleaning, "inner");
      EXPECT_EQ(current_pipeline_detail(), "inner");
    }
    EXPECT_EQ(current_pipeline_stage(), PipelineStage::RunningTransform) << "nested entries unwind in order";
    EXPECT_EQ(current_pipeline_detail(), "bullets");
  }
  EXPECT_EQ(current_pipeline_stage(), stage_before);
  EXPECT_EQ(current_pipeline_detail(), detail_before);
  const std::vector<std::string> crumbs = breadcrumbs_snapshot();
  // Two entries add two breadcrumbs until the trail is full: starting from 5 gives 7, starting
  // from 19 gives 20.
  EXPECT_EQ(crumbs.size(), std::min(crumbs_before + 2, max_breadcrumbs)) << "restoring adds no breadcrumb";
}

TEST(PipelineStage, RestoringByHandHappensOnceEvenWhenTheGuardIsMoved) {
  PipelineStageGuard outer = enter_pipeline_stage(PipelineStage::Transcribing, "outer");
  PipelineStageGuard inner = enter_pipeline_stage(PipelineStage::Cleaning, "inner");
  // The duty to restore moves along with the guard, so restoring through the new one brings back
  // what "inner" had replaced.
  PipelineStageGuard moved = std::move(inner);
  restore_pipeline_stage(moved);
  EXPECT_EQ(current_pipeline_detail(), "outer");
  const PipelineStageGuard later = enter_pipeline_stage(PipelineStage::StagingCard, "later");
  restore_pipeline_stage(moved);  // already restored: must not put "outer" back over "later"
  EXPECT_EQ(current_pipeline_detail(), "later");
}

TEST(PipelineStage, KeepsTheLastTwentyBreadcrumbsOldestFirst) {
  // One push more than the trail holds drops "crumb 1" and also whatever earlier cases left
  // behind, so no clearing is needed first.
  for (int i = 1; i <= 21; ++i) push_breadcrumb("crumb " + std::to_string(i));
  const std::vector<std::string> crumbs = breadcrumbs_snapshot();
  ASSERT_EQ(crumbs.size(), 20u);
  EXPECT_EQ(crumbs.front(), "crumb 2");
  EXPECT_EQ(crumbs.back(), "crumb 21");
}

}  // namespace
}  // namespace nuvra
