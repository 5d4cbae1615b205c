#include "engines/engine_runtime.h"

#include <dlfcn.h>
#include <ggml-backend.h>
#include <gtest/gtest.h>

#include "engines/runtime_objects.h"

namespace nuvra {
namespace {

TEST(EngineRuntime, RunsOnThePrivateRuntimeWithACpuBackEnd) {
  start_engines("[test] ");
  EXPECT_TRUE(foreign_runtime_objects(loaded_object_paths(), NUVRA_ENGINE_RUNTIME_DIR).empty());
  EXPECT_NE(ggml_backend_dev_by_type(GGML_BACKEND_DEVICE_TYPE_CPU), nullptr);
}

// A second copy of a runtime library (here the system's libgomp beside the prefix's) is what
// LD_PRELOAD or a wrongly linked program produces; it must stop the program before any engine call.
TEST(EngineRuntimeDeathTest, StopsWhenARuntimeLibraryComesFromElsewhere) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (dlopen("/usr/lib/x86_64-linux-gnu/libgomp.so.1", RTLD_NOW | RTLD_LOCAL) == nullptr) std::_Exit(3);
        start_engines("[test] ");
        std::_Exit(0);
      },
      testing::ExitedWithCode(EXIT_FAILURE), "\\[test\\] the C/C\\+\\+ runtime must come from .*libgomp");
}

}  // namespace
}  // namespace nuvra
