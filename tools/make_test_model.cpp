// nuvra-make-test-model llama   --out PATH [--shape tiny|half-billion] [--forced-piece PIECE]... [--seed N]
// nuvra-make-test-model whisper --out PATH [--shape tiny|base|small] [--seed N] [--quiet | --says TEXT]
// Writes an engine model with random weights: tiny shapes for tests, real shapes for benchmarks.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "tools/llama_test_model.h"
#include "tools/whisper_test_model.h"

namespace {

constexpr const char* log_prefix = "[make-test-model] ";

// Returns exit code 2 so that main can end with `return usage(...)`. A folder that cannot be
// created or a model that cannot be written exits with 1, which lets a script tell a wrong command
// line from a failed write.
int usage(const std::string& problem) {
  std::fprintf(stderr,
               "%s%s\nusage: nuvra-make-test-model llama --out PATH [--shape tiny|half-billion] "
               "[--forced-piece PIECE]... [--seed N]\n"
               "       nuvra-make-test-model whisper --out PATH [--shape tiny|base|small] [--seed N] "
               "[--quiet | --says TEXT]\n",
               log_prefix, problem.c_str());
  return 2;
}

bool parse_seed(std::string_view text, std::uint32_t& seed) {
  const char* end = text.data() + text.size();
  // from_chars skips no spaces and takes no sign for an unsigned type. The `stop == end` test is
  // needed too: "12x" parses as 12 and stops at the x. 4294967296 does not fit, gives an error and
  // leaves `seed` as it was.
  const auto [stop, error] = std::from_chars(text.data(), end, seed);
  return error == std::errc{} && stop == end;
}

// `llama` must be set before parse_flags runs, because it decides which flags and shape names are
// accepted. main passes on only the option set that matches it.
struct Request {
  bool llama = false;
  std::filesystem::path out;
  nuvra::LlamaTestModelOptions llama_options;
  nuvra::WhisperTestModelOptions whisper_options;
};

// Fills `request` from the flags after the model kind; returns a problem text, empty when all is well.
std::string parse_flags(int argc, char** argv, Request& request) {
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    // Takes no value, so it has to be handled before the check below that demands one.
    if (!request.llama && flag == "--quiet") {
      request.whisper_options.quiet = true;
      continue;
    }
    const bool known = flag == "--out" || flag == "--shape" || flag == "--seed" ||
                       (request.llama && flag == "--forced-piece") || (!request.llama && flag == "--says");
    // Tested before the missing value, so that a misspelt last flag is reported as unknown.
    if (!known) return "unknown argument " + flag;
    if (i + 1 >= argc) return flag + " needs a value";
    const std::string value = argv[++i];
    if (flag == "--out") {
      request.out = value;
    } else if (flag == "--forced-piece") {
      request.llama_options.forced_pieces.push_back(value);
    } else if (flag == "--says") {
      if (value.empty()) return "--says needs a text";
      request.whisper_options.spoken_text = value;
    } else if (flag == "--seed") {
      // Either kind parses into the llama seed first; the whisper options then get a copy.
      if (!parse_seed(value, request.llama_options.seed)) {
        return "the seed must be a whole number from 0 to 4294967295, not " + value;
      }
      request.whisper_options.seed = request.llama_options.seed;
    } else if (request.llama && (value == "tiny" || value == "half-billion")) {
      // Only --shape gets this far, since the other known flags are handled above. A shape of the
      // other kind, as in `llama --shape base`, ends in the error below.
      request.llama_options.shape =
          value == "tiny" ? nuvra::LlamaTestModelShape::Tiny : nuvra::LlamaTestModelShape::HalfBillion;
    } else if (!request.llama && (value == "tiny" || value == "base" || value == "small")) {
      request.whisper_options.shape = value == "tiny"   ? nuvra::WhisperTestModelShape::Tiny
                                      : value == "base" ? nuvra::WhisperTestModelShape::Base
                                                        : nuvra::WhisperTestModelShape::Small;
    } else {
      return "unknown shape " + value;
    }
  }
  // Checked after the loop, so the two flags are caught in either order.
  if (request.whisper_options.quiet && !request.whisper_options.spoken_text.empty())
    return "--quiet and --says exclude each other";
  return request.out.empty() ? "--out is required" : "";
}

}  // namespace

int main(int argc, char** argv) {
  Request request;
  const std::string_view kind = argc > 1 ? argv[1] : "";
  if (kind != "llama" && kind != "whisper") return usage("the first argument must be llama or whisper");
  request.llama = kind == "llama";
  if (const auto problem = parse_flags(argc, argv, request); !problem.empty()) return usage(problem);

  // A bare file name such as "model.gguf" has no parent, so there is nothing to create. The error
  // code decides, not the return value, which is also false when the folder already exists.
  if (request.out.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(request.out.parent_path(), error);
    if (error) {
      std::fprintf(stderr, "%scould not create %s: %s\n", log_prefix, request.out.parent_path().c_str(),
                   error.message().c_str());
      return 1;
    }
  }
  const auto written = request.llama ? nuvra::write_llama_test_model(request.out, request.llama_options)
                                     : nuvra::write_whisper_test_model(request.out, request.whisper_options);
  if (!written) {
    std::fprintf(stderr, "%s%s\n", log_prefix, written.error().c_str());
    return 1;
  }
  return 0;
}
