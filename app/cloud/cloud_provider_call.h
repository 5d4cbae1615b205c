#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cloud/cloud_provider_api.h"
#include "app/cloud/cloud_types.h"
#include "app/net/https_post.h"

namespace nuvra {

// The shape every provider call follows: the limits checked, one POST of a JSON body, then a fixed
// classification of the outcome. A provider gives its limits, endpoint, key headers and body, its
// table of error statuses and its reader of a successful answer.

// Maps an HTTP status of 400 and above, with the body read as text (empty when it could not be
// read), to the provider's error.
using CloudStatusTable = CloudError (*)(std::uint16_t status, std::string_view body);
// Reads a successful answer that parsed as JSON (not necessarily an object).
using CloudAnswerReader = std::expected<CloudReply, CloudError> (*)(const nlohmann::json& answer);

// The most of a provider's answer that is read. A longer one (a broken or hostile endpoint) is not
// held in memory: it ends the transfer and counts as an answer that is not JSON.
inline constexpr std::size_t cloud_answer_max_bytes = 16 * 1024 * 1024;

// What is a provider's own in that shape.
struct CloudProviderShape {
  std::string_view provider_id;  // names the provider in log lines
  std::string_view default_model;
  ProviderLimits limits;
  // The endpoint under the provider's base address.
  std::string (*url)(std::string_view base_url, const CloudRequest& request);
  // The headers that carry the key, and any other the provider requires; "content-type:
  // application/json" is added to them.
  std::vector<HttpHeader> (*key_headers)(std::string_view api_key);
  nlohmann::ordered_json (*body)(const CloudRequest& request);
  CloudStatusTable status_table;
  CloudAnswerReader read_answer;
};

// One provider call:
//   - the request is checked against the provider's limits first; a request that fails them comes
//     back at once, with nothing logged and nothing sent;
//   - no status (time-out, connection, TLS, a request the transport refused): timeout or network,
//     with the transport line "[kovi] {id} request failed: {code} ({transport error})";
//   - a status of 400 and above: the provider's table, with the status line
//     "[kovi] {id} request failed: http {status} -> {code} · {redacted body}";
//   - any lower status: the body parsed as JSON and read by the provider; a body that is not JSON,
//     whose transfer broke off or that runs past cloud_answer_max_bytes gives provider_error without
//     status and the parse line
//     "[kovi] {id} response was not valid JSON: {redacted error}" (redacted and cut as a body is).
// Every log line goes to standard error and has the API key, wherever it shows, replaced by "<key>".
[[nodiscard]] std::expected<CloudReply, CloudError> complete_cloud_call(const CloudProviderShape& provider,
                                                                        std::string_view base_url,
                                                                        const HttpClientOptions& options,
                                                                        std::string_view api_key,
                                                                        const CloudRequest& request);

// A provider client: its shape and where it sends. It keeps nothing between calls.
class CloudProviderClient : public CloudProviderApi {
 public:
  std::string_view provider_id() const final { return shape_.provider_id; }
  std::string_view default_model() const final { return shape_.default_model; }
  ProviderLimits limits() const final { return shape_.limits; }
  [[nodiscard]] std::expected<CloudReply, CloudError> complete(std::string_view api_key,
                                                               const CloudRequest& request) const final {
    return complete_cloud_call(shape_, base_url_, options_, api_key, request);
  }

 protected:
  // `shape` lives as long as the program.
  CloudProviderClient(const CloudProviderShape& shape, std::string base_url, HttpClientOptions options)
      : shape_(shape), base_url_(std::move(base_url)), options_(std::move(options)) {}

 private:
  const CloudProviderShape& shape_;
  std::string base_url_;
  HttpClientOptions options_;
};

}  // namespace nuvra
