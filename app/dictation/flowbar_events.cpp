/*
 * Sends the bar's events to its window, in two groups. States go through the emitter, which
 * numbers them under its mutex so that a delayed reset can recognise its own state as the latest.
 * The other events are serialized and sent straight to the caller's sink, without that mutex or
 * number, so showing a status or a card does not cancel a pending return to idle.
 */
#include "app/dictation/flowbar_events.h"

namespace nuvra {

void FlowbarStateEmitter::attach_sink(EventSink& sink) {
  std::lock_guard lock(mutex_);
  sink_ = &sink;
}

std::uint64_t FlowbarStateEmitter::emit_flowbar_state(BarState state) {
  std::lock_guard lock(mutex_);
  send_locked(state);
  // Read while the mutex is still held, so the answer is this state's own number and not that of
  // one sent just after it.
  return sequence_.load();
}

bool FlowbarStateEmitter::emit_idle_if_unchanged(std::uint64_t sequence) {
  std::lock_guard lock(mutex_);
  // If "done" answered 7 and a new recording raised the number to 8, a reset holding 7 stops here
  // and the recording stays on the bar.
  if (sequence_.load() != sequence) return false;
  send_locked(BarState::Idle);
  return true;
}

// Takes no lock, so the number may already count a state whose emit is still under way.
std::uint64_t FlowbarStateEmitter::sequence() const { return sequence_.load(); }

// The caller must hold mutex_, which is not recursive and so is not taken again here.
void FlowbarStateEmitter::send_locked(BarState state) {
  ++sequence_;
  if (sink_ != nullptr) sink_->emit(bar_window_label, flowbar_state_event, flowbar_state_json({state}));
}

// Sleeps without holding the emitter's mutex, so other states can be sent during the wait. The
// emitter and the clock must outlive it.
void delayed_idle_reset(FlowbarStateEmitter& emitter, Clock& clock, std::uint64_t sequence) {
  clock.sleep_ms(flowbar_idle_reset_delay_ms);
  emitter.emit_idle_if_unchanged(sequence);
}

void emit_flowbar_status(EventSink& sink, FlowbarStatus status) {
  sink.emit(bar_window_label, flowbar_status_event, flowbar_status_json(status));
}

// Goes out under the same event name as the full status; only the payload differs.
void emit_flowbar_status_basic(EventSink& sink, FlowbarStatusBasic status) {
  sink.emit(bar_window_label, flowbar_status_event, flowbar_status_basic_json(status));
}

void emit_flowbar_summary(EventSink& sink, FlowbarSummary summary) {
  sink.emit(bar_window_label, flowbar_summary_event, flowbar_summary_json(summary));
}

void emit_flowbar_email_confirm(EventSink& sink, const FlowbarEmailConfirm& card) {
  sink.emit(bar_window_label, flowbar_email_confirm_event, flowbar_email_confirm_json(card));
}

void emit_flowbar_whatsapp_confirm(EventSink& sink, const FlowbarWhatsappConfirm& card) {
  sink.emit(bar_window_label, flowbar_whatsapp_confirm_event, flowbar_whatsapp_confirm_json(card));
}

void emit_flowbar_reminder_confirm(EventSink& sink, const FlowbarReminderConfirm& card) {
  sink.emit(bar_window_label, flowbar_reminder_confirm_event, flowbar_reminder_confirm_json(card));
}

void emit_flowbar_dictionary_confirm(EventSink& sink, const FlowbarDictionaryConfirm& card) {
  sink.emit(bar_window_label, flowbar_dictionary_confirm_event, flowbar_dictionary_confirm_json(card));
}

void emit_flowbar_snippet_confirm(EventSink& sink, const FlowbarSnippetConfirm& card) {
  sink.emit(bar_window_label, flowbar_snippet_confirm_event, flowbar_snippet_confirm_json(card));
}

void emit_flowbar_document_preview(EventSink& sink, const FlowbarDocumentPreview& preview) {
  sink.emit(bar_window_label, flowbar_document_preview_event, flowbar_document_preview_json(preview));
}

void emit_flowbar_recording_preview(EventSink& sink, const RecordingPreview& preview) {
  sink.emit(bar_window_label, flowbar_recording_preview_event, serialize_recording_preview(preview));
}

}  // namespace nuvra
