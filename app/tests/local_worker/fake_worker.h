#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/local_worker/worker_connection.h"
#include "app/local_worker/worker_executable.h"
#include "app/local_worker/worker_generation.h"
#include "app/local_worker/worker_slot.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_process_launcher.h"

namespace nuvra::test {

// The answer line a worker writes for `text`.
inline std::string answer_line(std::string_view text) {
  return nlohmann::json{{"text", std::string(text)}}.dump() + "\n";
}

// The purpose and the last message's text of a request line.
inline std::string request_purpose(std::string_view line) {
  return nlohmann::json::parse(line).at("purpose").get<std::string>();
}
inline std::string request_last_content(std::string_view line) {
  return nlohmann::json::parse(line).at("messages").back().at("content").get<std::string>();
}

// A worker slot over scripted children: a data folder that holds a stand-in worker program and model
// file for the start to find, a fake clock that runs time-outs at once, and the fake launcher.
class FakeWorkerTest : public ::testing::Test {
 protected:
  explicit FakeWorkerTest(FakeProcessLauncher::Script script =
                              [](std::string_view) { return FakeProcessLauncher::Reply{answer_line("ok")}; })
      : launcher(clock, std::move(script)) {
    write_bytes(folder / worker_executable_name, "");
    write_bytes(model_path(), "");
  }

  std::filesystem::path model_path() const { return folder / "models" / "model.gguf"; }
  WorkerStartPlan plan() const { return {{folder.path()}, model_path(), folder.path()}; }
  WorkerSlot::Starter starter() {
    return [this] { return start_local_worker(launcher, plan()); };
  }

  TemporaryFolder folder;
  FakeClock clock;
  FakeProcessLauncher launcher;
  WorkerGeneration generation;
  WorkerSlot slot{starter(), clock, generation};
};

}  // namespace nuvra::test
