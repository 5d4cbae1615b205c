#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "core/stores/store_status.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra::test {

// A store's file in a fresh folder, with the data key installed. A store's name is one entry in the
// process-wide lock and notice sets, so each test starts and ends with it clean.
class StoreFileTest : public ::testing::Test {
 protected:
  StoreFileTest(std::string store_name, const std::string& file_name)
      : store_name_(std::move(store_name)), path(folder / file_name) {}

  void SetUp() override {
    install_test_data_key();
    reset_status();
  }
  void TearDown() override { reset_status(); }

 private:
  void reset_status() const {
    unlock_store(store_name_);
    clear_store_notices(store_name_);
  }

  std::string store_name_;

 protected:
  TemporaryFolder folder;
  std::filesystem::path path;
};

}  // namespace nuvra::test
