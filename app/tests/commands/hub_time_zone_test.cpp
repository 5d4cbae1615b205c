#include "app/commands/hub_time_zone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "app/tests/commands/command_rig.h"
#include "core/json/strict_json.h"
#include "core/records/usage_insights_store.h"
#include "core/storage/file_names.h"

namespace nuvra {
namespace {

// The uploads started, as (offset, enabled). Their threads share the record, so that one still ending
// after the test has what it touches.
class RecordedUploads {
 public:
  UsageInsightsUpload upload() {
    return [record = record_](std::int32_t offset, bool enabled) {
      const std::scoped_lock lock(record->mutex);
      record->started.emplace_back(offset, enabled);
      record->changed.notify_all();
    };
  }
  // Waits (at most ten seconds) for `count` uploads to have started.
  std::vector<std::pair<std::int32_t, bool>> wait_for(std::size_t count) {
    std::unique_lock lock(record_->mutex);
    record_->changed.wait_for(lock, std::chrono::seconds(10),
                              [&] { return record_->started.size() >= count; });
    return record_->started;
  }

 private:
  struct Record {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::int32_t, bool>> started;
  };
  std::shared_ptr<Record> record_ = std::make_shared<Record>();
};

std::expected<std::string, JsonError> set_offset(test::CommandRig& rig, const UsageInsightsUpload& upload,
                                                 std::string_view arguments) {
  const nlohmann::json parsed = parse_strict_json(arguments).value();
  return set_tz_offset_command(rig.ui_tz_offset_minutes, rig.state.live_settings, upload, JsonNode(parsed));
}

TEST(HubTimeZone, EachOffsetIsTheHubsAtOnceAndStartsAnUploadWithIt) {
  test::CommandRig rig;
  RecordedUploads uploads;
  EXPECT_EQ(set_offset(rig, uploads.upload(), R"({"tzOffsetMinutes": 300})").value(), "null");
  EXPECT_EQ(rig.ui_tz_offset_minutes.load(), 300);

  Settings settings = rig.state.live_settings.settings_snapshot();
  settings.usage_insights_enabled = false;
  ASSERT_TRUE(rig.state.live_settings.apply_settings_change(settings).has_value());
  EXPECT_EQ(set_offset(rig, uploads.upload(), R"({"tzOffsetMinutes": -330})").value(), "null");
  EXPECT_EQ(rig.ui_tz_offset_minutes.load(), -330);

  // The uploads run on threads of their own, in either order.
  auto started = uploads.wait_for(2);
  std::ranges::sort(started);
  EXPECT_EQ(started, (std::vector<std::pair<std::int32_t, bool>>{{-330, false}, {300, true}}));
}

TEST(HubTimeZone, AnOffsetThatIsNoSigned32BitNumberChangesNothing) {
  test::CommandRig rig;
  RecordedUploads uploads;
  rig.ui_tz_offset_minutes = 60;
  EXPECT_FALSE(set_offset(rig, uploads.upload(), R"({"tzOffsetMinutes": 2147483648})").has_value());
  EXPECT_FALSE(set_offset(rig, uploads.upload(), R"({"tzOffsetMinutes": "300"})").has_value());
  EXPECT_EQ(rig.ui_tz_offset_minutes.load(), 60);
  // Without an upload there is no thread to start.
  EXPECT_EQ(set_offset(rig, {}, R"({"tzOffsetMinutes": 0})").value(), "null");
  EXPECT_EQ(rig.ui_tz_offset_minutes.load(), 0);
}

// The program's upload works on the program's own store and data folder. It may run once per process:
// this is the only test of the binary that makes one.
TEST(HubTimeZone, TheProgramsUploadMarksTheMonthInTheProgramsStoreOnce) {
  test::CommandRig rig;
  rig.state.usage_insights.fill(UsageInsightsState{});
  const UsageInsightsUpload upload = program_usage_insights_upload(rig.state, "");

  // 2023-11-14: October is the month reported.
  upload(0, false);
  EXPECT_EQ(open_usage_insights_store(rig.folder / usage_insights_file_name).last_sent_month, "2023-10");

  rig.clock.set_unix_seconds(1'700'000'000 + 40 * 86'400);
  program_usage_insights_upload(rig.state, "")(0, false);
  EXPECT_EQ(open_usage_insights_store(rig.folder / usage_insights_file_name).last_sent_month, "2023-10");
}

}  // namespace
}  // namespace nuvra
