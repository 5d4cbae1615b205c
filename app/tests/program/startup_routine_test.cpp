/*
 * Runs the start-up routine over fakes and checks the order of its steps, the threads it asks for,
 * the stores it opens and what it logs. The fixture supplies a temporary data folder, the
 * platform's doubles and callbacks that write into its own vectors, so a test calls run_startup
 * and then reads those records. Bodies that get as far as the data key run in a fresh process,
 * with the files and the stored key prepared before it. The last tests let start-up make a
 * dictation engine and drive it with fake key events.
 */
#include "app/program/startup_routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/program/dictation_engine.h"
#include "app/records/recording_recovery.h"
#include "app/tests/support/captured_log.h"
#include "audio/wav_writer.h"
#include "core/crypto/envelope.h"
#include "core/records/settings_store.h"
#include "core/storage/encrypted_raw_file.h"
#include "core/storage/file_names.h"
#include "core/stores/store_status.h"
#include "core/tests/support/temporary_folder.h"
#include "core/text/base64.h"
#include "platform/fake/fake_audio_input.h"
#include "platform/fake/fake_autostart.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_credential_store.h"
#include "platform/fake/fake_foreground_app.h"
#include "platform/fake/fake_keyboard.h"
#include "platform/fake/fake_process_launcher.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_synthetic_input.h"
#include "platform/fake/recording_event_sink.h"
#include "platform/virtual_keys.h"

namespace nuvra {
namespace {

using test::FakeProcessLauncher;

// Keeps the current test's folder outside the fixture, so that the plain function below, which
// captures nothing, can return it. The fixture's constructor sets it again for each test.
std::filesystem::path& startup_data_folder() {
  static std::filesystem::path folder;
  return folder;
}
std::filesystem::path current_startup_data_folder() { return startup_data_folder(); }

// Where start-up looks for the data key: tests put an earlier run's key here, and a new install is
// expected to fill it.
const CredentialAddress key_address{"com.nuvra.nuvra", "local-data-key"};

// A program's state over a temporary data folder and fakes, and a start-up that records what it
// does instead of starting threads.
class StartupTest : public ::testing::Test {
 protected:
  // The folder member is already constructed when this body runs, so its path is valid here.
  StartupTest() { startup_data_folder() = folder.path(); }

  // States built from this work on the fixture's own fakes, so what start-up did to them can be
  // read back from the fixture afterwards.
  ProgramPlatform platform() {
    return {clock, credentials, autostart, processes, app, folder / "nuvra-app", current_startup_data_folder};
  }

  // The routine installs the process's one data key and fills process-wide handles, so each run gets
  // a fresh copy of this test program (which repeats the test's steps up to here); a failed
  // expectation in it fails its exit status. The copy ends without destructors, so it removes its own
  // data folder.
  void in_fresh_process(const std::function<void()>& body) {
    // This style executes the test binary again for the copy. A mere fork would carry over the
    // process-wide state this process already has.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An ASSERT that fails in the body returns from the body alone, so the folder is still removed
    // and the failure still becomes exit status 1.
    EXPECT_EXIT(
        {
          body();
          std::error_code ignored;
          std::filesystem::remove_all(folder.path(), ignored);
          std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
  }

  // An object for a body of in_fresh_process whose threads read it: made on the heap and never
  // destroyed, so that it lives until the copy's _Exit. The copy's threads are never joined, and a
  // local of the body would be gone while they still run after the body returned.
  template <class Kept, class... Arguments>
  static Kept& kept_until_exit(Arguments&&... arguments) {
    return *new Kept(std::forward<Arguments>(arguments)...);
  }

  // The data key an earlier run left in the credential store.
  DataKey store_earlier_runs_key() {
    // The same bytes go into the credential store and into the returned key, so a file sealed with
    // the result can be opened by the start-up under test.
    DataKey::Bytes bytes;
    bytes.fill(0x5a);
    credentials.put(key_address, encode_base64(ByteView(bytes.data(), bytes.size())));
    return DataKey(bytes);
  }

  // The callbacks hold this fixture's address, so the fixture has to outlive the services. A test
  // replaces single callbacks before it calls run_startup.
  StartupServices services() {
    StartupServices services;
    // The body is dropped and just the name is kept: no thread runs, and the names stand in the
    // order in which start-up asked for them.
    services.start_thread = [this](std::string name, ThreadBody) { threads.push_back(std::move(name)); };
    // Guarded is the outcome of a start that holds the data folder. Under it start-up deletes
    // leftovers and recovers unfinished recordings; tests of the other outcomes replace this
    // callback.
    services.claim_instance = [](const std::filesystem::path&) {
      return InstanceClaim{InstanceClaim::Outcome::Guarded, {}};
    };
    // Counting instead of exiting lets run_startup return, so a test can check what was left
    // undone.
    services.exit_program = [this] { ++exits; };
    services.upload_crash_reports = [](bool) {};
    services.create_dictation_engine = [] {};
    services.gesture_tick = [] {};
    services.keyboard_hook = [] {};
    services.key_poll = [] {};
    services.log = log.file();
    services.on_step = [this](std::string_view step) { steps.emplace_back(step); };
    return services;
  }

  // The envelope is bound to a store name as well as a key, so the name must be that of the store
  // which will read the file. A failed ASSERT leaves this helper only: the file is then not
  // written and the calling test goes on.
  static void write_sealed(const DataKey& key, std::string_view store, const std::filesystem::path& path,
                           const std::string& plain) {
    auto sealed = seal_envelope(key, store,
                                ByteView(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
    ASSERT_TRUE(sealed.has_value());
    test::write_bytes(path, std::string(sealed->begin(), sealed->end()));
  }

  // Every store file of the data folder, sealed under a key the process will not have.
  void write_stores_sealed_under_another_key() {
    // A different fill from the earlier run's 0x5a. This key is not put into the credential store,
    // so a start cannot open what it sealed.
    DataKey::Bytes bytes;
    bytes.fill(0x17);
    const DataKey other(bytes);
    // Each name is paired with the file of the same store. The locked-store test later asks for
    // these same twelve names, so a new store belongs in both lists.
    for (const auto& [name, file] : std::vector<std::pair<std::string_view, std::string_view>>{
             {"settings", settings_file_name},
             {"dictionary", dictionary_file_name},
             {"snippets", snippets_file_name},
             {"stats", stats_file_name},
             {"notes", notes_file_name},
             {"documents", documents_file_name},
             {"templates", templates_file_name},
             {"usage_insights", usage_insights_file_name},
             {"contacts", contacts_file_name},
             {"tasks", tasks_file_name},
             {"recordings", recordings_file_name},
             {"cloud_history", cloud_history_file_name}}) {
      write_sealed(other, name, folder / file, "{}");
    }
  }

  test::TemporaryFolder folder;
  // Must stay above the process launcher, which is constructed from it: members are initialized in
  // the order of their declaration.
  test::FakeClock clock;
  test::FakeCredentialStore credentials;
  test::FakeAutostart autostart;
  FakeProcessLauncher processes{clock, [](std::string_view) { return FakeProcessLauncher::Stall{}; }};
  test::RecordingEventSink windows;
  ApplicationHandle app;
  test::CapturedLog log;
  // Filled by start_thread, while the steps below are filled by on_step: two separate records of
  // one start that a test can compare.
  std::vector<std::string> threads;
  std::vector<std::string> steps;
  int exits = 0;
};

// The names a start passes to start_thread, in order, when there is nothing to recover. The thread
// for unfinished recordings is not listed, because it is started for leftover files alone.
const std::vector<std::string> thread_table{
    "crash-report upload", "statistics pass", "recordings expiry sweep",
    "cloud-history prune", "reminder ticker", "gesture tick",
    "speech-model loader", "warm-up",         "idle thread",
    "keyboard hook",       "key poll"};

// The empty data folder and the empty credential store are what make this a new install, so
// nothing is prepared before the copy starts.
TEST_F(StartupTest, AFreshInstallOpensEveryStoreInOrderAndStartsEveryThread) {
  in_fresh_process([this] {
    ProgramState state(platform());
    StartupServices startup = services();
    run_startup(state, startup);

    // Compared as a whole, so a step that is added, dropped or moved fails the test. The data key
    // comes before the first store, which is sealed with it. The expiry sweep and the
    // cloud-history prune directly follow the stores they work on, and the engine comes before the
    // gesture, warm-up and keyboard threads.
    const std::vector<std::string> expected_steps{"data folder",
                                                  "data key",
                                                  "settings",
                                                  "thread: crash-report upload",
                                                  "dictionary",
                                                  "snippets",
                                                  "stats",
                                                  "notes",
                                                  "documents",
                                                  "templates",
                                                  "usage_insights",
                                                  "contacts",
                                                  "tasks",
                                                  "thread: statistics pass",
                                                  "recordings",
                                                  "thread: recordings expiry sweep",
                                                  "cloud_history",
                                                  "thread: cloud-history prune",
                                                  "thread: reminder ticker",
                                                  "dictation engine",
                                                  "thread: gesture tick",
                                                  "thread: speech-model loader",
                                                  "thread: warm-up",
                                                  "thread: idle thread",
                                                  "thread: keyboard hook",
                                                  "thread: key poll"};
    EXPECT_EQ(steps, expected_steps);
    EXPECT_EQ(threads, thread_table);

    // A new install: start at login on, a new key in the credential store, and the defaults saved so
    // that the next start is no new install.
    EXPECT_TRUE(autostart.enabled());
    ASSERT_TRUE(credentials.stored(key_address).has_value());
    // The key is kept as base64 text: 32 bytes make eleven groups of four characters, padding
    // included, which is 44.
    EXPECT_EQ(credentials.stored(key_address)->size(), 44u);
    EXPECT_TRUE(std::filesystem::exists(folder / "settings.json"));
    EXPECT_TRUE(list_store_notices().empty());
    EXPECT_TRUE(state.records.tasks.is_initialized());
    EXPECT_TRUE(state.cloud_history.is_initialized());
    // Start-up has to fill these hooks itself; a fresh state is not enough for other code to call
    // them.
    EXPECT_TRUE(state.hooks.check_due_reminders.is_set());
    EXPECT_TRUE(state.hooks.cloud_history_retention_period.is_set());
    // Thirty days in seconds: 30 times 86,400 is 2,592,000.
    EXPECT_EQ(state.hooks.cloud_history_retention_period.run(), std::optional<std::uint64_t>(30u * 86'400u));
    EXPECT_EQ(state.running_language, Language::Spanish) << "the default language";
    // The Windows key code of Left Ctrl, to which the default hotkey Fn is mapped. The log line
    // checked below names the setting, not the mapped key.
    EXPECT_EQ(state.push_to_talk.virtual_key, 0xA2u);
    const std::string lines = log.text();
    EXPECT_NE(lines.find("[kovi:win] new install \u2014 enabled open at login by default\n"),
              std::string::npos);
    EXPECT_NE(lines.find("[kovi:win] push-to-talk key: Fn\n"), std::string::npos);
    EXPECT_NE(lines.find("[kovi:win] push-to-talk armed (hook + key-state poll)"), std::string::npos);
    EXPECT_EQ(exits, 0);
  });
}

// Sealed files without a stored key must not stop the program or make it create a new key. The
// copy repeats the two preparing lines, so its own data folder holds the files too.
TEST_F(StartupTest, ComesUpWithEveryStoreLockedWhenTheKeyIsGone) {
  write_stores_sealed_under_another_key();
  autostart.set_enabled(false);  // switched off by the user earlier
  in_fresh_process([this] {
    ProgramState state(platform());
    StartupServices startup = services();
    run_startup(state, startup);

    // Locked stores take no thread away: the table is the same as for a fresh install.
    EXPECT_EQ(threads, thread_table);
    EXPECT_FALSE(autostart.enabled()) << "an existing settings file is no new install";
    EXPECT_FALSE(credentials.stored(key_address).has_value())
        << "no key is made over data that needs the old one";
    for (const std::string_view store :
         {"settings", "dictionary", "snippets", "stats", "notes", "documents", "templates", "usage_insights",
          "contacts", "tasks", "recordings", "cloud_history"}) {
      EXPECT_TRUE(is_store_locked(store)) << store;
    }
    const auto notices = list_store_notices();
    ASSERT_FALSE(notices.empty());
    // The key is decided before the stores are opened, so its notice stands first. Notices after
    // it are not checked.
    EXPECT_EQ(notices.front(),
              (StoreNotice{"keychain", "encryption key missing (existing data may depend on it)"}));
    // The sealed settings cannot be read, so the running program works with the defaults.
    EXPECT_EQ(state.live_settings.settings_snapshot(), default_settings());
  });
}

// Both values are taken from settings that an earlier run saved, so the key must be stored and the
// file sealed with it before the copy starts.
TEST_F(StartupTest, TheLanguageOverrideAndTheHotkeyAreFixedAtStart) {
  // The user's key and settings from an earlier run.
  const DataKey key = store_earlier_runs_key();
  struct Case {
    std::optional<std::string> override_value;
    Language setting;
    Language running;
  };
  // In the first three rows the override disagrees with the setting and wins; in the last row
  // there is none and the setting decides. The first row also shows that a region after the
  // language does not keep Spanish from being recognized.
  const Case cases[] = {
      {"es-MX", Language::English, Language::Spanish},
      {"en", Language::Spanish, Language::English},
      {"", Language::Spanish, Language::English},
      {std::nullopt, Language::Spanish, Language::Spanish},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.override_value.value_or("unset"));
    Settings settings = default_settings();
    settings.language = c.setting;
    settings.hotkey = Hotkey::RightShift;
    // Replaces the file of the case before. A copy repeats the loop up to its own case and skips
    // the earlier bodies, so the last file it writes is the one its body reads.
    write_sealed(key, "settings", folder / "settings.json", serialize_settings(settings).value());
    in_fresh_process([&] {
      ProgramState state(platform());
      StartupServices startup = services();
      startup.language_override = c.override_value;
      run_startup(state, startup);
      EXPECT_EQ(state.running_language, c.running);
      // The Windows key code of Right Shift, so the saved hotkey has replaced the default Left
      // Ctrl.
      EXPECT_EQ(state.push_to_talk.virtual_key, 0xA1u);
      EXPECT_NE(log.text().find("[kovi:win] push-to-talk key: RightShift\n"), std::string::npos);
      // A settings file that opens marks a later start, so start at login is left as the user has
      // it.
      EXPECT_EQ(autostart.enable_calls(), 0u);
      EXPECT_TRUE(list_store_notices().empty());
    });
  }
}

// Needs no fresh process: start-up ends before the data key is installed, so both outcomes can run
// one after the other in this one.
TEST_F(StartupTest, ASecondCopyForTheSameDataFolderEndsBeforeTouchingAnything) {
  for (const auto outcome :
       {InstanceClaim::Outcome::OtherCopyShown, InstanceClaim::Outcome::OtherCopySilent}) {
    ProgramState state(platform());
    StartupServices startup = services();
    startup.claim_instance = [outcome](const std::filesystem::path&) { return InstanceClaim{outcome, {}}; };
    // The counter is the one record that the round before has changed; the steps and threads are
    // still empty.
    exits = 0;
    run_startup(state, startup);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(threads.empty());
    // Not even a read: the second copy must end before it asks the credential store for the key.
    EXPECT_EQ(credentials.read_calls(), 0u);
    EXPECT_EQ(autostart.enable_calls(), 0u);
    EXPECT_FALSE(state.settings.is_initialized());
    EXPECT_NE(log.text().find("[kovi:win] another Nuvra is already running with this data folder"),
              std::string::npos);
  }
}

// What a recording's file holds when the program was killed while it ran: the header as it began, then
// samples.
std::string unfinished_recording() {
  // After the header come 16,000 times 4, that is 64,000, zero bytes, and the header is not
  // updated for them.
  const Bytes header = wav_file_header(16'000);
  return std::string(header.begin(), header.end()) + std::string(16'000 * 4, '\0');
}

// The stored key makes this an ordinary later start, one that can seal the recovered file.
TEST_F(StartupTest, ARecordingLeftUnfinishedIsRecoveredOnAThreadOfItsOwn) {
  (void)store_earlier_runs_key();
  const std::filesystem::path recording = folder / "recordings" / "recording-1700000000.wav";
  std::filesystem::create_directories(recording.parent_path());
  test::write_bytes(recording, unfinished_recording());
  in_fresh_process([this, recording] {
    ProgramState state(platform());
    StartupServices startup = services();
    // Runs the recovery at once on the calling thread, so it has finished when run_startup returns
    // and the file can be checked without waiting. The other bodies are still dropped.
    startup.start_thread = [this](std::string name, ThreadBody body) {
      if (name == "unfinished recordings") body();
      threads.push_back(std::move(name));
    };
    run_startup(state, startup);
    EXPECT_NE(std::find(threads.begin(), threads.end(), "unfinished recordings"), threads.end());
    EXPECT_TRUE(unlisted_recording_files(state.recordings).empty()) << "listed once recovered";
    // The answer can be an error as well as yes or no, so both the presence of a value and the
    // value are checked.
    const auto sealed = is_encrypted_raw_file(recording);
    EXPECT_TRUE(sealed && *sealed) << "sealed with the data key";
  });
}

// A lock that cannot be had at all (no lock on a network home, a folder that cannot be made) says
// nothing about another copy: the program starts without it, and leaves alone what another copy
// might be writing.
TEST_F(StartupTest, ALockThatCannotBeTakenStartsTheProgramWithoutIt) {
  // The same leftover that a guarded start deletes in the next test, and below it the same
  // unfinished recording that the test above sees recovered. Here both must be left alone.
  test::write_bytes(folder / ".canvas.json.tmp-4242-3", "half a store");
  std::filesystem::create_directories(folder / "recordings");
  test::write_bytes(folder / "recordings" / "recording-1700000000.wav", unfinished_recording());
  in_fresh_process([this] {
    ProgramState state(platform());
    StartupServices startup = services();
    // The second field is the reason the lock failed; the log line checked below repeats it in
    // brackets.
    startup.claim_instance = [](const std::filesystem::path&) {
      return InstanceClaim{InstanceClaim::Outcome::Unguarded,
                           "cannot lock instance.lock: No locks available"};
    };
    run_startup(state, startup);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(state.settings.is_initialized());
    EXPECT_TRUE(state.recordings.is_initialized());
    EXPECT_NE(log.text().find("[kovi:win] cannot take the data folder's instance lock (cannot lock "
                              "instance.lock: No locks available) \u2014 starting without it\n"),
              std::string::npos)
        << log.text();
    // Another copy may be writing them.
    EXPECT_TRUE(std::filesystem::exists(folder / ".canvas.json.tmp-4242-3"));
    // No recovery is even started, since it would rewrite a file that another copy may still be
    // recording into.
    EXPECT_EQ(std::find(threads.begin(), threads.end(), "unfinished recordings"), threads.end());
  });
}

// The default claim is Guarded, so no other copy is writing in this folder and the temporary file
// can only be a leftover.
TEST_F(StartupTest, LeftoversOfKilledSavesGoBeforeTheStoresOpen) {
  test::write_bytes(folder / ".canvas.json.tmp-4242-3", "half a store");
  in_fresh_process([this] {
    ProgramState state(platform());
    StartupServices startup = services();
    run_startup(state, startup);
    EXPECT_FALSE(std::filesystem::exists(folder / ".canvas.json.tmp-4242-3"));
  });
}

// The dictation engine over the platform's doubles, made by start-up and driven through its key watch.
class StartedEngine {
 public:
  // The engine uses these members themselves: tests deliver keys through them and read the
  // synthetic input back. This object must therefore live as long as the engine does.
  DictationDesktop desktop() {
    return {.key_source = keys,
            .key_state = key_state,
            .key_translator = translator,
            .synthetic_input = input,
            .clipboard = clipboard,
            .foreground_app = foreground,
            .microphone = std::make_shared<test::FakeAudioInput>(test::FakeAudioInput::Script{}),
            .shell = shell};
  }

  // Typed on the keyboard: lower-case letters and blanks (their key codes are the letters' own).
  void type(std::string_view text) {
    for (const char c : text) {
      const auto code = static_cast<std::uint32_t>(c);
      // The character has to be known to the translator before the key is delivered, or the engine
      // could not tell what was typed.
      translator.set_character(code, static_cast<char32_t>(c));
      // Letter keys carry the code of the capital letter: 'k' is 107, and 107 - 97 + 65 gives 75,
      // which is 'K'.
      const std::uint32_t virtual_key =
          c == ' ' ? virtual_key::Space : static_cast<std::uint32_t>(c - 'a' + 'A');
      press(virtual_key, code);
    }
  }
  void press(std::uint32_t virtual_key, std::uint32_t code = 0) {
    key_down(virtual_key, code);
    key_up(virtual_key, code);
  }
  void key_down(std::uint32_t virtual_key, std::uint32_t code = 0) {
    keys.deliver({virtual_key, code, true, false});
  }
  void key_up(std::uint32_t virtual_key, std::uint32_t code = 0) {
    keys.deliver({virtual_key, code, false, false});
  }

  test::FakeKeySource keys;
  test::FakeKeyStatePoller key_state;
  test::FakeKeyTranslator translator;
  test::FakeSyntheticInput input;
  test::FakeClipboard clipboard;
  test::FakeForegroundApp foreground;
  test::FakeShell shell;
};

// Waits in real time, at most 10 s, for what the engine's own threads do.
template <class Condition>
bool engine_eventually(Condition condition) {
  // Measured on the steady clock because the fixture's fake clock moves only when a test advances
  // it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    // Reached only after the condition has failed, so a condition that already holds returns at
    // once, without a sleep.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST_F(StartupTest, TheDictationEngineIsMadeOnceTheLanguageIsKnownAndSpeaksIt) {
  in_fresh_process([this] {
    // Connects the event sink before start-up, so that the status events of the engine arrive
    // where the test reads them.
    app.publish(windows);
    ProgramState& state = kept_until_exit<ProgramState>(platform());
    StartupServices& startup = kept_until_exit<StartupServices>(services());
    startup.language_override = "es";
    StartedEngine& doubles = kept_until_exit<StartedEngine>();
    auto& engine = kept_until_exit<std::optional<DictationEngine>>();
    // Has to come before run_startup, which makes the engine during its run; until then the
    // optional is empty.
    hand_dictation_engine_to_startup(engine, state, doubles.desktop(), startup);
    run_startup(state, startup);
    ASSERT_TRUE(engine.has_value());
    // The fixture's start_thread dropped the thread bodies, so the test calls this one itself.
    // With the fake key source it returns and leaves the watch in place for the keys delivered
    // below.
    engine->driver().keyboard_hook_thread();
    const auto statuses = [&] {
      std::vector<std::string> texts;
      for (const auto& event : windows.events())
        if (event.event_name == "kovi://flowbar/status")
          texts.push_back(nlohmann::json::parse(event.payload_json).at("text").get<std::string>());
      return texts;
    };

    // A typed Spanish command erases what was typed and adds its task, said in Spanish.
    const std::string typed = "kovi nueva tarea comprar pan";
    // The first tap of Right Ctrl opens the typed command and the second one ends it and has it
    // run.
    doubles.press(virtual_key::RightControl);
    doubles.type(typed);
    doubles.press(virtual_key::RightControl);
    // The command finishes on one of the engine's own threads. Its status is shown after the task
    // is added, so the tasks can be read once the status is there.
    ASSERT_TRUE(engine_eventually([&] { return statuses().size() == 1; }));
    EXPECT_EQ(statuses(), std::vector<std::string>{"A\u00f1adido a Tareas"});
    const auto tasks = state.records.tasks.read([](const TaskStore& store) { return store.items; });
    ASSERT_TRUE(tasks.has_value());
    ASSERT_EQ(tasks->size(), 1u);
    EXPECT_EQ(tasks->front().text, "comprar pan");
    // Only the down events count, so a Backspace pressed and released is one. The typed text has
    // 28 ASCII characters, so 28 are expected.
    std::size_t backspaces = 0;
    for (const auto& batch : doubles.input.batches())
      for (const SyntheticKey& key : batch)
        backspaces += key.virtual_key == virtual_key::Backspace && key.down;
    EXPECT_EQ(backspaces, typed.size());

    // A dictation while no speech model is loaded ends failed, the bar back to idle, in Spanish too:
    // the final pass reached the gesture machine, which took the next press.
    doubles.key_down(virtual_key::LeftControl);
    // The release must not come before the dictation has begun, or there would be nothing for it
    // to end.
    ASSERT_TRUE(engine_eventually([&] { return engine->driver().is_dictation_active(); }));
    // The engine's time is the fake clock, so without this step the key would seem to have been
    // held for no time at all.
    clock.advance_ms(1'000);
    doubles.key_up(virtual_key::LeftControl);
    // Waits for both, since the status can appear before the gesture machine has left the
    // dictation.
    ASSERT_TRUE(
        engine_eventually([&] { return statuses().size() == 2 && !engine->driver().is_dictation_active(); }));
    EXPECT_EQ(statuses().back(), "Sin modelo de transcripci\u00f3n");
  });
}

// The key watch reads the push-to-talk key that start-up took from the settings, not its default
// (Left Ctrl, which the default "fn" maps to as well).
TEST_F(StartupTest, TheDictationEngineWatchesTheKeyOfTheHotkeySetting) {
  // The settings file can be opened only if its key is in the credential store; otherwise start-up
  // would fall back to the default hotkey and the test would prove nothing.
  const DataKey key = store_earlier_runs_key();
  Settings settings = default_settings();
  settings.hotkey = Hotkey::RightShift;
  write_sealed(key, "settings", folder / "settings.json", serialize_settings(settings).value());
  in_fresh_process([this] {
    app.publish(windows);
    ProgramState& state = kept_until_exit<ProgramState>(platform());
    StartupServices& startup = kept_until_exit<StartupServices>(services());
    StartedEngine& doubles = kept_until_exit<StartedEngine>();
    auto& engine = kept_until_exit<std::optional<DictationEngine>>();
    hand_dictation_engine_to_startup(engine, state, doubles.desktop(), startup);
    run_startup(state, startup);
    ASSERT_TRUE(engine.has_value());
    engine->driver().keyboard_hook_thread();

    // A full press and release, so that no held key is left over when Right Shift goes down.
    doubles.press(virtual_key::LeftControl);
    EXPECT_FALSE(engine->driver().is_dictation_active()) << "Left Ctrl is not the push-to-talk key";
    // Held down, not tapped, so that the dictation is still running at the check. The check does
    // not wait: it relies on the key having been handled when the delivery returns.
    doubles.key_down(virtual_key::RightShift);
    EXPECT_TRUE(engine->driver().is_dictation_active());
  });
}

}  // namespace
}  // namespace nuvra
