#pragma once

#include <string>

namespace nuvra {

// The compute threads of the worker: one less than the smaller of the processor count and the
// library's default thread count, at least 1, so one processor stays free for the desktop program.
int worker_thread_count(int logical_processors, int library_default_threads);

// "[llm-worker] logical=8 threads=3  (llama.cpp defaults: n_threads=4 n_threads_batch=4)"
std::string thread_count_log_line(int logical_processors, int threads, int default_threads,
                                  int default_threads_batch);

}  // namespace nuvra
