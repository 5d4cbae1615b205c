/*
 * Supplies what is specific to the Anthropic Messages API: writing a request as JSON, sending the
 * key, turning an HTTP status into a CloudError and reading an answer. The functions work from
 * their arguments and constants and share no mutable state. They are gathered in anthropic_shape,
 * which the client's constructor hands to CloudProviderClient together with the base URL and the
 * options.
 */
#include "app/cloud/anthropic_client.h"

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

// Image and PDF bytes go out as base64 because a JSON string cannot hold arbitrary bytes; a text
// file is sent as it is. The last branch takes whatever type remains, so an attachment type added
// to the variant needs its own branch unless it also has text and name.
Json attachment_block(const CloudAttachment& attachment) {
  return std::visit(
      [](const auto& file) -> Json {
        using File = std::decay_t<decltype(file)>;
        if constexpr (std::is_same_v<File, CloudImageAttachment>) {
          return {{"type", "image"},
                  {"source",
                   {{"type", "base64"},
                    {"media_type", image_mime_type(file.format)},
                    {"data", encode_base64(file.bytes)}}}};
        } else if constexpr (std::is_same_v<File, CloudPdfAttachment>) {
          return {
              {"type", "document"},
              {"source",
               {{"type", "base64"}, {"media_type", "application/pdf"}, {"data", encode_base64(file.bytes)}}},
              {"title", file.name}};
        } else {
          return {{"type", "document"},
                  {"source", {{"type", "text"}, {"media_type", "text/plain"}, {"data", file.text}}},
                  {"title", file.name}};
        }
      },
      attachment);
}

}  // namespace

Json anthropic_request_body(const CloudRequest& request) {
  Json body = Json::object();
  // ordered_json keeps insertion order, so the members are written in the order they are set here.
  body["model"] = request.model;
  body["max_tokens"] = request.max_tokens;
  body["messages"] = chat_messages(request, attachment_block);
  // An empty system prompt is left out of the body rather than sent as an empty string.
  if (!request.system.empty()) body["system"] = request.system;
  return body;
}

// Reads error.type, so {"error":{"type":"not_found_error"}} gives "not_found_error". A body that
// is not valid JSON gives an empty string, which matches no identifier.
std::string anthropic_error_identifier(std::string_view body) {
  auto parsed = parse_strict_json(body);
  if (!parsed) return {};
  return json_text_or_empty(json_member(json_member(&*parsed, "error"), "type"));
}

CloudError classify_anthropic_status(std::uint16_t status, std::string_view body) {
  switch (status) {
    // The one status whose body is consulted, since it can also stand for an unknown model. With
    // an unreadable body it stays Malformed.
    case 400:
      return CloudError{anthropic_error_identifier(body) == "not_found_error"
                            ? CloudErrorKind::ModelUnavailable
                            : CloudErrorKind::Malformed};
    case 401:
    case 403: return CloudError{CloudErrorKind::AuthFailed};
    case 402: return CloudError{CloudErrorKind::QuotaExhausted};
    case 404: return CloudError{CloudErrorKind::ModelUnavailable};
    // The error carries the provider's total limit, not the size of the rejected request.
    case 413: return CloudError::too_large(limit_kb_of(anthropic_limits.max_total_bytes));
    case 429:
    case 529: return CloudError{CloudErrorKind::RateLimited};
    default: return CloudError::provider_error(status);
  }
}

std::expected<CloudReply, CloudError> read_anthropic_answer(const nlohmann::json& answer) {
  // Checked before the content, so that a refusal without text is reported as ContentRejected
  // rather than as a provider error.
  const nlohmann::json* stop_reason = json_member(&answer, "stop_reason");
  if (json_text_equals(stop_reason, "refusal"))
    return std::unexpected(CloudError{CloudErrorKind::ContentRejected});
  const nlohmann::json* content = json_member(&answer, "content");
  if (content == nullptr || !content->is_array()) return std::unexpected(CloudError::provider_error());
  CloudReply reply;
  // Blocks of other types are skipped. Text blocks are joined with nothing between them: "Hel" and
  // "lo" give "Hello".
  for (const nlohmann::json& block : *content) {
    if (json_text_equals(json_member(&block, "type"), "text")) {
      reply.text += json_text_or_empty(json_member(&block, "text"));
    }
  }
  // An answer without text is an error even when it stopped at max_tokens; with some text it is
  // returned and marked truncated below.
  if (reply.text.empty()) return std::unexpected(CloudError::provider_error());

  const nlohmann::json* usage = json_member(&answer, "usage");
  reply.input_tokens = json_token_count(json_member(usage, "input_tokens"));
  reply.output_tokens = json_token_count(json_member(usage, "output_tokens"));
  reply.model = json_text_or_empty(json_member(&answer, "model"));
  reply.truncated = json_text_equals(stop_reason, "max_tokens");
  return reply;
}

namespace {

// The request goes unused because the model is named in the body; the parameter is there to fit
// the shape's url field.
std::string request_url(std::string_view base_url, const CloudRequest&) {
  return cloud_endpoint_url(base_url, "/v1/messages");
}

std::vector<HttpHeader> key_headers(std::string_view api_key) {
  return {{"x-api-key", std::string(api_key)}, {"anthropic-version", std::string(anthropic_api_version)}};
}

// Designated initializers have to follow the order in which CloudProviderShape declares its
// fields.
constexpr CloudProviderShape anthropic_shape{.provider_id = "anthropic",
                                             .default_model = "claude-haiku-4-5",
                                             .limits = anthropic_limits,
                                             .url = request_url,
                                             .key_headers = key_headers,
                                             .body = anthropic_request_body,
                                             .status_table = classify_anthropic_status,
                                             .read_answer = read_anthropic_answer};

}  // namespace

AnthropicClient::AnthropicClient(std::string base_url, HttpClientOptions options)
    : CloudProviderClient(anthropic_shape, std::move(base_url), std::move(options)) {}

}  // namespace nuvra
