/*
 * Turns numbers supplied by the caller into a thread count and its log line, without asking the
 * system or the library itself.
 */
#include "worker/thread_count.h"

#include <algorithm>

#include <fmt/format.h>

namespace nuvra {

int worker_thread_count(int logical_processors, int library_default_threads) {
  // With 16 processors and a default of 4 this gives 3.
  return std::max(1, std::min(logical_processors, std::max(1, library_default_threads)) - 1);
}

std::string thread_count_log_line(int logical_processors, int threads, int default_threads,
                                  int default_threads_batch) {
  return fmt::format(
      "[llm-worker] logical={} threads={}  (llama.cpp defaults: n_threads={} n_threads_batch={})",
      logical_processors, threads, default_threads, default_threads_batch);
}

}  // namespace nuvra
