/*
 * Sends a chat request to Anthropic's Messages API and turns the answer into a CloudReply or a
 * CloudError. complete checks the limits, builds the JSON body and hands the call to
 * send_cloud_call, together with one function that classifies a status and one that reads an
 * answer. A request that fails the limits or cannot be turned into body text is never sent. The
 * client holds only its base address and options, and complete changes neither.
 */
#include "anthropic_client.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "base64.h"
#include "cloud_provider_call.h"
#include "cloud_request_content.h"
#include "cloud_request_limits.h"
#include "strict_json.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

Json attachment_block(const CloudAttachment& attachment) {
  return std::visit(
      [](const auto& file) -> Json {
        using File = std::decay_t<decltype(file)>;
        // The branches must be chosen at compile time, because the attachment types have different
        // members and each branch compiles only for its own. The last branch takes whatever type
        // remains: a new one with text and name would go out as plain text, one without them would
        // not compile.
        if constexpr (std::is_same_v<File, CloudImageAttachment>) {
          // nlohmann's JSON turns a braced list into an object when every element is a pair
          // starting with a string; any other element would make the whole list an array.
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
          // Text travels as it is, whereas images and PDFs need base64 because a JSON string
          // cannot hold raw bytes.
          return {{"type", "document"},
                  {"source", {{"type", "text"}, {"media_type", "text/plain"}, {"data", file.text}}},
                  {"title", file.name}};
        }
      },
      attachment);
}

}  // namespace

Json anthropic_request_body(const CloudRequest& request) {
  // An empty optional equals no index, so without attachments every message keeps its plain string
  // content. With the roles assistant, user, user the index is 1, and only that message becomes a
  // list of blocks.
  const auto attachments_at = request.attachments.empty() ? std::nullopt : first_user_message_index(request);
  Json messages = Json::array();
  for (std::size_t i = 0; i < request.messages.size(); ++i) {
    const CloudMessage& message = request.messages[i];
    Json content = message.text;
    if (attachments_at == i) {
      content = Json::array();
      for (const CloudAttachment& attachment : request.attachments)
        content.push_back(attachment_block(attachment));
      // The message's own text follows the attachments as the last block; in a block list it can
      // no longer be a bare string.
      content.push_back({{"type", "text"}, {"text", message.text}});
    }
    messages.push_back(
        {{"role", message.role == CloudRole::User ? "user" : "assistant"}, {"content", std::move(content)}});
  }
  Json body = Json::object();
  body["model"] = request.model;
  body["max_tokens"] = request.max_tokens;
  body["messages"] = std::move(messages);
  // The API takes the system prompt as a top-level field, not as a message with its own role.
  if (!request.system.empty()) body["system"] = request.system;
  return body;
}

std::string anthropic_error_identifier(std::string_view body) {
  auto parsed = parse_strict_json(body);
  // A body that is not JSON, such as a proxy's HTML page, gives an empty identifier, so a 400
  // carrying one is classified as Malformed.
  if (!parsed) return {};
  return json_text_or_empty(json_member(json_member(&*parsed, "error"), "type"));
}

CloudError classify_anthropic_status(std::uint16_t status, std::string_view body) {
  switch (status) {
    // The only status whose body is consulted: a 400 can also name a model that was not found,
    // which the user solves differently from a malformed request.
    case 400:
      return CloudError{anthropic_error_identifier(body) == "not_found_error"
                            ? CloudErrorKind::ModelUnavailable
                            : CloudErrorKind::Malformed};
    case 401:
    case 403: return CloudError{CloudErrorKind::AuthFailed};
    case 402: return CloudError{CloudErrorKind::QuotaExhausted};
    case 404: return CloudError{CloudErrorKind::ModelUnavailable};
    // The size reported is this client's own total limit, not a figure from the answer.
    case 413: return CloudError::too_large(limit_kb_of(anthropic_limits.max_total_bytes));
    case 429:
    // Anthropic answers 529 when it is overloaded; like 429, it is treated as a rate limit.
    case 529: return CloudError{CloudErrorKind::RateLimited};
    default: return CloudError::provider_error(status);
  }
}

std::expected<CloudReply, CloudError> read_anthropic_answer(const nlohmann::json& answer) {
  const nlohmann::json* stop_reason = json_member(&answer, "stop_reason");
  // A refusal comes in a successful answer, so it is tested before the content. Otherwise its
  // partial text would pass for a reply, or its lack of text for a provider error.
  if (json_text_equals(stop_reason, "refusal"))
    return std::unexpected(CloudError{CloudErrorKind::ContentRejected});
  const nlohmann::json* content = json_member(&answer, "content");
  if (content == nullptr || !content->is_array()) return std::unexpected(CloudError::provider_error());
  CloudReply reply;
  for (const nlohmann::json& block : *content) {
    // Blocks of other types are skipped and the texts joined without a separator: "Hel", a block
    // of another type and "lo" give "Hello".
    if (json_text_equals(json_member(&block, "type"), "text")) {
      reply.text += json_text_or_empty(json_member(&block, "text"));
    }
  }
  if (reply.text.empty()) return std::unexpected(CloudError::provider_error());

  const nlohmann::json* usage = json_member(&answer, "usage");
  reply.input_tokens = json_token_count(json_member(usage, "input_tokens"));
  reply.output_tokens = json_token_count(json_member(usage, "output_tokens"));
  reply.model = json_text_or_empty(json_member(&answer, "model"));
  // An answer cut off at max_tokens still counts as a success; this flag alone tells the caller
  // that the text is incomplete.
  reply.truncated = json_text_equals(stop_reason, "max_tokens");
  return reply;
}

AnthropicClient::AnthropicClient(std::string base_url, HttpClientOptions options)
    : base_url_(std::move(base_url)), options_(std::move(options)) {}

std::expected<CloudReply, CloudError> AnthropicClient::complete(std::string_view api_key,
                                                                const CloudRequest& request) const {
  // Checked before the body is built, so an oversized attachment is not first encoded to base64,
  // which makes 4 characters of every 3 bytes.
  if (auto checked = check_request_limits(request, limits()); !checked)
    return std::unexpected(checked.error());
  auto body = cloud_request_body_text(anthropic_request_body(request));
  if (!body) return std::unexpected(body.error());
  // The key goes into Anthropic's own x-api-key header, not into a bearer token, and the version
  // header is sent with every request.
  CloudProviderCall call{.provider_id = provider_id(),
                         .url = cloud_endpoint_url(base_url_, "/v1/messages"),
                         .key_headers = {{"x-api-key", std::string(api_key)},
                                         {"anthropic-version", std::string(anthropic_api_version)}},
                         .body = std::move(*body),
                         .timeout = request.timeout};
  return send_cloud_call(std::move(call), api_key, options_, classify_anthropic_status,
                         read_anthropic_answer);
}

}  // namespace nuvra
