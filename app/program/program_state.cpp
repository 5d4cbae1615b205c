#include "app/program/program_state.h"

#include "app/local_worker/local_model_path.h"
#include "app/local_worker/worker_connection.h"
#include "app/local_worker/worker_executable.h"
#include "app/program/resource_folder.h"
#include "core/records/settings_store.h"

namespace nuvra {

ProgramState::ProgramState(const ProgramPlatform& platform)
    : platform(platform),
      settings(settings_store, platform.data_folder),
      records(platform.data_folder),
      documents(documents_store, platform.data_folder),
      templates(templates_store, platform.data_folder),
      usage_insights(usage_insights_store, platform.data_folder),
      recordings(recordings_store, platform.data_folder),
      cloud_history(cloud_history_store, platform.data_folder),
      worker(
          [this] {
            const std::filesystem::path data_folder = this->platform.data_folder();
            return start_local_worker(this->platform.processes,
                                      {worker_search_folders(this->platform.own_executable.parent_path()),
                                       local_llm_model_path(data_folder), data_folder});
          },
          platform.clock, worker_generation),
      live_settings(settings, worker_generation,
                    {.worker = worker,
                     .reload_asr_model =
                         [this] {
                           if (asr_models) asr_models->asr_reload_thread();
                         },
                     .replace_overlay_bar =
                         [this] {
                           if (this->platform.windows == nullptr) return;
                           // The latest corner: of overlapping changes, the last one's stands.
                           this->platform.windows->replace_overlay_bar(
                               live_settings.settings_snapshot().overlay_corner);
                         },
                     .spawn = spawn_detached_thread}),
      downloader(ModelDownloaderServices{
          .catalogue = platform.models,
          .data_folder = platform.data_folder(),
          .resource_folder = [file = platform.own_executable] { return program_resource_folder(file); },
          .events = &platform.app,
          .clock = platform.clock,
          .http_options = platform.model_downloads_http,
          .on_installed =
              [this] {
                if (asr_models) asr_models->spawn_asr_model_load();
              },
      }) {}

ResettableStores ProgramState::resettable_stores() {
  return {records.notes, records.contacts, records.dictionary, usage_insights, documents,
          settings,      records.snippets, templates,          records.tasks,  records.stats,
          cloud_history, recordings,       recording_control};
}

StoreResetTable ProgramState::store_resets() {
  StoreResetTable table = store_reset_table(resettable_stores());
  add_store_reset(table, settings,
                  [this](StoreHandle<Settings>&) { return live_settings.reset_settings_store(); });
  return table;
}

}  // namespace nuvra
