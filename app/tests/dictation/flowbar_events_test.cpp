/*
 * Checks the messages sent to the floating bar: numbered states, and status and summary texts.
 * Each state shown takes the next number, and a reset to idle holds such a number, sending only if
 * no newer state has come since. The fake clock stands in for the reset's wait, and one test races
 * real threads. Checks compare the sink's events in order of arrival, so any thread must be joined
 * before they read it.
 */
#include "app/dictation/flowbar_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/fake/fake_clock.h"
#include "platform/fake/recording_event_sink.h"

namespace nuvra {
namespace {

using test::FakeClock;
using test::RecordedEvent;
using test::RecordingEventSink;

// The state is pasted into the JSON unescaped, and events compare by exact text, so pass plain
// names without quotes or backslashes.
RecordedEvent bar_state(const std::string& state) {
  return {"kovi_bar", "kovi://flowbar/state", R"({"state":")" + state + R"("})"};
}

TEST(FlowbarStateEmitter, CountsEveryStateAndSendsOnlyOnceASinkIsAttached) {
  FlowbarStateEmitter emitter;
  RecordingEventSink sink;
  EXPECT_EQ(emitter.emit_flowbar_state(BarState::Recording), 1u);
  EXPECT_EQ(emitter.emit_flowbar_state(BarState::Idle), 2u);
  // The two earlier states took numbers 1 and 2 but are not replayed to a late sink, so "locked"
  // is number 3 and yet the first event.
  emitter.attach_sink(sink);
  EXPECT_EQ(emitter.emit_flowbar_state(BarState::Locked), 3u);
  EXPECT_EQ(emitter.emit_flowbar_state(BarState::Transcribing), 4u);
  EXPECT_EQ(emitter.sequence(), 4u);
  EXPECT_EQ(sink.events(), (std::vector{bar_state("locked"), bar_state("transcribing")}));
}

TEST(FlowbarStateEmitter, DelayedResetReturnsAnUndisturbedBarToIdleAfterOneAndAHalfSeconds) {
  FlowbarStateEmitter emitter;
  RecordingEventSink sink;
  emitter.attach_sink(sink);
  // In this mode a sleep lasts until the test advances the clock, so the reset needs a thread of
  // its own.
  FakeClock clock(FakeClock::SleepMode::Block);
  const std::uint64_t done = emitter.emit_flowbar_state(BarState::Done);
  std::thread reset([&] { delayed_idle_reset(emitter, clock, done); });
  // Without this wait the clock could move before the reset has begun its sleep, and the 1,500 ms
  // would be counted from a later start.
  ASSERT_TRUE(clock.wait_for_sleepers(1));
  clock.advance_ms(1'499);
  EXPECT_EQ(sink.events().size(), 1u);
  clock.advance_ms(1);
  reset.join();
  EXPECT_EQ(sink.events(), (std::vector{bar_state("done"), bar_state("idle")}));
  EXPECT_EQ(emitter.sequence(), 2u);
}

TEST(FlowbarStateEmitter, DelayedResetLeavesANewerStateAlone) {
  FlowbarStateEmitter emitter;
  RecordingEventSink sink;
  emitter.attach_sink(sink);
  FakeClock clock(FakeClock::SleepMode::Block);
  const std::uint64_t done = emitter.emit_flowbar_state(BarState::Done);
  std::thread reset([&] { delayed_idle_reset(emitter, clock, done); });
  ASSERT_TRUE(clock.wait_for_sleepers(1));
  clock.advance_ms(700);
  emitter.emit_flowbar_state(BarState::Recording);
  // 700 + 800 ms completes the sleep. The reset wakes holding number 1 while the newest is 2, so
  // it sends nothing.
  clock.advance_ms(800);
  reset.join();
  EXPECT_EQ(sink.events(), (std::vector{bar_state("done"), bar_state("recording")}));
}

TEST(FlowbarStateEmitter, OfTwoResetsOnlyTheLaterOneCanSendIdle) {
  FlowbarStateEmitter emitter;
  RecordingEventSink sink;
  emitter.attach_sink(sink);
  FakeClock clock;
  const std::uint64_t first = emitter.emit_flowbar_state(BarState::Done);
  const std::uint64_t second = emitter.emit_flowbar_state(BarState::Done);
  delayed_idle_reset(emitter, clock, first);
  EXPECT_EQ(sink.events().size(), 2u);
  delayed_idle_reset(emitter, clock, second);
  EXPECT_EQ(sink.events(), (std::vector{bar_state("done"), bar_state("done"), bar_state("idle")}));
  // The number is checked after the sleep: even the first reset, outdated before it began, waits
  // its full time.
  EXPECT_EQ(clock.sleeps(), (std::vector<std::uint64_t>{1'500, 1'500}));
  // The reset's own "idle" is a state too: a reset still holding the old number stays quiet.
  EXPECT_FALSE(emitter.emit_idle_if_unchanged(second));
}

// Dictations racing: each thread shows "done" and resets at once, while another keeps showing
// "recording". Whenever a reset sends "idle", it arrives right after the state whose number it held;
// nothing can come between its check and its send.
TEST(FlowbarStateEmitter, ResetIdleNeverLandsAfterANewerState) {
  FlowbarStateEmitter emitter;
  RecordingEventSink sink;
  emitter.attach_sink(sink);
  constexpr int rounds = 2'000;
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < rounds; ++i)
        emitter.emit_idle_if_unchanged(emitter.emit_flowbar_state(BarState::Done));
    });
  }
  threads.emplace_back([&] {
    for (int i = 0; i < rounds; ++i) emitter.emit_flowbar_state(BarState::Recording);
  });
  for (std::thread& thread : threads) thread.join();

  const auto events = sink.events();
  // An idle that is held back takes no number, so numbers and recorded events stay equal in count.
  ASSERT_EQ(events.size(), emitter.sequence());
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i] == bar_state("idle")) {
      ASSERT_GT(i, 0u);
      EXPECT_EQ(events[i - 1], bar_state("done")) << "at " << i;
    }
  }
}

TEST(FlowbarEvents, StatusAndSummaryGoToTheBarInTheirOwnForms) {
  RecordingEventSink sink;
  emit_flowbar_status(sink, {"Opened in your mail app", true, false});
  emit_flowbar_status_basic(sink, {"No transcription model", false});
  emit_flowbar_summary(sink, {"Summary", "Two \"quoted\"\nlines"});
  EXPECT_EQ(
      sink.events(),
      (std::vector<RecordedEvent>{
          {"kovi_bar", "kovi://flowbar/status",
           R"({"text":"Opened in your mail app","ok":true,"sticky":false})"},
          {"kovi_bar", "kovi://flowbar/status", R"({"text":"No transcription model","ok":false})"},
          {"kovi_bar", "kovi://flowbar/summary", R"({"heading":"Summary","text":"Two \"quoted\"\nlines"})"},
      }));
}

}  // namespace
}  // namespace nuvra
