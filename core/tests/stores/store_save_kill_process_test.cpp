// A process killed in the middle of saving a store never leaves a torn or empty store file: the file
// always opens to one whole record that some save wrote.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "core/storage/encrypted_store_file.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

// Records of very different sizes, each carrying what its size must be.
std::string record_text(std::uint64_t number) {
  const std::size_t padding = (number * 7919) % 300'000;
  return nlohmann::json{{"number", number}, {"padding", std::string(padding, 'x')}}.dump();
}

[[noreturn]] void save_forever(const std::filesystem::path& path) {
  for (std::uint64_t number = 0;; ++number) {
    (void)save_store_encrypted(path, "notes", as_byte_view(record_text(number)));
  }
}

TEST(StoreSaveKill, AKilledSaverLeavesTheLastWholeRecord) {
  test::install_test_data_key();
  test::TemporaryFolder folder;
  const auto path = folder / "canvas.json";
  std::mt19937 random(20261217);
  std::uint64_t highest_seen = 0;

  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) save_forever(path);

    while (!std::filesystem::exists(path)) std::this_thread::sleep_for(std::chrono::microseconds(200));
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(500, 30'000)(random)));
    ASSERT_EQ(::kill(saver, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFSIGNALED(status));

    const LoadedStore loaded = load_encrypted_store(path, "notes");
    ASSERT_EQ(loaded.status, StoreLoadStatus::Decrypted);
    const auto record = nlohmann::json::parse(as_text_view(loaded.content), nullptr, false);
    ASSERT_FALSE(record.is_discarded());
    const auto number = record.at("number").get<std::uint64_t>();
    EXPECT_EQ(as_text_view(loaded.content), record_text(number));
    highest_seen = std::max(highest_seen, number);
  }
  EXPECT_GT(highest_seen, 0u) << "the savers got past their first save";
}

}  // namespace
}  // namespace nuvra
