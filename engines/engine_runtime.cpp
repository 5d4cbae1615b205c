#include "engines/engine_runtime.h"

#include <ggml-backend.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "engines/runtime_objects.h"

namespace nuvra {

namespace {

[[noreturn]] void stop(std::string_view log_prefix, const std::string& message) {
  std::fprintf(stderr, "%.*s%s\n", static_cast<int>(log_prefix.size()), log_prefix.data(), message.c_str());
  std::exit(EXIT_FAILURE);
}

void check_runtime(std::string_view log_prefix) {
  const auto foreign = foreign_runtime_objects(loaded_object_paths(), NUVRA_ENGINE_RUNTIME_DIR);
  if (foreign.empty()) return;
  std::string list;
  for (const auto& path : foreign) list += (list.empty() ? "" : ", ") + path;
  stop(log_prefix, "the C/C++ runtime must come from " NUVRA_ENGINE_RUNTIME_DIR
                   " but these were loaded from elsewhere: " +
                       list + " (is LD_LIBRARY_PATH set? this program must run without it)");
}

void load_backends(std::string_view log_prefix) {
  ggml_backend_load_all_from_path(NUVRA_GGML_BACKEND_DIR);
  if (ggml_backend_dev_count() == 0) {
    stop(log_prefix,
         "no ggml back end could be loaded from " NUVRA_GGML_BACKEND_DIR " (run scripts/bootstrap)");
  }
}

}  // namespace

void start_engines(std::string_view log_prefix) {
  static std::once_flag started;
  std::call_once(started, [&] {
    check_runtime(log_prefix);
    load_backends(log_prefix);
  });
}

}  // namespace nuvra
