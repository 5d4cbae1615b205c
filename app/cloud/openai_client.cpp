#include "app/cloud/openai_client.h"

#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "app/cloud/cloud_answer_fields.h"
#include "app/cloud/cloud_request_content.h"
#include "core/json/strict_json.h"
#include "core/text/base64.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

Json attachment_part(const CloudAttachment& attachment) {
  return std::visit(
      [](const auto& file) -> Json {
        using File = std::decay_t<decltype(file)>;
        if constexpr (std::is_same_v<File, CloudImageAttachment>) {
          std::string url = "data:";
          url += image_mime_type(file.format);
          url += ";base64,";
          url += encode_base64(file.bytes);
          return {{"type", "image_url"}, {"image_url", {{"url", std::move(url)}}}};
        } else if constexpr (std::is_same_v<File, CloudPdfAttachment>) {
          return {{"type", "file"},
                  {"file",
                   {{"filename", file.name},
                    {"file_data", "data:application/pdf;base64," + encode_base64(file.bytes)}}}};
        } else {
          return {{"type", "text"}, {"text", cloud_document_wrapper(file.name, file.text)}};
        }
      },
      attachment);
}

}  // namespace

Json openai_request_body(const CloudRequest& request) {
  Json messages = chat_messages(request, attachment_part);
  if (!request.system.empty()) {
    messages.insert(messages.begin(), Json{{"role", "system"}, {"content", request.system}});
  }
  Json body = Json::object();
  body["model"] = request.model;
  body["messages"] = std::move(messages);
  body["max_completion_tokens"] = request.max_tokens;
  return body;
}

std::string openai_error_identifier(std::string_view body) {
  auto parsed = parse_strict_json(body);
  if (!parsed) return {};
  const nlohmann::json* error = json_member(&*parsed, "error");
  if (const nlohmann::json* type = json_member(error, "type"); type != nullptr && type->is_string()) {
    return type->get<std::string>();
  }
  return json_text_or_empty(json_member(error, "code"));
}

CloudError classify_openai_status(std::uint16_t status, std::string_view body) {
  switch (status) {
    case 400: {
      const std::string identifier = openai_error_identifier(body);
      if (identifier == "model_not_found") return CloudError{CloudErrorKind::ModelUnavailable};
      if (identifier == "content_policy_violation") return CloudError{CloudErrorKind::ContentRejected};
      return CloudError{CloudErrorKind::Malformed};
    }
    case 401:
    case 403: return CloudError{CloudErrorKind::AuthFailed};
    case 404: return CloudError{CloudErrorKind::ModelUnavailable};
    case 413: return CloudError::too_large(limit_kb_of(openai_limits.max_total_bytes));
    case 429:
      return CloudError{openai_error_identifier(body) == "insufficient_quota" ? CloudErrorKind::QuotaExhausted
                                                                              : CloudErrorKind::RateLimited};
    default: return CloudError::provider_error(status);
  }
}

std::expected<CloudReply, CloudError> read_openai_answer(const nlohmann::json& answer) {
  const nlohmann::json* choice = json_first_element(json_member(&answer, "choices"));
  const nlohmann::json* finish_reason = json_member(choice, "finish_reason");
  if (json_text_equals(finish_reason, "content_filter")) {
    return std::unexpected(CloudError{CloudErrorKind::ContentRejected});
  }
  CloudReply reply;
  reply.text = json_text_or_empty(json_member(json_member(choice, "message"), "content"));
  if (reply.text.empty()) return std::unexpected(CloudError::provider_error());

  const nlohmann::json* usage = json_member(&answer, "usage");
  reply.input_tokens = json_token_count(json_member(usage, "prompt_tokens"));
  reply.output_tokens = json_token_count(json_member(usage, "completion_tokens"));
  reply.model = json_text_or_empty(json_member(&answer, "model"));
  reply.truncated = json_text_equals(finish_reason, "length");
  return reply;
}

namespace {

std::string request_url(std::string_view base_url, const CloudRequest&) {
  return cloud_endpoint_url(base_url, "/v1/chat/completions");
}

std::vector<HttpHeader> key_headers(std::string_view api_key) {
  return {{"authorization", "Bearer " + std::string(api_key)}};
}

constexpr CloudProviderShape openai_shape{.provider_id = "openai",
                                          .default_model = "gpt-5.4-mini",
                                          .limits = openai_limits,
                                          .url = request_url,
                                          .key_headers = key_headers,
                                          .body = openai_request_body,
                                          .status_table = classify_openai_status,
                                          .read_answer = read_openai_answer};

}  // namespace

OpenAiClient::OpenAiClient(std::string base_url, HttpClientOptions options)
    : CloudProviderClient(openai_shape, std::move(base_url), std::move(options)) {}

}  // namespace nuvra
