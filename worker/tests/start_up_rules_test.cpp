/*
 * Checks the small decisions the worker takes as it starts: how many threads to use, which model
 * path to take, whether that path names a Qwen3 model, and how a fatal error is printed. The
 * functions get their inputs as arguments, so apart from the processor count nothing here depends
 * on the machine.
 */
#include <gtest/gtest.h>

#include "core/runtime/processor_count.h"
#include "worker/fatal_error.h"
#include "worker/model_path.h"
#include "worker/thread_count.h"

namespace nuvra {
namespace {

TEST(StartUpRules, LeavesOneProcessorFreeAndNeverExceedsTheLibraryDefault) {
  // The expected counts are one less than the smaller argument, but at least 1: for 8 and 4 that
  // is 4 - 1 = 3, and for 64 and 0 the floor applies.
  EXPECT_EQ(worker_thread_count(8, 4), 3);
  EXPECT_EQ(worker_thread_count(3, 4), 2);
  EXPECT_EQ(worker_thread_count(2, 4), 1);
  EXPECT_EQ(worker_thread_count(1, 4), 1);
  EXPECT_EQ(worker_thread_count(64, 0), 1);
  EXPECT_EQ(thread_count_log_line(8, 3, 4, 4),
            "[llm-worker] logical=8 threads=3  (llama.cpp defaults: n_threads=4 n_threads_batch=4)");
  EXPECT_GE(logical_processor_count(), 1);
}

TEST(StartUpRules, TakesTheModelPathFromTheFirstArgumentThenTheEnvironment) {
  const char* with_arguments[] = {"nuvra-llm-worker", "/models/a.gguf", "/ignored.gguf"};
  EXPECT_EQ(find_model_path(3, with_arguments, "/models/b.gguf"), "/models/a.gguf");
  const char* empty_argument[] = {"nuvra-llm-worker", ""};
  // An empty argument still wins over the environment; only a missing one falls back to it.
  EXPECT_EQ(find_model_path(2, empty_argument, "/models/b.gguf"), "");
  const char* program_only[] = {"nuvra-llm-worker"};
  EXPECT_EQ(find_model_path(1, program_only, "/models/b.gguf"), "/models/b.gguf");
  EXPECT_EQ(find_model_path(1, program_only, ""), "");
  EXPECT_EQ(find_model_path(1, program_only, nullptr), std::nullopt);
  EXPECT_EQ(find_model_path(1, program_only, "/models/\xff.gguf"), std::nullopt) << "not valid Unicode";
}

TEST(StartUpRules, RecognisesQwen3ModelsInAnyCaseAnywhereInThePath) {
  EXPECT_TRUE(names_qwen3_model("/models/Qwen3-0.6B-Q8_0.gguf"));
  EXPECT_TRUE(names_qwen3_model("C:\\Models\\QWEN3\\model.gguf"));
  EXPECT_TRUE(names_qwen3_model("/m/qwen3/x.gguf"));
  EXPECT_FALSE(names_qwen3_model("/models/qwen2.5-0.5b.gguf"));
  EXPECT_FALSE(names_qwen3_model("/models/qwen-3.gguf"));
}

TEST(StartUpRules, ReportsAFatalErrorWithItsCause) {
  EXPECT_EQ(fatal_error_report({"model path required (argv[1] or KOVI_LLM_MODEL)", ""}),
            "Error: model path required (argv[1] or KOVI_LLM_MODEL)\n");
  // The cause gets its own indented block, which is left out when the cause is empty, as above.
  EXPECT_EQ(fatal_error_report({"failed to load model /m.gguf", "null result from llama cpp"}),
            "Error: failed to load model /m.gguf\n\nCaused by:\n    null result from llama cpp\n");
}

}  // namespace
}  // namespace nuvra
