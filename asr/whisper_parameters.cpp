/*
 * Fills in the two parameter structs that whisper takes, one for loading the model and one for
 * each decode. Both start from the library's defaults and overwrite selected fields, so a field
 * not named here follows the library.
 */
#include "asr/whisper_parameters.h"

#include "asr/asr_parameters.h"

namespace nuvra {

whisper_context_params asr_context_params() {
  whisper_context_params params = whisper_context_default_params();
  params.use_gpu = true;
  params.flash_attn = false;
  params.gpu_device = 0;
  params.dtw_token_timestamps = false;
  params.dtw_aheads_preset = WHISPER_AHEADS_NONE;
  params.dtw_n_top = -1;
  params.dtw_aheads = {.n_heads = 0, .heads = nullptr};
  params.dtw_mem_size = 128ull * 1024 * 1024;
  return params;
}

whisper_full_params asr_full_params(std::size_t sample_count, bool spanish, const char* prompt, int threads,
                                    const AsrAbortFlag* abort) {
  whisper_full_params params = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
  params.strategy = WHISPER_SAMPLING_GREEDY;
  params.greedy.best_of = 1;
  params.n_threads = threads;
  params.translate = false;
  params.print_special = false;
  params.print_progress = false;
  params.print_realtime = false;
  params.print_timestamps = false;
  params.audio_ctx = asr_audio_ctx(sample_count);
  // Only the pointer is stored, so the prompt must stay alive until the decode ends; the same
  // holds for the abort flag.
  params.initial_prompt = prompt;
  params.language = spanish ? "es" : "en";
  params.suppress_blank = true;
  params.logprob_thold = -10.0f;
  if (abort != nullptr) {
    // A late stop only costs time: a relaxed read is enough.
    params.abort_callback = [](void* flag) {
      return static_cast<const AsrAbortFlag*>(flag)->load(std::memory_order_relaxed);
    };
    // The field is a plain void pointer, hence the cast; the callback restores the const and only
    // reads.
    params.abort_callback_user_data = const_cast<AsrAbortFlag*>(abort);
  }
  return params;
}

}  // namespace nuvra
