#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/cloud/cloud_types.h"

namespace nuvra::test {

// Every row of the providers' status tables, body-dependent rows included, with statuses that the
// table does not name; shared by the pure tests and the ones against a loopback server.
struct CloudStatusRow {
  std::uint16_t status;
  std::string_view body;
  CloudError error;
};

inline std::vector<CloudStatusRow> gemini_status_rows() {
  return {
      {400, R"({"error":{"code":400,"details":[{"reason":"API_KEY_INVALID"}]}})",
       CloudError(CloudErrorKind::AuthFailed)},
      {400, "key rejected: API_KEY_INVALID.", CloudError(CloudErrorKind::AuthFailed)},
      {400, "", CloudError(CloudErrorKind::Malformed)},
      {400, "api_key_invalid", CloudError(CloudErrorKind::Malformed)},
      {400, R"({"error":{"status":"INVALID_ARGUMENT"}})", CloudError(CloudErrorKind::Malformed)},
      {401, "", CloudError(CloudErrorKind::AuthFailed)},
      {403, "", CloudError(CloudErrorKind::AuthFailed)},
      {404, "", CloudError(CloudErrorKind::ModelUnavailable)},
      {413, "", CloudError::too_large(20480)},
      {429, "", CloudError(CloudErrorKind::RateLimited)},
      {503, "", CloudError(CloudErrorKind::RateLimited)},
      {504, "", CloudError(CloudErrorKind::Timeout)},
      {500, "", CloudError::provider_error(500)},
      {402, "", CloudError::provider_error(402)},
      {418, "API_KEY_INVALID", CloudError::provider_error(418)},
      {529, "", CloudError::provider_error(529)},
  };
}

inline std::vector<CloudStatusRow> openai_status_rows() {
  return {
      {400, R"({"error":{"type":"model_not_found"}})", CloudError(CloudErrorKind::ModelUnavailable)},
      {400, R"({"error":{"code":"model_not_found"}})", CloudError(CloudErrorKind::ModelUnavailable)},
      {400, R"({"error":{"type":"invalid_request_error","code":"model_not_found"}})",
       CloudError(CloudErrorKind::Malformed)},
      {400, R"({"error":{"type":"content_policy_violation"}})", CloudError(CloudErrorKind::ContentRejected)},
      {400, R"({"error":{"code":"content_policy_violation"}})", CloudError(CloudErrorKind::ContentRejected)},
      {400, R"({"error":{"type":"Model_Not_Found"}})", CloudError(CloudErrorKind::Malformed)},
      {400, R"({"error":{"type":"model_not_found "}})", CloudError(CloudErrorKind::Malformed)},
      {400, "model_not_found", CloudError(CloudErrorKind::Malformed)},
      {400, "", CloudError(CloudErrorKind::Malformed)},
      {401, "", CloudError(CloudErrorKind::AuthFailed)},
      {403, "", CloudError(CloudErrorKind::AuthFailed)},
      {404, "", CloudError(CloudErrorKind::ModelUnavailable)},
      {413, "", CloudError::too_large(8192)},
      {429, R"({"error":{"type":"insufficient_quota"}})", CloudError(CloudErrorKind::QuotaExhausted)},
      {429, R"({"error":{"code":"insufficient_quota"}})", CloudError(CloudErrorKind::QuotaExhausted)},
      {429, R"({"error":{"type":"requests","code":"insufficient_quota"}})",
       CloudError(CloudErrorKind::RateLimited)},
      {429, R"({"error":{"type":"model_not_found"}})", CloudError(CloudErrorKind::RateLimited)},
      {429, "", CloudError(CloudErrorKind::RateLimited)},
      {500, "", CloudError::provider_error(500)},
      {503, "", CloudError::provider_error(503)},
      {504, "", CloudError::provider_error(504)},
      {402, R"({"error":{"type":"insufficient_quota"}})", CloudError::provider_error(402)},
      {529, "", CloudError::provider_error(529)},
  };
}

inline std::vector<CloudStatusRow> anthropic_status_rows() {
  return {
      {400, R"({"type":"error","error":{"type":"not_found_error","message":"model: x"}})",
       CloudError(CloudErrorKind::ModelUnavailable)},
      {400, R"({"error":{"type":"invalid_request_error"}})", CloudError(CloudErrorKind::Malformed)},
      {400, R"({"error":{"code":"not_found_error"}})", CloudError(CloudErrorKind::Malformed)},
      {400, R"({"type":"not_found_error"})", CloudError(CloudErrorKind::Malformed)},
      {400, "not_found_error", CloudError(CloudErrorKind::Malformed)},
      {400, "", CloudError(CloudErrorKind::Malformed)},
      {401, "", CloudError(CloudErrorKind::AuthFailed)},
      {403, "", CloudError(CloudErrorKind::AuthFailed)},
      {402, "", CloudError(CloudErrorKind::QuotaExhausted)},
      {404, "", CloudError(CloudErrorKind::ModelUnavailable)},
      {413, "", CloudError::too_large(30720)},
      {429, "", CloudError(CloudErrorKind::RateLimited)},
      {529, "", CloudError(CloudErrorKind::RateLimited)},
      {500, "", CloudError::provider_error(500)},
      {503, "", CloudError::provider_error(503)},
      {504, "", CloudError::provider_error(504)},
      {418, R"({"error":{"type":"not_found_error"}})", CloudError::provider_error(418)},
  };
}

}  // namespace nuvra::test
