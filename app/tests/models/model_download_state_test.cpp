/*
 * Checks the in-memory record of model downloads and the JSON text that reports it. The first test
 * takes one entry through a claim, progress, a failed end, a second claim and a good end, reading
 * a new snapshot after each end and each claim it inspects. The second fixes the exact text of a
 * single status, of a list and of the progress event, whose payload is the same text as the single
 * status.
 */
#include "app/models/model_download_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/models/model_download_status.h"
#include "platform/fake/recording_event_sink.h"

namespace nuvra {
namespace {

TEST(ModelDownloadStates, OneClaimAtATimeAndEachEndKeepsWhatItShould) {
  ModelDownloadStates states;
  // Before a claim the entry is an empty optional, so a reader has to check it before using it.
  EXPECT_FALSE(states.snapshot()[1].has_value());

  ASSERT_TRUE(states.claim(ModelKind::AsrSmall));
  EXPECT_FALSE(states.claim(ModelKind::AsrSmall));
  EXPECT_TRUE(states.claim(ModelKind::AsrBase));  // another model is its own entry
  states.set_progress(ModelKind::AsrSmall, 500, 2'000);
  states.set_corrupted(ModelKind::AsrSmall, true);
  // A text ends the claim as a failure; nullopt, further down, ends it as a success.
  states.finish(ModelKind::AsrSmall, "checksum mismatch");

  // The entry is copied here, so small does not follow later changes and is read again after each
  // step.
  auto small = *states.snapshot()[1];
  EXPECT_FALSE(small.downloading);
  EXPECT_EQ(small.error, "checksum mismatch");
  EXPECT_EQ(small.corrupted, true);  // a failure leaves the last check's finding
  EXPECT_EQ(small.bytes_downloaded, 500u);

  // A new claim clears the error and the received count, and keeps the total and the finding.
  ASSERT_TRUE(states.claim(ModelKind::AsrSmall));
  small = *states.snapshot()[1];
  EXPECT_TRUE(small.downloading);
  EXPECT_EQ(small.error, std::nullopt);
  EXPECT_EQ(small.bytes_downloaded, 0u);
  EXPECT_EQ(small.total_bytes, 2'000u);
  EXPECT_EQ(small.corrupted, true);

  states.finish(ModelKind::AsrSmall, std::nullopt);
  small = *states.snapshot()[1];
  EXPECT_FALSE(small.downloading);
  EXPECT_EQ(small.corrupted, false);  // a successful install is a good file
  EXPECT_FALSE(states.snapshot()[2].has_value());
}

TEST(ModelDownloadStatusJson, WritesTheKeysInOrderWithoutWhiteSpace) {
  // The quotes inside the error have to come out escaped, or the text would stop being valid JSON.
  const ModelDownloadStatus failed{.kind = ModelKind::CleanupHalf,
                                   .filename = "qwen3-0.6b-instruct-q4_k_m.gguf",
                                   .exists = false,
                                   .downloading = false,
                                   .bytes_downloaded = 0,
                                   .total_bytes = 484'220'320,
                                   .error = "checksum mismatch for \"x\"",
                                   .corrupted = false};
  // The received count is 2^64 - 1, the largest 64-bit value. It must be written digit for digit:
  // a detour through a double would round it to 18446744073709551616.
  const ModelDownloadStatus running{.kind = ModelKind::AsrBase,
                                    .filename = "ggml-base.bin",
                                    .exists = true,
                                    .downloading = true,
                                    .bytes_downloaded = 18'446'744'073'709'551'615u,
                                    .total_bytes = 148'000'000,
                                    .error = std::nullopt,
                                    .corrupted = true};
  EXPECT_EQ(model_download_status_json(failed),
            R"({"kind":"cleanup_half","filename":"qwen3-0.6b-instruct-q4_k_m.gguf","exists":false,)"
            R"("downloading":false,"bytes_downloaded":0,"total_bytes":484220320,)"
            R"("error":"checksum mismatch for \"x\"","corrupted":false})");
  const std::string running_json =
      R"({"kind":"asr_base","filename":"ggml-base.bin","exists":true,"downloading":true,)"
      R"("bytes_downloaded":18446744073709551615,"total_bytes":148000000,"error":null,"corrupted":true})";
  EXPECT_EQ(model_download_status_json(running), running_json);

  const ModelDownloadStatus both[] = {running, running};
  EXPECT_EQ(model_download_statuses_json(both), "[" + running_json + "," + running_json + "]");

  test::RecordingEventSink events;
  emit_download_progress(events, running);
  EXPECT_EQ(events.events(),
            (std::vector<test::RecordedEvent>{{"main", "kovi://hub/download-progress", running_json}}));
}

}  // namespace
}  // namespace nuvra
