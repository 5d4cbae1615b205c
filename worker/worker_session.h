#pragma once

#include <llama.h>

#include <cstdint>

#include "worker/prefix_cache.h"

namespace nuvra {

// What the worker keeps from one request to the next; requests run one at a time on one thread.
struct WorkerSession {
  llama_context* context = nullptr;  // its memory (sequence 0) outlives requests: see prefix_cache
  bool suppress_think = false;
  PrefixCacheState prefix_cache;
  std::uint64_t request_count = 0;  // non-blank request lines read so far
};

}  // namespace nuvra
