// Arbitrary bytes as what a cloud provider sends back, the provider chosen by the first byte, which
// also chooses between a successful answer's body and an error status with its body (the status in the
// next two bytes). Whatever arrives, no exception escapes and:
// - an answer that parses reads as a reply with text, or as content_rejected or provider_error without
//   a status; one whose finish reason rejects the content never reads as a reply, and a reply is
//   truncated exactly when the finish reason says the token limit was reached;
// - an error status always gives an error, of a kind a service can cause, carrying the status only as
//   provider_error and the provider's limit only as too_large; the body only matters for the statuses
//   whose error identifier the provider reads.
#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/cloud/anthropic_client.h"
#include "app/cloud/cloud_provider_call.h"
#include "app/cloud/cloud_types.h"
#include "app/cloud/gemini_client.h"
#include "app/cloud/openai_client.h"
#include "core/fuzz/fuzz_checks.h"
#include "core/json/strict_json.h"
#include "core/text/utf8.h"

namespace {

using nuvra::fuzzing::check;

// A member, or the first element, of a value in an answer; null when the value has none.
const nlohmann::json* answer_member(const nlohmann::json* value, const char* key) {
  if (value == nullptr || !value->is_object() || !value->contains(key)) return nullptr;
  return &(*value)[key];
}
const nlohmann::json* answer_first_element(const nlohmann::json* value) {
  if (value == nullptr || !value->is_array() || value->empty()) return nullptr;
  return &(*value)[0];
}

std::string text_or_empty(const nlohmann::json* value) {
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

struct ProviderUnderTest {
  nuvra::CloudStatusTable classify_status;
  nuvra::CloudAnswerReader read_answer;
  std::string (*error_identifier)(std::string_view body);  // null: the provider reads none
  std::uint64_t max_total_bytes;
  // Why a successful answer stopped (empty when it names no reason as a text), the reasons that
  // reject its content and the one that means the token limit.
  std::string (*finish_reason)(const nlohmann::json& answer);
  std::array<std::string_view, 2> rejecting_finishes;
  std::string_view truncating_finish;
  // The statuses whose classification may depend on the body.
  std::array<std::uint16_t, 2> body_statuses;
};

const std::array<ProviderUnderTest, 3> providers_under_test{{
    {nuvra::classify_anthropic_status,
     nuvra::read_anthropic_answer,
     nuvra::anthropic_error_identifier,
     nuvra::anthropic_limits.max_total_bytes,
     [](const nlohmann::json& answer) { return text_or_empty(answer_member(&answer, "stop_reason")); },
     {"refusal", ""},
     "max_tokens",
     {400, 0}},
    {nuvra::classify_openai_status,
     nuvra::read_openai_answer,
     nuvra::openai_error_identifier,
     nuvra::openai_limits.max_total_bytes,
     [](const nlohmann::json& answer) {
       return text_or_empty(
           answer_member(answer_first_element(answer_member(&answer, "choices")), "finish_reason"));
     },
     {"content_filter", ""},
     "length",
     {400, 429}},
    {nuvra::classify_gemini_status,
     nuvra::read_gemini_answer,
     nullptr,
     nuvra::gemini_limits.max_total_bytes,
     [](const nlohmann::json& answer) {
       return text_or_empty(
           answer_member(answer_first_element(answer_member(&answer, "candidates")), "finishReason"));
     },
     {"SAFETY", "RECITATION"},
     "MAX_TOKENS",
     {400, 0}},
}};

void check_answer(const ProviderUnderTest& provider, std::string_view body) {
  const auto answer = nuvra::parse_strict_json(body);
  if (!answer) return;
  const auto reply = provider.read_answer(*answer);
  const std::string finish = provider.finish_reason(*answer);
  const bool rejected = !finish.empty() && (finish == provider.rejecting_finishes[0] ||
                                            finish == provider.rejecting_finishes[1]);
  if (!reply) {
    const nuvra::CloudError& error = reply.error();
    check(error.kind == nuvra::CloudErrorKind::ContentRejected ||
          error.kind == nuvra::CloudErrorKind::ProviderError);
    check(!error.status.has_value() && error.limit_kb == 0);
    check(!rejected || error.kind == nuvra::CloudErrorKind::ContentRejected);
    return;
  }
  check(!rejected);
  check(!reply->text.empty() && nuvra::is_well_formed_utf8(reply->text));
  check(nuvra::is_well_formed_utf8(reply->model));
  check(reply->truncated == (finish == provider.truncating_finish));
}

bool is_service_error_kind(nuvra::CloudErrorKind kind) {
  switch (kind) {
    case nuvra::CloudErrorKind::AuthFailed:
    case nuvra::CloudErrorKind::QuotaExhausted:
    case nuvra::CloudErrorKind::RateLimited:
    case nuvra::CloudErrorKind::Timeout:
    case nuvra::CloudErrorKind::ModelUnavailable:
    case nuvra::CloudErrorKind::TooLarge:
    case nuvra::CloudErrorKind::ContentRejected:
    case nuvra::CloudErrorKind::ProviderError:
    case nuvra::CloudErrorKind::Malformed: return true;
    default: return false;
  }
}

void check_error_status(const ProviderUnderTest& provider, std::uint16_t status, std::string_view raw_body) {
  // As the provider call hands it over: the body read as text.
  const std::string body = nuvra::to_well_formed_utf8(raw_body);
  const nuvra::CloudError error = provider.classify_status(status, body);
  check(is_service_error_kind(error.kind));
  check(error.status == (error.kind == nuvra::CloudErrorKind::ProviderError
                             ? std::optional<std::uint16_t>(status)
                             : std::nullopt));
  check(error.limit_kb ==
        (error.kind == nuvra::CloudErrorKind::TooLarge ? nuvra::limit_kb_of(provider.max_total_bytes) : 0));
  if (status != provider.body_statuses[0] && status != provider.body_statuses[1]) {
    check(error == provider.classify_status(status, {}));
  }
  check(!nuvra::cloud_error_to_command_error(error).dump().empty());
  if (provider.error_identifier != nullptr) {
    check(nuvra::is_well_formed_utf8(provider.error_identifier(body)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const ProviderUnderTest& provider = providers_under_test[data[0] % providers_under_test.size()];
  const bool error_answer = (data[0] / providers_under_test.size()) % 2 == 1;
  if (!error_answer) {
    check_answer(provider, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
  }
  if (size < 3) return 0;
  // Every status from 400 on reaches the provider's table.
  const unsigned raw_status = static_cast<unsigned>(data[1]) << 8 | data[2];
  const auto status = static_cast<std::uint16_t>(400 + raw_status % (65536 - 400));
  check_error_status(provider, status, std::string_view(reinterpret_cast<const char*>(data + 3), size - 3));
  return 0;
}
