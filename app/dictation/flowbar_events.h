#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/dictation/flowbar_payloads.h"
#include "platform/clock.h"
#include "platform/event_sink.h"

namespace nuvra {

// How long the bar shows "done" before a delayed reset returns it to "idle".
inline constexpr std::uint64_t flowbar_idle_reset_delay_ms = 1'500;

// The bar state event and its sequence number. Every state sent raises the number by one, whether or
// not it reached a window, so a delayed reset can tell whether anything was shown since its own state.
// The start-up routine creates the one instance and attaches the engine's sink to it; states sent
// before that are counted and dropped.
//
// Sending a state, and the reset's compare-and-send, happen under one mutex (taken alone, with the
// sink's emit inside it): a reset that has seen an unchanged number sends its "idle" before any newer
// state can be numbered and sent, so a stale "idle" never lands after a newer "recording".
class FlowbarStateEmitter {
 public:
  void attach_sink(EventSink& sink);

  // Sends "kovi://flowbar/state" to the bar window and answers the new sequence number.
  std::uint64_t emit_flowbar_state(BarState state);
  // Sends "idle" only when the number is still `sequence` (nothing was sent since the state that
  // answered it); answers whether it did.
  bool emit_idle_if_unchanged(std::uint64_t sequence);
  // The number of states sent so far; it only grows.
  std::uint64_t sequence() const;

 private:
  void send_locked(BarState state);

  mutable std::mutex mutex_;
  EventSink* sink_ = nullptr;  // guarded by mutex_
  std::atomic<std::uint64_t> sequence_ = 0;
};

// Thread body started after "done" with the number that state answered: waits 1.5 s, then returns
// the bar to "idle" unless another state has been sent meanwhile.
void delayed_idle_reset(FlowbarStateEmitter& emitter, Clock& clock, std::uint64_t sequence);

// The other bar events go out through the handle the caller holds. They are fire-and-forget: a missing
// bar window drops them silently.
void emit_flowbar_status(EventSink& sink, FlowbarStatus status);
void emit_flowbar_status_basic(EventSink& sink, FlowbarStatusBasic status);
void emit_flowbar_summary(EventSink& sink, FlowbarSummary summary);

// The cards and previews, to the bar window only.
void emit_flowbar_email_confirm(EventSink& sink, const FlowbarEmailConfirm& card);
void emit_flowbar_whatsapp_confirm(EventSink& sink, const FlowbarWhatsappConfirm& card);
void emit_flowbar_reminder_confirm(EventSink& sink, const FlowbarReminderConfirm& card);
void emit_flowbar_dictionary_confirm(EventSink& sink, const FlowbarDictionaryConfirm& card);
void emit_flowbar_snippet_confirm(EventSink& sink, const FlowbarSnippetConfirm& card);
void emit_flowbar_document_preview(EventSink& sink, const FlowbarDocumentPreview& preview);
void emit_flowbar_recording_preview(EventSink& sink, const RecordingPreview& preview);

}  // namespace nuvra
