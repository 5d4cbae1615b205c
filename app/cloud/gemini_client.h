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

// Google's Gemini API: generateContent with the key in "x-goog-api-key".

inline constexpr std::string_view gemini_api_base_url = "https://generativelanguage.googleapis.com";
inline constexpr ProviderLimits gemini_limits{
    .max_attachment_bytes = 20'971'520, .max_total_bytes = 20'971'520, .max_attachments = 16};

// base + "/v1beta/models/" + model + ":generateContent". The model id is the user's text: it is
// percent-encoded as one path segment, so it can only ever name a model.
std::string gemini_request_url(std::string_view base_url, std::string_view model);

// {"contents", "generationConfig", "systemInstruction" (only with a system text)}.
nlohmann::ordered_json gemini_request_body(const CloudRequest& request);

// The error for an HTTP status of 400 and above; "API_KEY_INVALID" anywhere in a 400's body means
// the key was refused.
CloudError classify_gemini_status(std::uint16_t status, std::string_view body);

// The reply in a successful answer: the first candidate's text parts joined, or content_rejected for a
// "SAFETY" or "RECITATION" finish whatever text came with it.
[[nodiscard]] std::expected<CloudReply, CloudError> read_gemini_answer(const nlohmann::json& answer);

class GeminiClient final : public CloudProviderClient {
 public:
  // Tests aim the client at a loopback server; the program uses the public address.
  explicit GeminiClient(std::string base_url = std::string(gemini_api_base_url),
                        HttpClientOptions options = {});
};

}  // namespace nuvra
