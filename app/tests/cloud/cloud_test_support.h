#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/cloud/cloud_types.h"

namespace nuvra::test {

// Request bodies compare as JSON values, whatever their key order.
inline nlohmann::json as_json(const nlohmann::ordered_json& value) {
  return nlohmann::json::parse(value.dump());
}
inline nlohmann::json parse_json(std::string_view text) { return nlohmann::json::parse(text); }

inline Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline CloudRequest user_request(std::string text, std::string model = "m") {
  return CloudRequest{.system = {},
                      .messages = {{std::move(text), CloudRole::User}},
                      .attachments = {},
                      .model = std::move(model),
                      .timeout = default_cloud_timeout,
                      .max_tokens = 8192};
}

// The three attachment kinds, whose base64 is easy to read in an expected body: "iVBO" is
// base64("\x89PN"), "JVBERg==" base64("%PDF").
inline CloudRequest request_with_every_attachment() {
  CloudRequest request = user_request("what is this?");
  request.system = "be brief";
  request.messages = {
      {"earlier", CloudRole::User}, {"noted", CloudRole::Assistant}, {"what is this?", CloudRole::User}};
  request.attachments = {CloudImageAttachment{ImageFormat::Png, bytes_of("\x89PN")},
                         CloudPdfAttachment{"report.pdf", bytes_of("%PDF")},
                         CloudTextAttachment{"a \"b\" <c> & d.txt", "line one\nline two"}};
  return request;
}

// What a provider's answer reader gives, and its three expected forms in the readers' tables.
using AnswerOutcome = std::expected<CloudReply, CloudError>;

[[nodiscard]] inline AnswerOutcome reply(std::string text, std::string model, std::uint32_t input_tokens,
                                         std::uint32_t output_tokens, bool truncated) {
  return CloudReply{std::move(text), std::move(model), input_tokens, output_tokens, truncated};
}
inline const AnswerOutcome rejected_answer = std::unexpected(CloudError(CloudErrorKind::ContentRejected));
inline const AnswerOutcome unusable_answer = std::unexpected(CloudError::provider_error());

}  // namespace nuvra::test
