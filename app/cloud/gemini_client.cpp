#include "app/cloud/gemini_client.h"

#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "app/cloud/cloud_answer_fields.h"
#include "app/cloud/cloud_request_content.h"
#include "core/text/base64.h"
#include "core/text/url_encoding.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

Json inline_data_part(std::string_view mime_type, const Bytes& bytes) {
  return {{"inlineData", {{"mimeType", mime_type}, {"data", encode_base64(bytes)}}}};
}

Json attachment_part(const CloudAttachment& attachment) {
  return std::visit(
      [](const auto& file) -> Json {
        using File = std::decay_t<decltype(file)>;
        if constexpr (std::is_same_v<File, CloudImageAttachment>) {
          return inline_data_part(image_mime_type(file.format), file.bytes);
        } else if constexpr (std::is_same_v<File, CloudPdfAttachment>) {
          return inline_data_part("application/pdf", file.bytes);
        } else {
          return {{"text", cloud_document_wrapper(file.name, file.text)}};
        }
      },
      attachment);
}

}  // namespace

std::string gemini_request_url(std::string_view base_url, std::string_view model) {
  return cloud_endpoint_url(base_url,
                            "/v1beta/models/" + percent_encode_path_segment(model) + ":generateContent");
}

Json gemini_request_body(const CloudRequest& request) {
  const auto attachments_at = first_user_message_index(request);
  Json contents = Json::array();
  for (std::size_t i = 0; i < request.messages.size(); ++i) {
    const CloudMessage& message = request.messages[i];
    Json parts = Json::array();
    if (attachments_at == i) {
      for (const CloudAttachment& attachment : request.attachments)
        parts.push_back(attachment_part(attachment));
    }
    parts.push_back({{"text", message.text}});
    contents.push_back(
        {{"role", message.role == CloudRole::User ? "user" : "model"}, {"parts", std::move(parts)}});
  }
  Json body = Json::object();
  body["contents"] = std::move(contents);
  body["generationConfig"] = {{"maxOutputTokens", request.max_tokens}};
  if (!request.system.empty())
    body["systemInstruction"] = {{"parts", Json::array({{{"text", request.system}}})}};
  return body;
}

CloudError classify_gemini_status(std::uint16_t status, std::string_view body) {
  switch (status) {
    case 400:
      return CloudError{body.find("API_KEY_INVALID") != std::string_view::npos ? CloudErrorKind::AuthFailed
                                                                               : CloudErrorKind::Malformed};
    case 401:
    case 403: return CloudError{CloudErrorKind::AuthFailed};
    case 404: return CloudError{CloudErrorKind::ModelUnavailable};
    case 413: return CloudError::too_large(limit_kb_of(gemini_limits.max_total_bytes));
    case 429:
    case 503: return CloudError{CloudErrorKind::RateLimited};
    case 504: return CloudError{CloudErrorKind::Timeout};
    default: return CloudError::provider_error(status);
  }
}

std::expected<CloudReply, CloudError> read_gemini_answer(const nlohmann::json& answer) {
  const nlohmann::json* candidate = json_first_element(json_member(&answer, "candidates"));
  const nlohmann::json* finish_reason = json_member(candidate, "finishReason");
  if (json_text_equals(finish_reason, "SAFETY") || json_text_equals(finish_reason, "RECITATION")) {
    return std::unexpected(CloudError{CloudErrorKind::ContentRejected});
  }
  const nlohmann::json* parts = json_member(json_member(candidate, "content"), "parts");
  if (parts == nullptr || !parts->is_array()) return std::unexpected(CloudError::provider_error());
  CloudReply reply;
  for (const nlohmann::json& part : *parts) reply.text += json_text_or_empty(json_member(&part, "text"));
  if (reply.text.empty()) return std::unexpected(CloudError::provider_error());

  const nlohmann::json* usage = json_member(&answer, "usageMetadata");
  reply.input_tokens = json_token_count(json_member(usage, "promptTokenCount"));
  reply.output_tokens = json_token_count(json_member(usage, "candidatesTokenCount"));
  reply.model = json_text_or_empty(json_member(&answer, "modelVersion"));
  reply.truncated = json_text_equals(finish_reason, "MAX_TOKENS");
  return reply;
}

namespace {

std::string request_url(std::string_view base_url, const CloudRequest& request) {
  return gemini_request_url(base_url, request.model);
}

std::vector<HttpHeader> key_headers(std::string_view api_key) {
  return {{"x-goog-api-key", std::string(api_key)}};
}

constexpr CloudProviderShape gemini_shape{.provider_id = "gemini",
                                          .default_model = "gemini-flash-lite-latest",
                                          .limits = gemini_limits,
                                          .url = request_url,
                                          .key_headers = key_headers,
                                          .body = gemini_request_body,
                                          .status_table = classify_gemini_status,
                                          .read_answer = read_gemini_answer};

}  // namespace

GeminiClient::GeminiClient(std::string base_url, HttpClientOptions options)
    : CloudProviderClient(gemini_shape, std::move(base_url), std::move(options)) {}

}  // namespace nuvra
