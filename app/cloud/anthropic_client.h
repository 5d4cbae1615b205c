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

// Anthropic's messages interface, with the key in "x-api-key" and a pinned interface version.

inline constexpr std::string_view anthropic_api_base_url = "https://api.anthropic.com";
inline constexpr std::string_view anthropic_api_version = "2023-06-01";
inline constexpr ProviderLimits anthropic_limits{
    .max_attachment_bytes = 31'457'280, .max_total_bytes = 31'457'280, .max_attachments = 16};

// {"model", "max_tokens", "messages", "system" (only with a system text)}; with attachments the first
// user message's content becomes an array of blocks ending with its text. A text attachment is a
// document block titled with its name.
nlohmann::ordered_json anthropic_request_body(const CloudRequest& request);

// An error answer's identifier: "error" → "type" when the body is JSON and that is a text, else empty.
std::string anthropic_error_identifier(std::string_view body);

// The error for an HTTP status of 400 and above; 400 looks at the error identifier.
CloudError classify_anthropic_status(std::uint16_t status, std::string_view body);

// The reply in a successful answer: the text blocks joined, or content_rejected for a "refusal" stop
// whatever text came with it.
[[nodiscard]] std::expected<CloudReply, CloudError> read_anthropic_answer(const nlohmann::json& answer);

class AnthropicClient final : public CloudProviderClient {
 public:
  // Tests aim the client at a loopback server; the program uses the public address.
  explicit AnthropicClient(std::string base_url = std::string(anthropic_api_base_url),
                           HttpClientOptions options = {});
};

}  // namespace nuvra
