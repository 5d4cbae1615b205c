#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/cloud/cloud_retry_list.h"
#include "app/cloud/quick_entry_attachment.h"
#include "app/commands/picked_paths.h"
#include "app/dictation/dictation_activity.h"
#include "app/dictation/dictation_sessions.h"
#include "app/hooks/app_hooks.h"
#include "app/hooks/application_handle.h"
#include "app/local_worker/worker_generation.h"
#include "app/local_worker/worker_slot.h"
#include "app/models/asr_model_loader.h"
#include "app/models/model_downloader.h"
#include "app/program/push_to_talk_key.h"
#include "app/records/live_settings.h"
#include "app/records/personal_records.h"
#include "core/documents/document_store.h"
#include "core/documents/recording_control.h"
#include "core/documents/recording_store.h"
#include "core/documents/template_store.h"
#include "core/local_model/model_catalogue.h"
#include "core/records/cloud_history_store.h"
#include "core/records/settings.h"
#include "core/records/usage_insights_store.h"
#include "core/storage/data_folder.h"
#include "core/stores/damaged_store_reset.h"
#include "core/stores/store_handle.h"
#include "core/stores/store_reset_table.h"
#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/process_launcher.h"
#include "platform/window_shell.h"

namespace nuvra {

// What the program reaches outside itself. The references outlive the program's state.
struct ProgramPlatform {
  Clock& clock;  // monotonic milliseconds since the program started: the engine's time base
  CredentialStore& credentials;
  Autostart& autostart;
  ProcessLauncher& processes;
  ApplicationHandle& app;                // the engine's copy of the application handle
  std::filesystem::path own_executable;  // own_executable_path(): where the worker and resources lie
  std::filesystem::path (*data_folder)() = user_data_dir;
  // The model files and their pins. Tests of the whole program hand in rows pinned to their tiny
  // generated models; the program keeps the real catalogue.
  const ModelCatalogue& models = model_catalogue();
  // How the model downloads reach their addresses; tests that serve models over loopback allow plain
  // HTTP here.
  HttpClientOptions model_downloads_http = {};
  // The program's windows, which a change of the bar's corner moves; none in tests without windows.
  WindowShell* windows = nullptr;
};

// Every process-wide object of the program, created empty once and filled by the start-up routine
// (startup_routine.h) before any window, command or thread reads it. The program has one; tests make
// their own over a temporary data folder.
//
// Locks: each store handle has its own mutex and no code holds two; the settings handle's mutex may
// be held while the worker generation's is taken, never the reverse; the worker slot's locks come
// before the worker generation's.
class ProgramState {
 public:
  explicit ProgramState(const ProgramPlatform& platform);
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  // The handles a storage-issue reset or retry acts on.
  ResettableStores resettable_stores();
  // Each resettable store's reset by name; the settings' takes its turn with the settings changes'
  // saves, so that none of them lands after it.
  StoreResetTable store_resets();

  const ProgramPlatform platform;

  StoreHandle<Settings> settings;
  PersonalRecords records;  // dictionary, snippets, stats, notes, contacts, tasks
  StoreHandle<DocumentStore> documents;
  StoreHandle<TemplateStore> templates;
  StoreHandle<UsageInsightsState> usage_insights;
  StoreHandle<RecordingStore> recordings;
  StoreHandle<CloudHistoryStore> cloud_history;
  RecordingControl recording_control;  // the recording-in-progress slot

  WorkerGeneration worker_generation;
  WorkerSlot worker;
  LiveSettings live_settings;  // every read and change of the settings goes through it
  DictationActivity activity;
  // The dictations in flight: current session, captures, incremental record (dictation_pipeline.h).
  DictationSessions dictation_sessions;
  ModelDownloader downloader;
  AppHooks hooks;
  // Failed cloud requests kept for "Try again", aged on the platform's monotonic clock.
  CloudRetryList cloud_retries{platform.clock};
  // The file or screenshot the bar's quick entry will send with its next instruction.
  QuickEntryAttachmentSlot quick_entry_attachment;
  // Files the core's own dialogs picked and handed to a page, which may name them back.
  PickedPaths picked_files;
  // Folders the bulk generation's folder dialog picked and handed to a page, likewise.
  PickedPaths picked_folders;

  // The hub's time-zone offset in minutes, UTC minus local time, as the last set_tz_offset gave it;
  // 0 before. The reminder times of voice and typed commands read it.
  std::atomic<std::int32_t> ui_tz_offset_minutes{0};

  // Written once by start-up before any thread that reads them starts.
  Language running_language = Language::English;
  PushToTalkKey push_to_talk = push_to_talk_key(Hotkey::Fn);
  // Created by start-up once the running language is known (its warm-ups speak it).
  std::optional<AsrModelLoader> asr_models;
};

}  // namespace nuvra
