#include "app/cloud/cloud_history_pruning.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "app/tests/records/record_handle_test.h"
#include "core/stores/store_status.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;

constexpr std::uint64_t pruning_now = 1'700'000'000;  // the fixture's clock
constexpr std::uint64_t pruning_thirty_days = 2'592'000;

CloudHistoryItem pruning_item(std::uint64_t id, std::uint64_t ts_unix) {
  return {id,        ts_unix,     CloudProvider::Anthropic, "summarise", "a summary", "model", 10, 20, false,
          "Notepad", std::nullopt};
}

std::vector<std::uint64_t> pruning_ids(const CloudHistoryStore& store) {
  std::vector<std::uint64_t> ids;
  for (const CloudHistoryItem& item : store.items) ids.push_back(item.id);
  return ids;
}

class CloudHistoryPruningTest : public test::RecordHandleTest<CloudHistoryStore> {
 protected:
  CloudHistoryPruningTest() : RecordHandleTest(cloud_history_store) {}

  void set_retention(std::optional<std::uint64_t> period) {
    hooks.cloud_history_retention_period.set([period] { return period; });
  }
  // Recorded exactly thirty days before the clock (1), a second later (2), and in the future (3).
  void fill_three_items() {
    handle.fill(CloudHistoryStore{
        {pruning_item(1, pruning_now - pruning_thirty_days),
         pruning_item(2, pruning_now - pruning_thirty_days + 1), pruning_item(3, pruning_now + 3'600)},
        12,
        {{"2023-10", 12}}});
  }

  AppHooks hooks;
};

TEST_F(CloudHistoryPruningTest, AnUnfilledHandleIsLeftAlone) {
  set_retention(0);
  prune_cloud_history(handle, clock, hooks);
  EXPECT_FALSE(handle.is_initialized());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(CloudHistoryPruningTest, AnItemIsRemovedOnceItsRetentionHasPassedAndTheStoreSaved) {
  fill_three_items();
  set_retention(pruning_thirty_days);

  prune_cloud_history(handle, clock, hooks);

  const CloudHistoryStore stored = on_disk();
  EXPECT_EQ(stored, in_memory());
  EXPECT_THAT(pruning_ids(stored), ElementsAre(2, 3));
  EXPECT_EQ(stored.lifetime_actions, 12u) << "pruning lowers no count";
  EXPECT_EQ(stored.actions_by_month.at("2023-10"), 12u);
}

TEST_F(CloudHistoryPruningTest, APassThatRemovesNothingWritesNothing) {
  struct Case {
    const char* name;
    bool hook_set;
    std::optional<std::uint64_t> period;
  };
  const Case cases[] = {{"hook unset", false, std::nullopt},
                        {"indefinite", true, std::nullopt},
                        {"nothing old enough", true, pruning_thirty_days + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppHooks own_hooks;
    if (c.hook_set) own_hooks.cloud_history_retention_period.set([&] { return c.period; });
    StoreHandle<CloudHistoryStore> history(cloud_history_store, test::current_record_data_folder);
    history.fill(CloudHistoryStore{{pruning_item(1, pruning_now - pruning_thirty_days)}, 1, {}});

    prune_cloud_history(history, clock, own_hooks);

    EXPECT_EQ(history.read([](const CloudHistoryStore& store) { return store.items.size(); }), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST_F(CloudHistoryPruningTest, AFailedSaveKeepsTheRemovalInMemory) {
  fill_three_items();
  set_retention(pruning_thirty_days);
  lock_store("cloud_history");

  prune_cloud_history(handle, clock, hooks);

  EXPECT_THAT(pruning_ids(in_memory()), ElementsAre(2, 3));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(CloudHistoryPruningTest, TheDailyThreadPrunesOneDayAfterItStarts) {
  fill_three_items();
  std::stop_source stop;
  hooks.cloud_history_retention_period.set([&] {
    stop.request_stop();
    return std::optional<std::uint64_t>(pruning_thirty_days);
  });

  cloud_history_pruning_thread(handle, clock, hooks, stop.get_token());

  EXPECT_EQ(clock.sleeps(), std::vector<std::uint64_t>{86'400'000});
  EXPECT_THAT(pruning_ids(on_disk()), ElementsAre(3)) << "both thirty-day items are older a day later";
}

TEST_F(CloudHistoryPruningTest, ThePeriodIsTheCloudHistorySettingOfAFreshSnapshot) {
  Settings settings;
  settings.history_retention = HistoryRetention::ThreeMonths;
  settings.cloud_history_retention = HistoryRetention::OneYear;
  const auto snapshot = [&] { return settings; };
  EXPECT_EQ(cloud_history_retention_period(snapshot), 31'536'000u);
  settings.cloud_history_retention = HistoryRetention::Indefinite;
  EXPECT_EQ(cloud_history_retention_period(snapshot), std::nullopt);
}

}  // namespace
}  // namespace nuvra
