#include "engines/runtime_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvra {
namespace {

constexpr const char* kRuntime = "/opt/deps/usr/lib/x86_64-linux-gnu";

TEST(RuntimeObjects, RecognisesTheRuntimeFamilyByFileName) {
  struct Case {
    const char* path;
    bool runtime;
  };
  const Case cases[] = {
      {"/usr/lib/x86_64-linux-gnu/ld-linux-x86-64.so.2", true},
      {"/usr/lib/x86_64-linux-gnu/libc.so.6", true},
      {"/usr/lib/x86_64-linux-gnu/libm.so.6", true},
      {"/usr/lib/x86_64-linux-gnu/libstdc++.so.6.0.30", true},
      {"/usr/lib/x86_64-linux-gnu/libgcc_s.so.1", true},
      {"/usr/lib/x86_64-linux-gnu/libgomp.so.1.0.0", true},
      {"/usr/lib/x86_64-linux-gnu/libpthread.so.0", true},
      {"/usr/lib/x86_64-linux-gnu/libcurl.so.4", false},
      {"/usr/lib/x86_64-linux-gnu/libcrypto.so.3", false},
      {"/usr/lib/x86_64-linux-gnu/libcairo.so.2", false},
      {"/usr/lib/x86_64-linux-gnu/libmount.so.1", false},
      {"/usr/lib/x86_64-linux-gnu/libasan.so.8", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_runtime_object(c.path), c.runtime) << c.path;
}

TEST(RuntimeObjects, ReportsOnlyRuntimeObjectsOutsideTheRuntimeFolder) {
  const std::vector<std::string> loaded = {
      std::string(kRuntime) + "/ld-linux-x86-64.so.2",   std::string(kRuntime) + "/libc.so.6",
      std::string(kRuntime) + "/libggml.so.0.27.0",      "/usr/lib/x86_64-linux-gnu/libstdc++.so.6.0.30",
      "/usr/lib/x86_64-linux-gnu/libgtk-3.so.0.2404.33", std::string(kRuntime) + "/sub/libm.so.6",
  };
  const std::vector<std::string> expected = {
      "/usr/lib/x86_64-linux-gnu/libstdc++.so.6.0.30",
      std::string(kRuntime) + "/sub/libm.so.6",
  };
  EXPECT_EQ(foreign_runtime_objects(loaded, kRuntime), expected);
}

TEST(RuntimeObjects, AFolderSharingTheRuntimeFoldersPrefixIsForeign) {
  const std::vector<std::string> loaded = {std::string(kRuntime) + "-old/libc.so.6"};
  EXPECT_EQ(foreign_runtime_objects(loaded, kRuntime), loaded);
}

}  // namespace
}  // namespace nuvra
