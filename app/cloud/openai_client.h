#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/cloud/cloud_provider_call.h"
#include "app/cloud/cloud_types.h"
#include "app/net/https_post.h"

namespace nuvra {

// OpenAI's chat-completions interface with a bearer key.

inline constexpr std::string_view openai_api_base_url = "https://api.openai.com";
inline constexpr ProviderLimits openai_limits{
    .max_attachment_bytes = 4'194'304, .max_total_bytes = 8'388'608, .max_attachments = 8};

// {"model", "messages", "max_completion_tokens"}; a system text becomes the first message, and with
// attachments the first user message's content becomes an array of parts ending with its text.
nlohmann::ordered_json openai_request_body(const CloudRequest& request);

// An error answer's identifier: "error" → "type" when that is a text, else "error" → "code" when that
// is a text, else empty (also for a body that is not JSON).
std::string openai_error_identifier(std::string_view body);

// The error for an HTTP status of 400 and above; 400 and 429 look at the error identifier.
CloudError classify_openai_status(std::uint16_t status, std::string_view body);

// The reply in a successful answer: the first choice's message content, or content_rejected for a
// "content_filter" finish whatever text came with it.
[[nodiscard]] std::expected<CloudReply, CloudError> read_openai_answer(const nlohmann::json& answer);

class OpenAiClient final : public CloudProviderClient {
 public:
  // Tests aim the client at a loopback server; the program uses the public address.
  explicit OpenAiClient(std::string base_url = std::string(openai_api_base_url),
                        HttpClientOptions options = {});
};

}  // namespace nuvra
