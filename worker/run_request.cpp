/*
 * Takes one request from prompt to answer: the prompt is decoded into the session's context, the
 * same batch goes on to generation, and the figures from both stages are joined in one timing
 * line. The context and the prefix cache outlive the call, so what one request leaves there
 * affects how much the next has to decode.
 */
#include "worker/run_request.h"

#include "core/runtime/log_line.h"
#include "worker/chat_prompt.h"
#include "worker/greedy_generation.h"
#include "worker/prompt_decoder.h"
#include "worker/timing_line.h"
#include "worker/token_batch.h"

namespace nuvra {

std::expected<std::string, std::string> run_request(WorkerSession& session, const WorkerRequest& request,
                                                    std::chrono::steady_clock::time_point request_start,
                                                    std::FILE* log) {
  TokenBatch batch;
  const auto prompt = decode_prompt(session.context, build_chat_prompt(request, session.suppress_think),
                                    session.prefix_cache, batch);
  // Returns before the valid flag is touched here; only a decoded prompt gets that far.
  if (!prompt) return std::unexpected(prompt.error());

  const auto answer =
      generate_greedy(session.context, batch, prompt->prompt_tokens, request.max_tokens, request_start);
  // The memory holds the whole prompt now, whatever generation did: the next request with the same
  // prefix can reuse it.
  session.prefix_cache.valid = prompt->has_prefix;
  // Must stay below the assignment above, or a failed generation would leave the flag unsettled.
  if (!answer) return std::unexpected(answer.error());

  TimingReport report{.request = session.request_count,
                      .purpose = request.purpose,
                      .prompt_tokens = prompt->prompt_tokens,
                      .prefill_tokens = prompt->prefill_tokens,
                      .prefix_cache = prompt->prefix_cache,
                      .generated_tokens = answer->generated_tokens,
                      .timings = {.tokenization_ms = prompt->tokenization_ms,
                                  .prefill_ms = prompt->prefill_ms,
                                  .first_token_ms = answer->first_token_ms,
                                  .generation_ms = answer->generation_ms}};
  // Measured last, so the total also covers parsing and generation, but not the writing of the
  // reply.
  report.timings.total_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - request_start).count();
  write_log_line(log, format_timing_line(report));
  return answer->text;
}

}  // namespace nuvra
