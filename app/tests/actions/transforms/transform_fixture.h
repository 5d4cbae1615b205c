#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/actions/transforms/transform_action_services.h"
#include "app/tests/actions/cards/card_fixture.h"
#include "platform/fake/fake_foreground_app.h"

namespace nuvra::test {

// The transforms over the cards' doubles, with a local model that answers what the test says and
// keeps every request as "kind-number:text".
class TransformTest : public CardTest {
 protected:
  TransformTest() { write_bytes(model_path, "model"); }

  TransformActionServices transforms() {
    return TransformActionServices{
        .run_local_transform =
            [this](TransformKind kind, std::string_view text) {
              requests.push_back(std::to_string(static_cast<int>(kind)) + ":" + std::string(text));
              return answer;
            },
        .cleanup_model_path = model_path,
        .windows = bar,
        .clock = clock,
        .stats = records.stats,
        .foreground_app = foreground,
        .spanish = spanish,
        .log = log.file(),
    };
  }

  void model_fails(std::string message) {
    answer = WorkerAnswer(std::unexpect, WorkerFailure{WorkerFailure::Kind::Failed, std::move(message), {}});
  }
  void model_unavailable() {
    answer = WorkerAnswer(std::unexpect, WorkerFailure{WorkerFailure::Kind::Unavailable, {}, {}});
  }

  std::filesystem::path model_path = data / "models" / "cleanup.gguf";
  FakeForegroundApp foreground{"nuvra-app"};
  WorkerAnswer answer;
  std::vector<std::string> requests;
};

}  // namespace nuvra::test
