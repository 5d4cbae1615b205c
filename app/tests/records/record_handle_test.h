#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/json/strict_json.h"
#include "core/stores/json_store.h"
#include "core/stores/store_handle.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_clock.h"

namespace nuvra::test {

// The data folder of the handle under test: a handle asks a plain function for it.
inline std::filesystem::path& record_data_folder() {
  static std::filesystem::path folder;
  return folder;
}
inline std::filesystem::path current_record_data_folder() { return record_data_folder(); }

// A store's process-wide handle, unfilled, over a fresh data folder (the fixture's `folder`; `path` is
// the store's file in it), with the data key installed, the store's name clean in the locked and notice
// sets, and a fake clock.
template <class Record>
class RecordHandleTest : public StoreFileTest {
 protected:
  explicit RecordHandleTest(const JsonStore<Record>& store)
      : StoreFileTest(std::string(store.name), std::string(store.file_name)),
        handle(store, current_record_data_folder) {}

  void SetUp() override {
    StoreFileTest::SetUp();
    record_data_folder() = folder.path();
  }

  Record in_memory() {
    return handle.read([](const Record& record) { return record; }).value();
  }
  // What the store's file holds: sealing takes a fresh nonce at each save, so equal bytes before and
  // after a call show that it saved nothing.
  std::string file_bytes() const { return read_bytes(path); }
  Record on_disk() const { return open_json_store(handle.store(), path); }

  StoreHandle<Record> handle;
  FakeClock clock;
};

// A command's arguments object from its JSON text.
inline nlohmann::json command_arguments(std::string_view text) { return parse_strict_json(text).value(); }

}  // namespace nuvra::test
