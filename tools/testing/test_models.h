#pragma once

#include <string>
#include <vector>

namespace nuvra {

// The build's tiny models: random weights, and one whose greedy answer is " he" forever. The test
// target gets NUVRA_TEST_MODELS_DIR from nuvra_use_test_models.
inline const std::string random_model = NUVRA_TEST_MODELS_DIR "/tiny-llama.gguf";
inline const std::string he_model = NUVRA_TEST_MODELS_DIR "/tiny-llama-he.gguf";

// A tiny model whose greedy answer cycles through `pieces`, written on first use into the test's
// temporary folder.
std::string forced_model(const std::vector<std::string>& pieces);

}  // namespace nuvra
