#include "app/program/startup_routine.h"

#include <fmt/format.h>

#include <system_error>
#include <utility>

#include "app/cloud/cloud_history_pruning.h"
#include "app/program/data_key_decision.h"
#include "app/program/running_language.h"
#include "app/records/history_retention.h"
#include "app/records/note_records.h"
#include "app/records/recording_expiry.h"
#include "app/records/recording_recovery.h"
#include "app/records/recording_transcript_notice.h"
#include "app/records/task_records.h"
#include "asr/asr_engine.h"
#include "core/documents/document_store.h"
#include "core/documents/recording_store.h"
#include "core/documents/template_store.h"
#include "core/records/cloud_history_store.h"
#include "core/records/contact_store.h"
#include "core/records/dictionary_store.h"
#include "core/records/settings_store.h"
#include "core/records/snippet_store.h"
#include "core/records/stats_store.h"
#include "core/records/task_store.h"
#include "core/records/usage_insights_store.h"
#include "core/runtime/log_line.h"
#include "core/storage/file_names.h"
#include "core/storage/leftover_temporary_files.h"
#include "platform/periodic_loop.h"

namespace nuvra {
namespace {

constexpr std::uint64_t reminder_tick_ms = 15'000;

// The routine's steps, each reading only what the steps before it made.
class Startup {
 public:
  Startup(ProgramState& state, StartupServices& services) : state_(state), services_(services) {}

  void run() {
    const std::filesystem::path data_folder = state_.platform.data_folder();
    if (!claim_data_folder(data_folder)) return;
    const bool new_install = is_new_install(data_folder);
    if (new_install) enable_start_at_login();
    done("data folder");

    run_data_key_decision(state_.platform.credentials, data_folder);
    done("data key");

    open_store(state_.settings, open_settings_store);
    // The defaults are saved at once, so that only this start counts as a new install and a later
    // "off" for the start at login is never turned on again.
    if (new_install) (void)state_.settings.persist();

    const Settings settings = state_.live_settings.settings_snapshot();
    state_.running_language = decide_running_language(services_.language_override, settings.language);
    state_.push_to_talk = push_to_talk_key(settings.hotkey);
    log(fmt::format("[kovi:win] push-to-talk key: {}", state_.push_to_talk.name));
    start("crash-report upload",
          [upload = services_.upload_crash_reports, send = settings.crash_reporting_enabled] {
            if (upload) upload(send);
          });

    open_records();
    start_record_threads();
    start_engine_threads();
    log("[kovi:win] push-to-talk armed (hook + key-state poll) \u2014 hold to talk, double-tap to lock "
        "hands-free. See the line above for which key. Typed commands armed: Right Ctrl, tap to start, "
        "tap again to run.");
  }

 private:
  // One program per data folder: two copies would each save their own records, the last writer
  // silently winning. Leftovers of atomic writes that a killed process left behind are removed once
  // the folder is known to be ours alone.
  bool claim_data_folder(const std::filesystem::path& data_folder) {
    if (services_.claim_instance) {
      const InstanceClaim claim = services_.claim_instance(data_folder);
      switch (claim.outcome) {
        case InstanceClaim::Outcome::Guarded: break;
        case InstanceClaim::Outcome::Unguarded:
          log(
              fmt::format("[kovi:win] cannot take the data folder's instance lock ({}) \u2014 starting "
                          "without it",
                          claim.error));
          return true;
        case InstanceClaim::Outcome::OtherCopyShown:
        case InstanceClaim::Outcome::OtherCopySilent:
          log(claim.outcome == InstanceClaim::Outcome::OtherCopyShown
                  ? "[kovi:win] another Nuvra is already running with this data folder \u2014 brought its "
                    "window to the front, exiting"
                  : "[kovi:win] another Nuvra is already running with this data folder \u2014 exiting");
          if (services_.exit_program) services_.exit_program();
          return false;
      }
    }
    data_folder_ours_ = true;
    const std::size_t removed = remove_atomic_write_leftovers(data_folder);
    if (removed > 0) log(fmt::format("[kovi:win] removed {} unfinished temporary file(s)", removed));
    return true;
  }

  // Whether "settings.json" is absent: a file that exists but cannot be read is no new install.
  static bool is_new_install(const std::filesystem::path& data_folder) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(data_folder / settings_file_name, error);
    return status.type() == std::filesystem::file_type::not_found;
  }

  void enable_start_at_login() {
    if (auto enabled = state_.platform.autostart.enable(); enabled) {
      log("[kovi:win] new install \u2014 enabled open at login by default");
    } else {
      log(fmt::format("[kovi:win] default autostart enable failed: {}", enabled.error()));
    }
  }

  void open_records() {
    PersonalRecords& records = state_.records;
    open_store(records.dictionary, open_dictionary_store);
    open_store(records.snippets, open_snippets_store);
    open_store(records.stats, open_stats_store);
    open_notes_with_scratchpad_import(records.notes, state_.platform.clock);
    done(records.notes.store().name);
    open_store(state_.documents, open_documents_store);
    open_store(state_.templates, open_templates_store);
    open_store(state_.usage_insights, open_usage_insights_store);
    open_store(records.contacts, open_contacts_store);
    open_store(records.tasks, open_tasks_store);
  }

  template <class Record>
  void open_store(StoreHandle<Record>& handle, Record (*open)(const std::filesystem::path& path)) {
    handle.fill_from_file(open);
    done(handle.store().name);
  }

  void start_record_threads() {
    ProgramState& state = state_;
    AppHooks& hooks = state.hooks;
    Clock& clock = state.platform.clock;
    const auto settings = [&state] { return state.live_settings.settings_snapshot(); };

    hooks.check_due_reminders.set(
        [&state] { check_due_reminders(state.records.tasks, state.platform.clock, state.platform.app); });

    apply_history_retention(state.records.stats, clock, history_retention_period(settings));
    start("statistics pass", [&state, settings] {
      history_retention_thread(state.records.stats, state.platform.clock, settings);
    });

    open_store(state.recordings, open_recordings_store);
    hooks.recording_retention_period.set([settings] { return recording_retention_period(settings); });
    hooks.current_asr_engine.set([&state]() -> std::optional<AsrEngine> {
      return state.asr_models ? state.asr_models->current_asr_engine() : std::nullopt;
    });
    hooks.asr_decode_lock.set([] { return &asr_decode_lock(); });
    hooks.ui_is_spanish.set([&state] { return state.running_language == Language::Spanish; });
    hooks.recordings_transcription_enabled.set(
        [settings] { return settings().recording_transcription_enabled; });
    hooks.notify_recording_transcript_ready.set(
        [&state](std::uint64_t id) { notify_recording_transcript_ready(state.platform.app, id); });

    // Listed before this run can start a recording of its own.
    if (data_folder_ours_) {
      std::vector<std::string> unfinished = unlisted_recording_files(state.recordings);
      if (!unfinished.empty()) {
        start("unfinished recordings", [&state, unfinished = std::move(unfinished), log = services_.log] {
          recover_unfinished_recordings(state.recordings, state.recording_control, unfinished,
                                        state.platform.clock, system_file_operations(), log);
        });
      }
    }
    sweep_expired_recordings(state.recordings, clock, hooks);
    start("recordings expiry sweep",
          [&state] { recording_expiry_thread(state.recordings, state.platform.clock, state.hooks); });

    open_store(state.cloud_history, open_cloud_history_store);
    hooks.cloud_history_retention_period.set([settings] { return cloud_history_retention_period(settings); });
    prune_cloud_history(state.cloud_history, clock, hooks);
    start("cloud-history prune",
          [&state] { cloud_history_pruning_thread(state.cloud_history, state.platform.clock, state.hooks); });

    hooks.check_due_reminders.run();
    start("reminder ticker", [&state] {
      run_periodic_loop(state.platform.clock, reminder_tick_ms,
                        [&state](std::uint64_t) { state.hooks.check_due_reminders.run(); });
    });
  }

  void start_engine_threads() {
    ProgramState& state = state_;
    if (services_.create_dictation_engine) {
      services_.create_dictation_engine();
      done("dictation engine");
    }
    if (services_.gesture_tick) start("gesture tick", std::move(services_.gesture_tick));

    state.asr_models.emplace(AsrModelServices{
        .data_folder = state.platform.data_folder(),
        .clock = state.platform.clock,
        .settings_snapshot = [&state] { return state.live_settings.settings_snapshot(); },
        .read_cleanup_mode = [&state] { return state.live_settings.read_cleanup_mode(); },
        .worker = state.worker,
        .worker_generation = state.worker_generation,
        .verify_model_file = [&state](ModelKind kind) { return state.downloader.verify_model_file(kind); },
        .activity = state.activity,
        .spanish = state.running_language == Language::Spanish,
    });
    AsrModelLoader& models = *state.asr_models;
    const std::uint64_t first_load = models.take_load_sequence();
    start("speech-model loader", [&models, first_load] { models.asr_load_thread(first_load); });
    start("warm-up", [&models] { models.startup_warmup_thread(); });
    start("idle thread", [&models] { models.idle_rewarm_thread(); });

    if (services_.keyboard_hook) start("keyboard hook", std::move(services_.keyboard_hook));
    if (services_.key_poll) start("key poll", std::move(services_.key_poll));
  }

  void start(std::string name, ThreadBody body) {
    const std::string step = "thread: " + name;
    services_.start_thread(std::move(name), std::move(body));
    done(step);
  }

  void done(std::string_view step) {
    if (services_.on_step) services_.on_step(step);
  }

  void log(std::string_view line) { write_log_line(services_.log, line); }

  ProgramState& state_;
  StartupServices& services_;
  bool data_folder_ours_ = false;  // this copy holds the data folder's lock, or nothing guards it
};

}  // namespace

void run_startup(ProgramState& state, StartupServices& services) { Startup(state, services).run(); }

}  // namespace nuvra
