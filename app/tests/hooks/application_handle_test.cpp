/*
 * Tests the handle through which events reach the windows once a sink is published. Events sent
 * before that are dropped, later ones pass through unchanged, and a second publication ends the
 * program. One test sends from four threads during the publication to check that none is lost
 * after it.
 */
#include "app/hooks/application_handle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/fake/recording_event_sink.h"

namespace nuvra {
namespace {

using test::RecordedEvent;
using test::RecordingEventSink;
using ::testing::ElementsAre;

TEST(ApplicationHandle, DropsEventsUntilPublishedThenForwardsThemUnchanged) {
  ApplicationHandle handle;
  RecordingEventSink windows;
  EXPECT_FALSE(handle.is_published());
  // Not queued for later: after publication the sink must hold only the second event.
  handle.emit("kovi_bar", "kovi://flowbar/reminder", "null");

  handle.publish(windows);
  EXPECT_TRUE(handle.is_published());
  handle.emit("main", "kovi://hub/settings-changed", R"({"a":1})");

  EXPECT_THAT(windows.events(),
              ElementsAre(RecordedEvent{"main", "kovi://hub/settings-changed", R"({"a":1})"}));
}

TEST(ApplicationHandle, ThreadsSendingWhileItIsPublishedLoseNothingAfterwards) {
  ApplicationHandle handle;
  RecordingEventSink windows;
  std::atomic<bool> published = false;
  std::atomic<int> sent_after = 0;
  std::vector<std::thread> senders;
  for (int thread = 0; thread < 4; ++thread) {
    senders.emplace_back([&] {
      for (int i = 0; i < 2'000; ++i) {
        // Read before sending: an event sent after this saw the publication must arrive.
        const bool seen = published.load();
        handle.emit("kovi_bar", "e", std::to_string(i));
        if (seen) ++sent_after;
      }
    });
  }
  // The flag is set only after publish returns, so a sender that reads true knows the sink is in
  // place.
  handle.publish(windows);
  published = true;
  for (std::thread& sender : senders) sender.join();

  // Events sent between publish and the flag arrive uncounted, so the sink may hold more than
  // sent_after but not fewer. The upper bound is 4 threads times 2,000 events.
  EXPECT_GE(windows.events().size(), static_cast<std::size_t>(sent_after.load()));
  EXPECT_LE(windows.events().size(), 8'000u);
}

TEST(ApplicationHandleDeathTest, IsPublishedOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ApplicationHandle handle;
  RecordingEventSink windows;
  handle.publish(windows);
  EXPECT_DEATH(handle.publish(windows), "published twice");
}

}  // namespace
}  // namespace nuvra
