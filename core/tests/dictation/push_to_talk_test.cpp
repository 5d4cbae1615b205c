/*
 * Drives the push-to-talk state machine with timed events and checks the exact actions it returns
 * for each. The machine reads no clock: time reaches it only as the milliseconds carried by key
 * and tick events, so every boundary can be tested to the millisecond without waiting. The table
 * of sequences covers the gestures and limits, and its helpers build the events and the action
 * lists that recur. Two further tests look at the machine itself: that ignored events leave it
 * equal to its former self, and when it counts as active.
 */
#include "core/dictation/push_to_talk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace nuvra {
namespace ptt {

// Readable failures: actions and events print as their names and fields.
void PrintTo(const OpenMic& a, std::ostream* out) {
  *out << "OpenMic{" << a.session << (a.hands_free ? ", hands-free}" : ", hold}");
}
void PrintTo(const Transcribe& a, std::ostream* out) { *out << "Transcribe{" << a.session << "}"; }
void PrintTo(const Discard& a, std::ostream* out) { *out << "Discard{" << a.session << "}"; }
void PrintTo(const SetBarState& a, std::ostream* out) {
  *out << "SetBarState{" << bar_state_name(a.state) << "}";
}
void PrintTo(const IncrementalPass& a, std::ostream* out) { *out << "IncrementalPass{" << a.session << "}"; }

}  // namespace ptt

// Each alternative finds its own overload through its namespace, ptt. An alternative added without
// one would convert back to PushToTalkAction and make this function call itself without end.
void PrintTo(const PushToTalkAction& action, std::ostream* out) {
  std::visit([out](const auto& a) { PrintTo(a, out); }, action);
}

namespace {

using Actions = std::vector<PushToTalkAction>;

PushToTalkEvent press(std::uint64_t t) { return ptt::Key{ptt::KeyEdge::Press, t}; }
// Less than 200 ms after the press makes a tap, and from 200 ms on the recording is transcribed:
// press 1,000 with release 1,199 is a tap, with release 1,200 it is not. In a hands-free session a
// release does nothing.
PushToTalkEvent release(std::uint64_t t) { return ptt::Key{ptt::KeyEdge::Release, t}; }
// Waits lapse only on a tick. After a tap at 5,000 the press at 5,351 is too late but does not end
// the wait; the tick at 5,400 does. The 500 ms in which presses are ignored then run from 5,400,
// so 5,899 is refused and 5,900 starts a session.
PushToTalkEvent tick(std::uint64_t t) { return ptt::Tick{t}; }
// Carries no time, so a final pass cannot start a refractory period. It counts only while its own
// session is being transcribed.
PushToTalkEvent finished(std::uint64_t session, bool failed = false) {
  return ptt::Finished{session, failed};
}

PushToTalkAction open_hold(std::uint64_t session) { return ptt::OpenMic{session, false}; }
PushToTalkAction open_hands_free(std::uint64_t session) { return ptt::OpenMic{session, true}; }
PushToTalkAction transcribe(std::uint64_t session) { return ptt::Transcribe{session}; }
PushToTalkAction discard(std::uint64_t session) { return ptt::Discard{session}; }
PushToTalkAction incremental(std::uint64_t session) { return ptt::IncrementalPass{session}; }
PushToTalkAction bar(BarState state) { return ptt::SetBarState{state}; }

// Stands for an event that the machine ignores or that only changes its inner state, such as a
// hands-free press that becomes the pending one.
const Actions none;
// Order matters in these lists, because whole vectors are compared: the microphone action comes
// before the bar state.
const Actions hold_started(std::uint64_t session) { return {open_hold(session), bar(BarState::Recording)}; }
// Hands-free always takes a new identifier, since the tap before it has already used one up. Press
// 4,900 opens session 1, release 5,000 discards it, and press 5,350 opens session 2.
const Actions hands_free_started(std::uint64_t session) {
  return {open_hands_free(session), bar(BarState::Locked)};
}
// The bar shows idle at once although the machine still waits for a second press; if none comes,
// the lapse sends idle again.
const Actions tapped(std::uint64_t session) { return {discard(session), bar(BarState::Idle)}; }
// The same two actions end a session whether a release, a second hands-free press or the 20-minute
// limit stopped it.
const Actions stopped(std::uint64_t session) { return {transcribe(session), bar(BarState::Transcribing)}; }

struct Step {
  PushToTalkEvent event;
  // The complete list in order, so an extra action fails the step as much as a missing one.
  Actions expected;
};

struct Sequence {
  // Put into the trace, so a failure names the gesture it belongs to.
  std::string name;
  std::vector<Step> steps;
};

// Each sequence starts from a new machine; every step checks the actions of one event.
const std::vector<Sequence> sequences = {
    {"release 199 ms after the press is a tap, and a lapsed wait returns to idle once more",
     {{press(1'000), hold_started(1)},
      {release(1'199), tapped(1)},
      {tick(1'549), none},
      {tick(1'550), {bar(BarState::Idle)}}}},
    {"release 200 ms after the press transcribes; a good final pass shows done",
     {{press(1'000), hold_started(1)},
      {release(1'200), stopped(1)},
      {finished(1), {bar(BarState::Done)}},
      // Finished sets no refractory time: the next press starts at once, with the next identifier.
      {press(1'201), hold_started(2)}}},
    {"a failed final pass shows idle",
     {{press(0), hold_started(1)}, {release(5'000), stopped(1)}, {finished(1, true), {bar(BarState::Idle)}}}},
    {"second press 350 ms after the tap starts hands-free with a new session",
     {{press(4'900), hold_started(1)}, {release(5'000), tapped(1)}, {press(5'350), hands_free_started(2)}}},
    {"second press 351 ms after the tap is too late, and presses within 500 ms of the lapse are ignored",
     {{press(4'900), hold_started(1)},
      {release(5'000), tapped(1)},
      {press(5'351), none},
      {release(5'360), none},
      {tick(5'350), none},
      {tick(5'400), {bar(BarState::Idle)}},
      {press(5'899), none},
      {release(5'950), none},
      {press(5'900), hold_started(2)}}},
    {"hands-free ends on two presses at most 350 ms apart, never on a release",
     {{press(9'000), hold_started(1)},
      {release(9'100), tapped(1)},
      {press(9'300), hands_free_started(2)},
      {release(9'400), none},
      {press(10'000), none},
      {release(10'050), none},
      {press(10'400), none},
      {release(10'500), none},
      {press(10'750), stopped(2)},
      {release(10'800), none}}},
    {"hands-free: presses 351 ms apart only move the pending press",
     {{press(0), hold_started(1)},
      {release(100), tapped(1)},
      {press(200), hands_free_started(2)},
      {press(1'000), none},
      {press(1'351), none},
      {press(1'702), none},
      {press(2'052), stopped(2)}}},
    {"incremental passes from 8 s, at least 4 s apart",
     {{press(0), hold_started(1)},
      {tick(7'999), none},
      {tick(8'000), {incremental(1)}},
      {tick(11'999), none},
      {tick(12'050), {incremental(1)}},
      {tick(16'049), none},
      {tick(16'050), {incremental(1)}}}},
    {"a hands-free session counts its age from the second press",
     {{press(0), hold_started(1)},
      {release(100), tapped(1)},
      {press(300), hands_free_started(2)},
      {tick(8'299), none},
      {tick(8'300), {incremental(2)}}}},
    {"the 20-minute limit stops a held key and beats a due incremental pass",
     {{press(0), hold_started(1)},
      {tick(1'196'000), {incremental(1)}},
      {tick(1'199'999), none},
      // A pass is due here as well (4,000 ms since the last); the limit wins.
      {tick(1'200'000), stopped(1)},
      {tick(1'200'100), none},
      {release(1'200'500), none}}},
    {"the 20-minute limit also ends a hands-free dictation",
     {{press(0), hold_started(1)},
      {release(50), tapped(1)},
      {press(100), hands_free_started(2)},
      {tick(1'200'099), {incremental(2)}},
      {tick(1'200'100), stopped(2)}}},
    {"while transcribing, keys, ticks and another session's report are ignored",
     {{press(0), hold_started(1)},
      {release(300), stopped(1)},
      {press(400), none},
      {release(700), none},
      {tick(1'300'000), none},
      {finished(2), none},
      {finished(1), {bar(BarState::Done)}},
      {finished(1), none}}},
    {"a second press while holding and reports while recording change nothing",
     {{press(0), hold_started(1)}, {press(50), none}, {finished(1), none}, {release(250), stopped(1)}}},
    {"the refractory time ends 500 ms after the lapse",
     {{press(0), hold_started(1)},
      {release(100), tapped(1)},
      {tick(500), {bar(BarState::Idle)}},
      {press(999), none},
      {press(1'000), hold_started(2)}}},
    {"a time earlier than the stored one counts as no time",
     {{press(1'000), hold_started(1)}, {release(900), tapped(1)}, {press(800), hands_free_started(2)}}},
    {"a release or tick in idle does nothing, and ids follow the order of starts",
     {{release(0), none},
      {tick(100), none},
      {finished(1), none},
      {press(200), hold_started(1)},
      {release(250), tapped(1)},
      {press(300), hands_free_started(2)},
      {press(400), none},
      {press(500), stopped(2)},
      {finished(2), {bar(BarState::Done)}},
      {press(600), hold_started(3)}}},
};

// Incremental passes need an age of 8,000 ms and 4,000 ms since the last pass actually made: after
// one at 12,050 the next is due at 16,050, not 16,000. The age limit is 1,200,000 ms from the
// press that opened the session, so a hands-free one opened at 100 ends at 1,200,100. A time that
// runs backwards counts as zero elapsed, which makes a release at 900 after a press at 1,000 a
// tap.
TEST(PushToTalkMachine, FollowsEveryGestureAndTimingBoundary) {
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    PushToTalkMachine machine;
    for (std::size_t index = 0; index < sequence.steps.size(); ++index) {
      SCOPED_TRACE("step " + std::to_string(index));
      // A mismatch does not stop the sequence, so later steps may fail only because of an earlier
      // one; read the first failing step first.
      EXPECT_EQ(step_push_to_talk(machine, sequence.steps[index].event), sequence.steps[index].expected);
    }
  }
}

TEST(PushToTalkMachine, IgnoredEventsLeaveTheMachineAsItWas) {
  PushToTalkMachine machine;
  step_push_to_talk(machine, press(0));
  step_push_to_talk(machine, release(300));
  const PushToTalkMachine transcribing = machine;
  // The tick lies far beyond the 20-minute limit and the report names a session that never
  // existed, yet neither may disturb a transcription in progress.
  for (const PushToTalkEvent& event : {press(400), release(500), tick(2'000'000), finished(9)}) {
    EXPECT_TRUE(step_push_to_talk(machine, event).empty());
    EXPECT_EQ(machine, transcribing);
  }
  EXPECT_EQ(machine.phase, PushToTalkPhase(ptt::Transcribing{1}));
  // An ordinary stop leaves this unset, so the next press is not held back by the 500 ms that
  // follow a lapsed tap.
  EXPECT_EQ(machine.last_stop_ms, std::nullopt);
}

TEST(PushToTalkMachine, SecondTapWaitCountsAsAnActiveDictation) {
  PushToTalkMachine machine;
  EXPECT_FALSE(is_dictation_active(machine));
  // The tick comes 351 ms after the tap and so ends the wait. The press at 951, exactly 500 ms
  // later, is accepted as session 2, and its release after 349 ms goes on to transcription, which
  // stays active until the report.
  const std::vector<std::pair<PushToTalkEvent, bool>> steps = {{press(0), true},       {release(100), true},
                                                               {tick(451), false},     {press(951), true},
                                                               {release(1'300), true}, {finished(2), false}};
  for (const auto& [event, active] : steps) {
    step_push_to_talk(machine, event);
    EXPECT_EQ(is_dictation_active(machine), active);
  }
}

}  // namespace
}  // namespace nuvra
