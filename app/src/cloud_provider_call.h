#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "cloud_types.h"
#include "https_post.h"

namespace nuvra {

// The shape every provider call follows once its request has passed the limits: one POST of a JSON
// body, then a fixed classification of the outcome. A provider gives its endpoint, key headers and
// body, its table of error statuses and its reader of a successful answer.

struct CloudProviderCall {
  std::string_view provider_id;  // names the provider in log lines
  std::string url;
  std::vector<HttpHeader> key_headers;  // "content-type: application/json" is added
  std::string body;
  std::chrono::milliseconds timeout{0};
};

// Maps an HTTP status of 400 and above, with the body read as text (empty when it could not be
// read), to the provider's error.
using CloudStatusTable = CloudError (*)(std::uint16_t status, std::string_view body);
// Reads a successful answer that parsed as JSON (not necessarily an object).
using CloudAnswerReader = std::expected<CloudReply, CloudError> (*)(const nlohmann::json& answer);

// Sends the call and classifies what came back:
//   - no status (time-out, connection, TLS, a request the transport refused): timeout or network,
//     with the transport line "[kovi] {id} request failed: {code} ({transport error})";
//   - a status of 400 and above: the provider's table, with the status line
//     "[kovi] {id} request failed: http {status} -> {code} · {redacted body}";
//   - any lower status: the body parsed as JSON and read by the provider; a body that is not JSON,
//     or whose transfer broke off, gives provider_error without status and the parse line
//     "[kovi] {id} response was not valid JSON: {error}".
// Every log line goes to standard error and has the API key, wherever it shows, replaced by "<key>".
std::expected<CloudReply, CloudError> send_cloud_call(CloudProviderCall call, std::string_view api_key,
                                                      const HttpClientOptions& options,
                                                      CloudStatusTable status_table,
                                                      CloudAnswerReader read_answer);

// Field access for the answer readers, which must take whatever JSON a service sends.

// The member `key` of an object; null when the value is no object or has no such member.
const nlohmann::json* json_member(const nlohmann::json* object, std::string_view key);
// The first element of an array; null when the value is no array or an empty one.
const nlohmann::json* json_first_element(const nlohmann::json* array);
// Whether the value is the text `text`, exactly.
bool json_text_equals(const nlohmann::json* value, std::string_view text);
// The value when it is a text, else empty.
std::string json_text_or_empty(const nlohmann::json* value);
// A token count: a non-negative integer, held to the largest 32-bit value; anything else counts 0.
std::uint32_t json_token_count(const nlohmann::json* value);

}  // namespace nuvra
