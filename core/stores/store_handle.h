#pragma once

// The process-wide handle of one store: its record in memory, the mutex that guards it, and its
// save to the store's file in the data folder. Each store has exactly one, created empty at launch
// and filled once by start-up:
//
//   StoreHandle<NoteStore> notes_handle(notes_store);                 // notes_store: json_store.h
//   notes_handle.fill_from_file(open_notes_store);                    // start-up, once
//
// Every later change follows one pattern: lock, change the record, save while still holding the lock.
//
//   auto saved = notes_handle.update([&](NoteStore& notes) { add_note(notes, ...); });
//
// or, where the caller decides what to save or takes a change back after a failed save:
//
//   auto access = notes_handle.access();           // fails with "notes store is not initialized"
//   if (!access) return ...;
//   if (erase_note(access->record(), id)) auto saved = access->save();
//
// A failed save leaves the change in memory; the save has recorded a notice that the file is behind,
// and the next successful save writes the whole record. Lock order: a thread holds at most one store's
// mutex at a time; the locked set and notice set (store_status.h) are taken inside it, never around it.

#include <atomic>
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/runtime/fatal.h"
#include "core/storage/data_folder.h"
#include "core/stores/json_store.h"
#include "core/stores/store_error.h"

namespace nuvra {

template <class Record>
class StoreHandle {
 public:
  // `data_folder` is where the store's file lies, asked afresh at each save.
  explicit StoreHandle(const JsonStore<Record>& store, std::filesystem::path (*data_folder)() = user_data_dir)
      : store_(store), data_folder_(data_folder) {}
  StoreHandle(const StoreHandle&) = delete;
  StoreHandle& operator=(const StoreHandle&) = delete;

  // Exclusive use of the record, holding the store's mutex until it goes away.
  class Access {
   public:
    Record& record() { return *handle_->record_; }
    // Saves the record as it stands now to the store's file in the data folder.
    [[nodiscard]] std::expected<void, StoreError> save() {
      return save_json_store(handle_->store_, *handle_->record_, handle_->file_path());
    }
    // Saves another record in the record's place, e.g. a reset's fresh one before it replaces it.
    [[nodiscard]] std::expected<void, StoreError> save(const Record& record) {
      return save_json_store(handle_->store_, record, handle_->file_path());
    }

   private:
    friend class StoreHandle;
    explicit Access(StoreHandle& handle) : handle_(&handle), lock_(handle.mutex_) {}
    StoreHandle* handle_;
    std::unique_lock<std::mutex> lock_;
  };

  const JsonStore<Record>& store() const { return store_; }
  // The folder of the store's file, and of the stored files the store lists.
  std::filesystem::path data_folder() const { return data_folder_(); }

  // Start-up fills the handle once with the record the store's open operation gave.
  void fill(Record record) {
    const std::scoped_lock lock(mutex_);
    if (filled_.load(std::memory_order_relaxed)) fatal(std::string(store_.name) + " store filled twice");
    record_.emplace(std::move(record));
    filled_.store(true, std::memory_order_release);
  }

  // Start-up's opening of a store that needs nothing more: fills the handle with what the store's
  // open operation (which never fails) makes of its file in the data folder.
  void fill_from_file(Record (*open_store)(const std::filesystem::path& path)) { fill(open_store(file_path())); }

  bool is_initialized() const { return filled_.load(std::memory_order_acquire); }

  // Takes the store's mutex; fails with "{name} store is not initialized" before start-up filled it.
  [[nodiscard]] std::expected<Access, StoreError> access() {
    if (!is_initialized()) return std::unexpected(StoreError::not_initialized(store_.name));
    return Access(*this);
  }

  // Applies the change and saves, under the mutex. The change stays in memory when the save fails.
  template <class Change>
  [[nodiscard]] std::expected<void, StoreError> update(Change&& change) {
    auto access = this->access();
    if (!access) return std::unexpected(std::move(access.error()));
    std::forward<Change>(change)(access->record());
    return access->save();
  }

  // Writes the record as it stands: the hub's retry after a failed write.
  [[nodiscard]] std::expected<void, StoreError> persist() {
    auto access = this->access();
    if (!access) return std::unexpected(std::move(access.error()));
    return access->save();
  }

  // Answers read(record) under the mutex, e.g. a copy for a UI command.
  template <class Read>
  auto read(Read&& read) -> std::expected<std::invoke_result_t<Read, const Record&>, StoreError> {
    auto access = this->access();
    if (!access) return std::unexpected(std::move(access.error()));
    const Record& record = access->record();
    if constexpr (std::is_void_v<std::invoke_result_t<Read, const Record&>>) {
      std::forward<Read>(read)(record);
      return {};
    } else {
      return std::forward<Read>(read)(record);
    }
  }

 private:
  std::filesystem::path file_path() const { return data_folder() / store_.file_name; }

  const JsonStore<Record> store_;
  std::filesystem::path (*data_folder_)();
  std::mutex mutex_;
  std::atomic<bool> filled_{false};
  std::optional<Record> record_;  // guarded by mutex_
};

}  // namespace nuvra
