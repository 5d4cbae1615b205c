/*
 * Tests the driver that turns raw key events into dictation sessions, bar states, quick-entry
 * toggles and typed commands. Keys arrive by two routes, a hook that delivers events and a poll
 * that compares key states, and the driver must merge them so that one physical press counts once.
 * Time moves when a test or a fake sleep moves it, and time-driven work happens in tick_once. An
 * accepted press opens a numbered session; after its release is transcribed, the machine stays
 * busy until the test reports ptt::Finished.
 */
#include "app/dictation/push_to_talk_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/actions/voice_action_fixture.h"
#include "platform/fake/fake_keyboard.h"
#include "platform/fake/recording_event_sink.h"
#include "platform/virtual_keys.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::uint64_t driver_start_ms = 10'000;  // the harness clock's start

// The driver over doubles: the key watch and the key state are the test's, the pipeline's actions
// are recorded as lines ("open_mic(1,hold)"), the bar states go to a sink of their own, and every
// one-off thread is kept until the test runs it. Left Ctrl is the push-to-talk key.
class PushToTalkDriverTest : public ::testing::Test {
 protected:
  // The sink is attached before the hook starts, so no bar state is lost. With the fake source
  // keyboard_hook_thread returns at once, and from then on hook() can deliver keys.
  PushToTalkDriverTest() {
    bar.attach_sink(states);
    driver.keyboard_hook_thread();
  }

  // The callbacks capture the fixture, so whatever is built from this must not outlive it. Other
  // drivers made from these parts record into the same pipeline_calls and threads.
  PushToTalkDriverServices services() {
    return {
        .pipeline = {.open_mic =
                         [this](std::uint64_t session, bool hands_free) {
                           pipeline_calls.push_back("open_mic(" + std::to_string(session) +
                                                    (hands_free ? ",hands-free)" : ",hold)"));
                         },
                     .transcribe =
                         [this](std::uint64_t session) {
                           pipeline_calls.push_back("transcribe(" + std::to_string(session) + ")");
                         },
                     .discard =
                         [this](std::uint64_t session) {
                           pipeline_calls.push_back("discard(" + std::to_string(session) + ")");
                         },
                     .incremental_pass =
                         [this](std::uint64_t session) {
                           pipeline_calls.push_back("incremental_pass(" + std::to_string(session) + ")");
                         }},
        .key_source = key_source,
        .key_state = key_state,
        .clock = harness.clock,
        .own_input = own_input,
        .activity = activity,
        .bar = bar,
        .windows = windows,
        .cards = cards,
        .bar_focus = {.set_focusable = [this](bool focusable) { focusable_calls.push_back(focusable); },
                      .focus = {}},
        .typed_commands = typed,
        .ptt_virtual_key = virtual_key::LeftControl,
        .start_detached_thread = [this](std::string, ThreadBody body) { threads.push_back(std::move(body)); },
        .log = harness.log.file(),
    };
  }

  // Moves the clock to `ms` (never backwards).
  void at(std::uint64_t ms) {
    // The times are unsigned: without the comparison, a time already past would wrap round to a
    // huge advance.
    const std::uint64_t now = harness.clock.monotonic_ms();
    if (ms > now) harness.clock.advance_ms(ms - now);
  }

  // The key code is the virtual key plus 8. A test that gives a key a character must register it
  // under that same sum, or the translator will not find it.
  void hook(std::uint32_t virtual_key, bool down, bool injected = false) {
    ASSERT_TRUE(key_source.deliver(
        {.virtual_key = virtual_key, .key_code = virtual_key + 8, .down = down, .injected = injected}));
  }
  // The poll notices changes between two calls, so setting a state without polling is invisible to
  // the driver.
  void poll(std::uint32_t virtual_key, bool down) {
    key_state.set_key_down(virtual_key, down);
    driver.poll_once();
  }

  // The list is emptied before the bodies run. A body that starts another thread then appends to
  // the fresh list, which keeps this loop's iterators valid, and the new one waits for the next
  // call.
  void run_threads() {
    auto bodies = std::exchange(threads, {});
    for (ThreadBody& body : bodies) body();
  }

  std::vector<std::string> bar_states() const {
    std::vector<std::string> names;
    for (const test::RecordedEvent& event : states.events())
      names.push_back(nlohmann::json::parse(event.payload_json).at("state").get<std::string>());
    return names;
  }

  // Also checks, for each event it counts, that it went to the bar's window with a null payload.
  std::size_t window_events(std::string_view name) const {
    std::size_t count = 0;
    for (const test::RecordedEvent& event : windows.events()) {
      if (event.event_name != name) continue;
      EXPECT_EQ(event.window_label, "kovi_bar");
      EXPECT_EQ(event.payload_json, "null");
      ++count;
    }
    return count;
  }

  // Hold dictation of 300 ms through the hook: press at `start`, release 300 ms later.
  void hold_dictation(std::uint64_t start) {
    at(start);
    hook(virtual_key::LeftControl, true);
    at(start + 300);
    hook(virtual_key::LeftControl, false);
  }

  // Members are built in this order, and the later ones take the harness, stores and fakes above
  // them, so keep a member below what it uses.
  test::VoiceActionHarness harness{false};
  const VoiceActionServices actions = harness.services();
  StoreHandle<SnippetStore> snippets{snippets_store, [] { return test::voice_action_data_folder(); }};
  StoreHandle<ContactStore> contacts{contacts_store, [] { return test::voice_action_data_folder(); }};
  test::FakeKeyTranslator translator;
  test::FakeKeySource key_source;
  test::FakeKeyStatePoller key_state;
  OwnInputWindow own_input{harness.clock};
  DictationActivity activity;
  FlowbarStateEmitter bar;
  test::RecordingEventSink states;
  test::RecordingEventSink& windows = harness.windows;
  CardOpenFlags cards;
  std::vector<bool> focusable_calls;
  std::vector<std::string> pipeline_calls;
  std::vector<ThreadBody> threads;
  // Its threads land in the same list as the driver's, so run_threads runs both kinds in the order
  // they were started.
  TypedCommands typed{
      {.actions = actions,
       .snippets = snippets,
       .contacts = contacts,
       .translator = translator,
       .start_detached_thread = [this](std::string, ThreadBody body) { threads.push_back(std::move(body)); },
       .log = harness.log.file()}};
  // Last, because services() hands out the members above; being last, it is also destroyed first,
  // while they still exist.
  PushToTalkDriver driver{services()};
};

TEST_F(PushToTalkDriverTest, APressThatTheHookAndThePollBothSeeGivesOnePressAndOneRelease) {
  // The hook first, the poll 15 ms later, for the press and for the release.
  at(driver_start_ms);
  hook(virtual_key::LeftControl, true);
  at(driver_start_ms + 15);
  // The hook has already reported this press, so the poll finds the key known as held and adds
  // nothing. The late poll of the release is dropped the same way.
  poll(virtual_key::LeftControl, true);
  at(driver_start_ms + 300);
  hook(virtual_key::LeftControl, false);
  at(driver_start_ms + 315);
  poll(virtual_key::LeftControl, false);
  EXPECT_THAT(pipeline_calls, ElementsAre("open_mic(1,hold)", "transcribe(1)"));
  EXPECT_FALSE(driver.ptt_key_held());
  // Ends session 1. Without it the machine would still be transcribing and would ignore the next
  // press.
  driver.handle_ptt_event(ptt::Finished{.session = 1});

  // The poll first, then the hook.
  pipeline_calls.clear();
  at(20'000);
  poll(virtual_key::LeftControl, true);
  hook(virtual_key::LeftControl, true);
  at(20'300);
  poll(virtual_key::LeftControl, false);
  hook(virtual_key::LeftControl, false);
  EXPECT_THAT(pipeline_calls, ElementsAre("open_mic(2,hold)", "transcribe(2)"));
}

TEST_F(PushToTalkDriverTest, AHandsFreeDictationEndsOnlyOnTwoPhysicalPressesNotOnOneSeenTwice) {
  // Tap, then a second press within 350 ms: hands-free.
  at(driver_start_ms);
  hook(virtual_key::LeftControl, true);
  at(driver_start_ms + 100);
  hook(virtual_key::LeftControl, false);
  // 100 ms after the tap's release. The tap's own session is thrown away and the hands-free one
  // gets a new number, 2, which the release at 300 ms does not end.
  at(driver_start_ms + 200);
  hook(virtual_key::LeftControl, true);
  poll(virtual_key::LeftControl, true);
  at(driver_start_ms + 300);
  poll(virtual_key::LeftControl, false);
  hook(virtual_key::LeftControl, false);
  EXPECT_THAT(pipeline_calls, ElementsAre("open_mic(1,hold)", "discard(1)", "open_mic(2,hands-free)"));

  // One press seen by both: a duplicate would be a second stop press within 350 ms.
  at(15'000);
  poll(virtual_key::LeftControl, true);
  at(15'005);
  hook(virtual_key::LeftControl, true);
  at(15'100);
  hook(virtual_key::LeftControl, false);
  poll(virtual_key::LeftControl, false);
  // Still the three calls from before: one physical press does not stop the dictation, whichever
  // route saw it first.
  EXPECT_EQ(pipeline_calls.size(), 3u);

  // The second physical press, 300 ms after the one at 15,000 and so within the 350 ms. The
  // dictation ends on the press itself, without waiting for a release.
  at(15'300);
  hook(virtual_key::LeftControl, true);
  EXPECT_EQ(pipeline_calls.back(), "transcribe(2)");
}

TEST_F(PushToTalkDriverTest, AutoRepeatGivesNoSecondPressButRepeatsTheFocusCall) {
  at(driver_start_ms);
  // One press and three repeats. The machine hears of the first alone, but each of the four
  // key-downs makes the bar non-focusable again, hence four false calls below.
  for (int repeat = 0; repeat < 4; ++repeat) hook(virtual_key::LeftControl, true);
  at(driver_start_ms + 500);
  hook(virtual_key::LeftControl, false);
  EXPECT_THAT(pipeline_calls, ElementsAre("open_mic(1,hold)", "transcribe(1)"));
  EXPECT_THAT(focusable_calls, ElementsAre(false, false, false, false));
}

TEST_F(PushToTalkDriverTest, APressWhileTranscribingIsIgnoredByTheMachineButStillNoted) {
  hold_dictation(driver_start_ms);
  EXPECT_THAT(pipeline_calls, ElementsAre("open_mic(1,hold)", "transcribe(1)"));
  // Clears what the first press left behind, so the checks that follow can be met by the ignored
  // press alone.
  activity.ptt_pressed_once.store(false);
  focusable_calls.clear();

  at(11'000);
  hook(virtual_key::LeftControl, true);
  EXPECT_EQ(pipeline_calls.size(), 2u);
  // The held flag follows the physical key, not what the machine made of the press.
  EXPECT_TRUE(driver.ptt_key_held());
  EXPECT_TRUE(activity.ptt_pressed_once.load());
  EXPECT_THAT(focusable_calls, ElementsAre(false));
  EXPECT_TRUE(driver.is_dictation_active());

  // The final pass reports; the release of the ignored press is ignored in turn.
  at(11'200);
  // Session 1 ends while the ignored key is still down. The idle time noted is that of this
  // report, 11,200, not of the later release.
  driver.handle_ptt_event(ptt::Finished{.session = 1});
  EXPECT_EQ(activity.last_idle_ms.load(), 11'200u);
  EXPECT_FALSE(driver.is_dictation_active());
  hook(virtual_key::LeftControl, false);
  EXPECT_EQ(pipeline_calls.size(), 2u);

  at(12'000);
  hook(virtual_key::LeftControl, true);
  // Session 2, not 3: the ignored press used up no number.
  EXPECT_EQ(pipeline_calls.back(), "open_mic(2,hold)");
}

TEST_F(PushToTalkDriverTest, DoneIsShownAndReturnsToIdleUnlessAnotherStateCameMeanwhile) {
  hold_dictation(driver_start_ms);
  driver.handle_ptt_event(ptt::Finished{.session = 1, .failed = false});
  // No "recording" here, because the recorded open_mic sends no state; these are the driver's own.
  EXPECT_THAT(bar_states(), ElementsAre("transcribing", "done"));
  // The one thread is the delayed reset to idle. It sends nothing until its body is run, so "done"
  // is still the last state.
  ASSERT_EQ(threads.size(), 1u);
  run_threads();
  EXPECT_THAT(bar_states(), ElementsAre("transcribing", "done", "idle"));

  // A failed pass goes straight to idle; no reset is started.
  hold_dictation(20'000);
  driver.handle_ptt_event(ptt::Finished{.session = 2, .failed = true});
  EXPECT_THAT(bar_states(), ElementsAre("transcribing", "done", "idle", "transcribing", "idle"));
  EXPECT_THAT(threads, IsEmpty());
}

TEST_F(PushToTalkDriverTest, AnOpenCardKeepsTheBarFocusable) {
  // One open card is enough to hold back the call, while the dictation itself starts as usual.
  cards.note.store(true);
  at(driver_start_ms);
  hook(virtual_key::LeftControl, true);
  EXPECT_THAT(focusable_calls, IsEmpty());
  EXPECT_THAT(pipeline_calls, ElementsAre("open_mic(1,hold)"));
}

TEST_F(PushToTalkDriverTest, ThePollAloneReportsPressesAndReleasesAndMakesTheBarNonFocusable) {
  at(driver_start_ms);
  poll(virtual_key::LeftControl, true);
  EXPECT_TRUE(activity.ptt_pressed_once.load());
  at(driver_start_ms + 400);
  poll(virtual_key::LeftControl, false);
  EXPECT_THAT(pipeline_calls, ElementsAre("open_mic(1,hold)", "transcribe(1)"));
  // One call for the press and none for the release; the poll acts on a change of state and so has
  // no repeats to answer.
  EXPECT_THAT(focusable_calls, ElementsAre(false));
}

TEST_F(PushToTalkDriverTest, ThePollSeesNoEdgeWhileTheProgramsOwnKeysGoOut) {
  at(driver_start_ms);
  own_input.extend();  // a paste's Ctrl+V, with Left Ctrl as the push-to-talk key
  poll(virtual_key::LeftControl, true);
  // The press seen during the window is taken as the state: no edge once the window has ended.
  at(driver_start_ms + 200);
  driver.poll_once();
  at(driver_start_ms + 300);
  // No press was passed on before it, so this release has nothing to end.
  poll(virtual_key::LeftControl, false);
  // Injected keys never reach the hook's handling.
  hook(virtual_key::LeftControl, true, true);
  hook(virtual_key::LeftControl, false, true);
  EXPECT_THAT(pipeline_calls, IsEmpty());
  EXPECT_FALSE(activity.ptt_pressed_once.load());
}

TEST_F(PushToTalkDriverTest, LeftAltDoubleTapBoundaries) {
  // Each tap is a Left Alt press and release as the poll sees them (absolute times).
  struct Tap {
    std::uint64_t down_ms;
    std::uint64_t up_ms;
  };
  // Two limits decide: a tap may last up to 250 ms, and two releases may lie up to 400 ms apart.
  // With releases at 10,100 and 10,500 the gap is 400 and toggles; at 10,501 it is 401, so that
  // tap becomes the first of a new pair and matches a release at 10,800, 299 ms later. A pair that
  // toggled is used up: after releases at 10,050 and 10,200, the one at 10,350 starts afresh.
  const struct Row {
    std::string name;
    std::vector<Tap> taps;
    std::size_t toggles;
  } rows[] = {
      {"held 250 ms counts as a tap", {{10'000, 10'250}, {10'400, 10'650}}, 1},
      {"held 251 ms does not", {{10'000, 10'251}, {10'400, 10'651}}, 0},
      {"held 251 ms, then a real pair", {{10'000, 10'251}, {10'400, 10'500}, {10'600, 10'700}}, 1},
      {"releases 400 ms apart toggle", {{10'000, 10'100}, {10'400, 10'500}}, 1},
      {"401 ms apart start a new pair", {{10'000, 10'100}, {10'450, 10'501}}, 0},
      {"the late tap pairs with the next", {{10'000, 10'100}, {10'450, 10'501}, {10'700, 10'800}}, 1},
      {"a third quick tap starts a new pair", {{10'000, 10'050}, {10'150, 10'200}, {10'300, 10'350}}, 1},
      {"four quick taps are two pairs",
       {{10'000, 10'050}, {10'150, 10'200}, {10'300, 10'350}, {10'450, 10'500}},
       2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row begins again at 10,000 ms, which a shared clock that never goes back could not do.
    // A driver and sink of its own also keep a tap left over from one row from pairing with the
    // next.
    test::FakeClock clock{test::FakeClock::SleepMode::Advance, 0};
    test::RecordingEventSink sink;
    DictationActivity row_activity;
    PushToTalkDriverServices row_services = services();
    PushToTalkDriverServices with_clock{
        .pipeline = row_services.pipeline,
        .key_source = key_source,
        .key_state = key_state,
        .clock = clock,
        .own_input = own_input,
        .activity = row_activity,
        .bar = bar,
        .windows = sink,
        .cards = cards,
        .bar_focus = {},
        .typed_commands = typed,
        .ptt_virtual_key = virtual_key::LeftControl,
        .start_detached_thread = row_services.start_detached_thread,
        .log = harness.log.file(),
    };
    // This driver's hook is never started, so the taps reach it through the poll alone.
    PushToTalkDriver row_driver{std::move(with_clock)};
    for (const Tap& tap : row.taps) {
      // Tap times are absolute and are turned into steps here, so within a row they must not
      // decrease.
      clock.advance_ms(tap.down_ms - clock.monotonic_ms());
      key_state.set_key_down(virtual_key::LeftAlt, true);
      row_driver.poll_once();
      clock.advance_ms(tap.up_ms - clock.monotonic_ms());
      key_state.set_key_down(virtual_key::LeftAlt, false);
      row_driver.poll_once();
    }
    std::size_t toggles = 0;
    for (const test::RecordedEvent& event : sink.events())
      if (event.event_name == flowbar_cloud_quick_entry_toggle_event) ++toggles;
    EXPECT_EQ(toggles, row.toggles);
  }
  EXPECT_THAT(harness.log.text(),
              HasSubstr("[kovi:win] Kovi Cloud quick entry toggled (double-tap Left Alt)"));
}

TEST_F(PushToTalkDriverTest, AnotherKeyPressedWhileLeftAltIsDownSpoilsThatTap) {
  // Plays a tap through both routes: the hook reports any other key pressed meanwhile, and the
  // poll sees Left Alt go down and up. The other key comes after Left Alt's press and before its
  // release, since that is the span in which it counts.
  const auto alt_tap = [this](std::uint64_t down, std::uint64_t up, bool other_key) {
    at(down);
    hook(virtual_key::LeftAlt, true);
    poll(virtual_key::LeftAlt, true);
    if (other_key) {
      hook(virtual_key::Tab, true);
      // Left Alt's own auto-repeat does not clear the mark.
      hook(virtual_key::LeftAlt, true);
      hook(virtual_key::Tab, false);
    }
    at(up);
    hook(virtual_key::LeftAlt, false);
    poll(virtual_key::LeftAlt, false);
  };
  alt_tap(10'000, 10'100, false);
  // The releases are 200 ms apart and would toggle, were it not for Tab.
  alt_tap(10'200, 10'300, true);  // Alt+Tab
  EXPECT_EQ(window_events(flowbar_cloud_quick_entry_toggle_event), 0u);
  // A key pressed before Left Alt goes down spoils nothing.
  at(10'900);
  hook(virtual_key::KeyC, true);
  hook(virtual_key::KeyC, false);
  // The clean tap released at 10,100 is 1,000 ms old by now, too old to pair, so the single toggle
  // comes from the releases at 11,100 and 11,300.
  alt_tap(11'000, 11'100, false);
  alt_tap(11'200, 11'300, false);
  EXPECT_EQ(window_events(flowbar_cloud_quick_entry_toggle_event), 1u);
}

TEST_F(PushToTalkDriverTest, EveryEscapeKeyDownGoesToTheBarAndLeavesTheTypedWindowAlone) {
  // A press and release of Right Control opens the typed-command window.
  hook(virtual_key::RightControl, true);
  hook(virtual_key::RightControl, false);
  ASSERT_TRUE(typed.armed());
  hook(virtual_key::Escape, true);
  hook(virtual_key::Escape, true);
  hook(virtual_key::Escape, false);
  // Two key-downs, the second without a release between, start one thread each; the key-up starts
  // none. The events reach the bar when those threads run.
  EXPECT_EQ(threads.size(), 2u);
  run_threads();
  EXPECT_EQ(window_events("kovi://flowbar/global_escape"), 2u);
  EXPECT_TRUE(typed.armed());
}

TEST_F(PushToTalkDriverTest, ThePushToTalkKeyNeverReachesTheTypedCommands) {
  // Gives the key a character, so that it would be counted if it got through; a key without one
  // could leave the count at zero for another reason.
  translator.set_character(virtual_key::LeftControl + 8, U'x');
  hook(virtual_key::RightControl, true);
  hook(virtual_key::RightControl, false);
  hook(virtual_key::LeftControl, true);
  hook(virtual_key::LeftControl, false);
  EXPECT_EQ(typed.collected_characters(), 0u);
}

TEST_F(PushToTalkDriverTest, TheTypedCommandsHearOfKeysAProgramSendsWhileTheirWindowIsOpen) {
  // Letters on their own keys, the space on the space bar.
  const auto hook_type = [this](std::string_view text) {
    for (const char character : text) {
      // Letter keys are numbered like the capital letters, so 'k' becomes 'K'. The sum holds for
      // lower-case letters; anything else but a space would give a wrong key.
      const std::uint32_t key =
          character == ' ' ? virtual_key::Space : static_cast<std::uint32_t>(character - 'a' + 'A');
      translator.set_character(key + 8, static_cast<char32_t>(character));
      hook(key, true);
      hook(key, false);
    }
  };
  hook(virtual_key::RightControl, true);
  hook(virtual_key::RightControl, false);
  hook_type("kovi new ");
  hook(virtual_key::KeyV, true, true);  // a paste lands behind the typed characters
  hook(virtual_key::KeyV, false, true);
  hook_type("task x");
  // 9 characters from "kovi new " and 6 from "task x". V already has a character from typing
  // "kovi", so a collected paste key would have made it 16.
  EXPECT_EQ(typed.collected_characters(), 15u);
  // The second Right Control press ends the typing and runs the command. Erasing counts back from
  // the caret, which the paste has moved, so no keystrokes may be sent.
  hook(virtual_key::RightControl, true);
  run_threads();
  EXPECT_THAT(harness.log.text(), HasSubstr("the caret moved while typing, running without erasing"));
  EXPECT_THAT(harness.input.batches(), IsEmpty());
}

TEST_F(PushToTalkDriverTest, TheTickRunsIncrementalPassesAndTheTypedCommandWatchdog) {
  at(driver_start_ms);
  hook(virtual_key::LeftControl, true);
  hook(virtual_key::RightControl, true);
  hook(virtual_key::RightControl, false);
  // Passes fall at 8 s and 12 s. A third would be due at 16 s, beyond this loop, which stops at 15
  // s.
  for (std::uint64_t time = driver_start_ms + 100; time <= driver_start_ms + 15'000; time += 100) {
    at(time);
    driver.tick_once();
  }
  // The first pass 8 s into the session, the next 4 s later.
  EXPECT_THAT(pipeline_calls, ElementsAre("open_mic(1,hold)", "incremental_pass(1)", "incremental_pass(1)"));
  EXPECT_TRUE(typed.armed()) << "15,000 ms without a collected key";
  at(driver_start_ms + 15'001);
  driver.tick_once();
  EXPECT_FALSE(typed.armed()) << "15,001 ms without a collected key";
}

TEST_F(PushToTalkDriverTest, AHookThatCannotBeInstalledIsLoggedAndThePollCarriesOn) {
  test::FakeKeySource refusing;
  refusing.refuse_start("no XInput 2.2");
  DictationActivity own_activity;
  // Watches Right Shift, while the fixture's driver watches Left Control, so the press below
  // belongs to this driver alone. Its pipeline still records into the fixture's list.
  PushToTalkDriverServices without_hook{
      .pipeline = services().pipeline,
      .key_source = refusing,
      .key_state = key_state,
      .clock = harness.clock,
      .own_input = own_input,
      .activity = own_activity,
      .bar = bar,
      .windows = windows,
      .cards = cards,
      .bar_focus = {},
      .typed_commands = typed,
      .ptt_virtual_key = virtual_key::RightShift,
      .log = harness.log.file(),
  };
  PushToTalkDriver pollonly{std::move(without_hook)};
  // A refused start is logged and the call returns normally; an exception here would fail the
  // test.
  pollonly.keyboard_hook_thread();
  EXPECT_THAT(harness.log.text(), HasSubstr("[kovi:win] failed to install keyboard hook: no XInput 2.2"));

  at(driver_start_ms);
  key_state.set_key_down(virtual_key::RightShift, true);
  pollonly.poll_once();
  EXPECT_THAT(pipeline_calls, ElementsAre("open_mic(1,hold)"));
}

TEST_F(PushToTalkDriverTest, TheMachineIsActiveInEveryPhaseButIdle) {
  EXPECT_FALSE(activity.dictation_running());
  at(driver_start_ms);
  hook(virtual_key::LeftControl, true);
  EXPECT_TRUE(activity.dictation_running());
  at(driver_start_ms + 100);
  hook(virtual_key::LeftControl, false);  // a tap: the second-tap wait still counts
  EXPECT_TRUE(activity.dictation_running());
  at(driver_start_ms + 500);
  // 400 ms after the tap's release the wait for a second tap is over, but it takes a tick to
  // notice. The idle time is therefore the tick's own, 500 ms after the press, and not the earlier
  // moment when the wait ran out.
  driver.tick_once();
  EXPECT_FALSE(activity.dictation_running());
  EXPECT_EQ(activity.last_idle_ms.load(), driver_start_ms + 500);
  EXPECT_THAT(bar_states(), ElementsAre("idle", "idle"));
}

}  // namespace
}  // namespace nuvra
