#pragma once

#include <cstdint>
#include <expected>
#include <string_view>

#include "app/actions/cloud_action_services.h"
#include "app/cloud/cloud_outcome.h"
#include "core/grammar/instruction_verbs.h"

namespace nuvra {

// "Kovi Cloud, …": an instruction handed to the user's cloud model with one piece of context (the
// selection, a PDF, a screenshot or nothing); the answer shows as a summary card headed "Kovi Cloud"
// and goes into the cloud history, a failure as the bar's failure card, retryable by its id while the
// request stays parked. Each function blocks for its whole request and runs on the blocking pool.

inline constexpr std::string_view flowbar_cloud_ask_event = "kovi://flowbar/cloud_ask";
inline constexpr std::string_view flowbar_cloud_failure_event = "kovi://flowbar/cloud_failure";
inline constexpr std::string_view flowbar_cloud_failure_clear_event = "kovi://flowbar/cloud_failure_clear";
inline constexpr std::string_view flowbar_status_clear_event = "kovi://flowbar/status_clear";

// The cloud branch of the voice-command dispatch: an empty instruction is only told so; without a
// usable key the failure card shows before anything else; an instruction whose verb settles its context
// runs at once, any other asks the bar which context to use (kovi://flowbar/cloud_ask), which answers
// with resolve_cloud_ask.
void dispatch_cloud_instruction(const CloudActionServices& services, std::string_view instruction);

// Whether the selected provider's key can be loaded; the failure without retry id otherwise, needing
// the settings for no_api_key (and the other errors only the settings cure).
[[nodiscard]] std::expected<void, CloudFailure> check_cloud_key_ready(const CloudActionServices& services);

// Gathers the mode's context, sends the instruction and shows the answer or the failure card.
void execute_cloud_instruction(const CloudActionServices& services, std::string_view instruction,
                               CloudContextMode mode);

// The body of resolve_cloud_ask: the key check, then the instruction as received with the chosen
// context.
void run_resolved_cloud_ask(const CloudActionServices& services, std::string_view instruction,
                            CloudContextMode mode);

// The body of retry_cloud_instruction: sends the parked request again and shows its answer with the
// instruction of the first attempt, or a new failure card (malformed for an id that is not parked).
void run_cloud_instruction_retry(const CloudActionServices& services, std::uint64_t retry_id);

// The failure as kovi://flowbar/cloud_failure to the bar; no status, no change of focus.
void emit_cloud_failure(EventSink& windows, const CloudFailure& failure);

}  // namespace nuvra
