#include "app/dictation/flowbar_events.h"

namespace nuvra {

void FlowbarStateEmitter::attach_sink(EventSink& sink) {
  std::lock_guard lock(mutex_);
  sink_ = &sink;
}

std::uint64_t FlowbarStateEmitter::emit_flowbar_state(BarState state) {
  std::lock_guard lock(mutex_);
  send_locked(state);
  return sequence_.load();
}

bool FlowbarStateEmitter::emit_idle_if_unchanged(std::uint64_t sequence) {
  std::lock_guard lock(mutex_);
  if (sequence_.load() != sequence) return false;
  send_locked(BarState::Idle);
  return true;
}

std::uint64_t FlowbarStateEmitter::sequence() const { return sequence_.load(); }

void FlowbarStateEmitter::send_locked(BarState state) {
  ++sequence_;
  if (sink_ != nullptr) sink_->emit(bar_window_label, flowbar_state_event, flowbar_state_json({state}));
}

void delayed_idle_reset(FlowbarStateEmitter& emitter, Clock& clock, std::uint64_t sequence) {
  clock.sleep_ms(flowbar_idle_reset_delay_ms);
  emitter.emit_idle_if_unchanged(sequence);
}

void emit_flowbar_status(EventSink& sink, FlowbarStatus status) {
  sink.emit(bar_window_label, flowbar_status_event, flowbar_status_json(status));
}

void emit_flowbar_status_basic(EventSink& sink, FlowbarStatusBasic status) {
  sink.emit(bar_window_label, flowbar_status_event, flowbar_status_basic_json(status));
}

void emit_flowbar_summary(EventSink& sink, FlowbarSummary summary) {
  sink.emit(bar_window_label, flowbar_summary_event, flowbar_summary_json(summary));
}

}  // namespace nuvra
