/*
 * Turns a cloud request into an OpenAI chat completion call and its outcome into a reply or an
 * error. `complete` checks the limits, builds the JSON body and hands it to `send_cloud_call` with
 * two functions from here: one classifies error statuses, the other reads a successful answer.
 * Nothing is kept between calls but the base address and the HTTP options.
 */
#include "openai_client.h"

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

// Images and PDFs travel inside the JSON as base64 data URLs, other documents as plain text. The
// last branch takes every kind that is neither image nor PDF, so a new kind without `name` and
// `text` fails to compile there.
Json attachment_part(const CloudAttachment& attachment) {
  return std::visit(
      [](const auto& file) -> Json {
        using File = std::decay_t<decltype(file)>;
        if constexpr (std::is_same_v<File, CloudImageAttachment>) {
          std::string url = "data:";
          url += image_mime_type(file.format);
          url += ";base64,";
          url += encode_base64(file.bytes);
          // The doubled braces matter: nlohmann reads a list of pairs as an object, while a lone
          // {"url", …} would become an array of two texts.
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
  // Stays empty without attachments, and an empty optional equals no index, so every message then
  // keeps its plain text content.
  const auto attachments_at = request.attachments.empty() ? std::nullopt : first_user_message_index(request);
  Json messages = Json::array();
  if (!request.system.empty()) messages.push_back({{"role", "system"}, {"content", request.system}});
  for (std::size_t i = 0; i < request.messages.size(); ++i) {
    const CloudMessage& message = request.messages[i];
    Json content = message.text;
    // Only this message's content becomes an array, with the attachments in their order and the
    // text last. Two attachments and the text "Compare these" give three parts.
    if (attachments_at == i) {
      content = Json::array();
      for (const CloudAttachment& attachment : request.attachments)
        content.push_back(attachment_part(attachment));
      content.push_back({{"type", "text"}, {"text", message.text}});
    }
    messages.push_back(
        {{"role", message.role == CloudRole::User ? "user" : "assistant"}, {"content", std::move(content)}});
  }
  // The ordered JSON type writes the members in the order they are set here.
  Json body = Json::object();
  body["model"] = request.model;
  body["messages"] = std::move(messages);
  body["max_completion_tokens"] = request.max_tokens;
  return body;
}

// `type` wins when it is a text; `code` is read only when `type` is missing or of another kind. A
// body that is not JSON, or has no `error` object, gives an empty text, which matches none of the
// identifiers the caller compares with.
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
    // The size reported is this program's own limit for the provider, not a figure from the
    // answer.
    case 413: return CloudError::too_large(limit_kb_of(openai_limits.max_total_bytes));
    case 429:
      // An unreadable body counts as a rate limit, since its identifier is empty.
      return CloudError{openai_error_identifier(body) == "insufficient_quota" ? CloudErrorKind::QuotaExhausted
                                                                              : CloudErrorKind::RateLimited};
    // Keeps the status in the error, so a 500 is reported as a provider error with 500.
    default: return CloudError::provider_error(status);
  }
}

// The JSON helpers accept and return null, so a missing link anywhere in the chain needs no check
// of its own: without `choices`, the choice, message and content are all null and the text comes
// out empty.
std::expected<CloudReply, CloudError> read_openai_answer(const nlohmann::json& answer) {
  const nlohmann::json* choice = json_first_element(json_member(&answer, "choices"));
  const nlohmann::json* finish_reason = json_member(choice, "finish_reason");
  // Tested before the text is read, so whatever was written before the filter stepped in is
  // dropped.
  if (json_text_equals(finish_reason, "content_filter")) {
    return std::unexpected(CloudError{CloudErrorKind::ContentRejected});
  }
  CloudReply reply;
  reply.text = json_text_or_empty(json_member(json_member(choice, "message"), "content"));
  // An answer without text is an error even though its status was a success; it carries no status
  // for that reason.
  if (reply.text.empty()) return std::unexpected(CloudError::provider_error());

  // Missing usage figures count as 0 and do not spoil the reply.
  const nlohmann::json* usage = json_member(&answer, "usage");
  reply.input_tokens = json_token_count(json_member(usage, "prompt_tokens"));
  reply.output_tokens = json_token_count(json_member(usage, "completion_tokens"));
  reply.model = json_text_or_empty(json_member(&answer, "model"));
  // A reply cut off at the token limit is still a success, only marked as truncated.
  reply.truncated = json_text_equals(finish_reason, "length");
  return reply;
}

OpenAiClient::OpenAiClient(std::string base_url, HttpClientOptions options)
    : base_url_(std::move(base_url)), options_(std::move(options)) {}

std::expected<CloudReply, CloudError> OpenAiClient::complete(std::string_view api_key,
                                                             const CloudRequest& request) const {
  // Comes first, so a request over the limits is refused before any attachment is encoded or
  // anything is sent.
  if (auto checked = check_request_limits(request, limits()); !checked)
    return std::unexpected(checked.error());
  auto body = cloud_request_body_text(openai_request_body(request));
  if (!body) return std::unexpected(body.error());
  CloudProviderCall call{.provider_id = provider_id(),
                         .url = cloud_endpoint_url(base_url_, "/v1/chat/completions"),
                         .key_headers = {{"authorization", "Bearer " + std::string(api_key)}},
                         .body = std::move(*body),
                         .timeout = request.timeout};
  // The key goes along a second time, beside its header, so that it can be blanked out of log
  // lines.
  return send_cloud_call(std::move(call), api_key, options_, classify_openai_status, read_openai_answer);
}

}  // namespace nuvra
