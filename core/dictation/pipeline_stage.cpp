/*
 * Holds one process-wide record of the current stage, its detail text and a short trail of recent
 * entries. Entering a stage exchanges the old stage byte and detail for the new ones, adds to the
 * trail and hands the old pair to a guard, whose release writes that pair back. Stage and detail
 * change in two separate steps, so a reader on another thread can briefly pair a new stage with
 * the earlier detail. Nested guards have to be released in reverse order for the outermost stage
 * to come back.
 */
#include "core/dictation/pipeline_stage.h"

#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

namespace nuvra {
namespace {

// Indexed by the enumerator's numeric value, so the order must follow PipelineStage. The size is
// also the bound for a valid byte, here 0 to 6.
constexpr std::array<std::string_view, 7> stage_names = {
    "idle",          "transcribing", "cleaning", "running_transform", "composing_email",
    "sending_email", "staging_card",
};

// Created on first use and never destroyed, so a crash hook running during exit still finds them.
struct PipelineState {
  std::atomic<std::uint8_t> stage{0};
  std::mutex detail_lock;
  std::string detail;  // guarded by detail_lock
  std::mutex breadcrumb_lock;
  std::deque<std::string> breadcrumbs;  // guarded by breadcrumb_lock
};

PipelineState& pipeline_state() {
  static PipelineState* const state = new PipelineState;
  return *state;
}

PipelineStage stage_from_byte(std::uint8_t value) {
  // A value outside the vocabulary reads as idle.
  return value < stage_names.size() ? static_cast<PipelineStage>(value) : PipelineStage::Idle;
}

// The old text leaves through the by-value parameter, so the caller's copy is made before the lock
// is taken and the lock covers no allocation.
std::string swap_detail(std::string detail) {
  PipelineState& state = pipeline_state();
  const std::lock_guard lock(state.detail_lock);
  std::swap(state.detail, detail);
  return detail;
}

}  // namespace

std::string_view pipeline_stage_name(PipelineStage stage) {
  const auto index = static_cast<std::size_t>(stage);
  return index < stage_names.size() ? stage_names[index] : stage_names[0];
}

PipelineStageGuard::PipelineStageGuard(PipelineStage previous_stage, std::string previous_detail)
    : previous_stage_(previous_stage), previous_detail_(std::move(previous_detail)) {}

// Clearing the source's flag makes its destructor do nothing, which leaves the new guard as the
// only one that restores.
PipelineStageGuard::PipelineStageGuard(PipelineStageGuard&& other) noexcept
    : previous_stage_(other.previous_stage_),
      previous_detail_(std::move(other.previous_detail_)),
      active_(std::exchange(other.active_, false)) {}

PipelineStageGuard::~PipelineStageGuard() {
  if (active_) restore_pipeline_stage(*this);
}

PipelineStageGuard enter_pipeline_stage(PipelineStage stage, std::string_view detail) {
  const std::uint8_t previous = pipeline_state().stage.exchange(static_cast<std::uint8_t>(stage));
  std::string previous_detail = swap_detail(std::string(detail));
  // The detail lock is released before the breadcrumb lock is taken: the two never nest.
  std::string breadcrumb(detail);
  breadcrumb += ':';
  breadcrumb += pipeline_stage_name(stage);
  push_breadcrumb(breadcrumb);
  return PipelineStageGuard(stage_from_byte(previous), std::move(previous_detail));
}

void restore_pipeline_stage(PipelineStageGuard& guard) {
  if (!guard.active_) return;
  // Cleared before the writes, so the destructor that follows a direct call does not restore again
  // over a stage entered in between.
  guard.active_ = false;
  pipeline_state().stage.store(static_cast<std::uint8_t>(guard.previous_stage_));
  swap_detail(std::move(guard.previous_detail_));
}

PipelineStage current_pipeline_stage() { return stage_from_byte(pipeline_state().stage.load()); }

std::string current_pipeline_detail() {
  PipelineState& state = pipeline_state();
  const std::lock_guard lock(state.detail_lock);
  return state.detail;
}

void push_breadcrumb(std::string_view text) {
  PipelineState& state = pipeline_state();
  const std::lock_guard lock(state.breadcrumb_lock);
  // Dropping before adding keeps the size within the limit: with 20 held, the 21st pushes out the
  // oldest.
  if (state.breadcrumbs.size() >= max_breadcrumbs) state.breadcrumbs.pop_front();
  state.breadcrumbs.emplace_back(text);
}

std::vector<std::string> breadcrumbs_snapshot() {
  PipelineState& state = pipeline_state();
  const std::lock_guard lock(state.breadcrumb_lock);
  return {state.breadcrumbs.begin(), state.breadcrumbs.end()};
}

}  // namespace nuvra
