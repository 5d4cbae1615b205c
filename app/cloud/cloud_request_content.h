#pragma once

#include <cstddef>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/cloud/cloud_types.h"

namespace nuvra {

// Pieces that the providers' request bodies share.

// A provider's base address (any trailing '/' dropped) followed by an endpoint path.
std::string cloud_endpoint_url(std::string_view base_url, std::string_view path);

// Where the attachments travel: the first message whose role is the user's (none in a conversation
// without one).
std::optional<std::size_t> first_user_message_index(const CloudRequest& request);

// The conversation as chat messages, {"role": "user" or "assistant", "content": the text}, in order.
// When there are attachments, the first user message's content is an array instead: one part per
// attachment in order, made by `attachment_part`, then {"type": "text", "text": the text}.
nlohmann::ordered_json chat_messages(const CloudRequest& request,
                                     nlohmann::ordered_json (*attachment_part)(const CloudAttachment&));

// A text attachment for the providers without a document block of their own:
//   <document name="NAME">\nTEXT\n</document>
// The name is the user's file name: '&', '"', '<' and '>' in it are written as XML entities so that
// it can neither close the attribute nor the wrapper early.
std::string cloud_document_wrapper(std::string_view name, std::string_view text);

// The request body as sent: compact JSON text. Ill-formed UTF-8 in a text travels as U+FFFD rather
// than failing the request; a body with no JSON text at all is malformed.
[[nodiscard]] std::expected<std::string, CloudError> cloud_request_body_text(
    const nlohmann::ordered_json& body);

}  // namespace nuvra
