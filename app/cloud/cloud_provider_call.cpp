#include "app/cloud/cloud_provider_call.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "app/cloud/cloud_request_content.h"
#include "app/cloud/cloud_request_limits.h"
#include "core/json/json_error.h"
#include "core/json/strict_json.h"
#include "core/runtime/log_line.h"
#include "core/runtime/report_redaction.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

// A key can reach a log line only through text that a service or the transport sent back (an error
// body that quotes it, say). Redaction knows the common key shapes; this catches the user's own key
// whatever its shape.
std::string without_api_key(std::string text, std::string_view api_key) {
  constexpr std::string_view placeholder = "<key>";
  if (api_key.empty()) return text;
  for (std::size_t at = text.find(api_key); at != std::string::npos;
       at = text.find(api_key, at + placeholder.size())) {
    text.replace(at, api_key.size(), placeholder);
  }
  return text;
}

// Line breaks are flattened so that one event stays one line.
void write_cloud_log_line(std::string_view line, std::string_view api_key) {
  std::string text = without_api_key(std::string(line), api_key);
  std::ranges::replace(text, '\n', ' ');
  std::ranges::replace(text, '\r', ' ');
  write_log_line(stderr, text);
}

// The key is taken out before redaction too, so that no part of it survives the cut at 200 bytes.
std::string redacted_error_body(std::string_view body, std::string_view api_key) {
  return redact_for_report(without_api_key(std::string(body), api_key));
}

}  // namespace

std::expected<CloudReply, CloudError> complete_cloud_call(const CloudProviderShape& provider,
                                                          std::string_view base_url,
                                                          const HttpClientOptions& options,
                                                          std::string_view api_key,
                                                          const CloudRequest& request) {
  if (auto checked = check_request_limits(request, provider.limits); !checked) {
    return std::unexpected(checked.error());
  }
  auto request_body = cloud_request_body_text(provider.body(request));
  if (!request_body) return std::unexpected(request_body.error());
  HttpPostRequest post{.url = provider.url(base_url, request),
                       .headers = provider.key_headers(api_key),
                       .body = std::move(*request_body),
                       .timeout = request.timeout};
  post.headers.push_back({"content-type", "application/json"});
  // The transport reads a zero time-out as none at all; a request must still end within its own.
  post.timeout = std::max(post.timeout, std::chrono::milliseconds(1));

  auto response = https_post(post, options, cloud_answer_max_bytes);
  if (!response) {
    const CloudError error{response.error().kind == HttpFailureKind::Timeout ? CloudErrorKind::Timeout
                                                                             : CloudErrorKind::Network};
    write_cloud_log_line(fmt::format("[kovi] {} request failed: {} ({})", provider.provider_id,
                                     cloud_error_code(error.kind), response.error().text),
                         api_key);
    return std::unexpected(error);
  }

  if (response->status >= 400) {
    // Read as text like any lossy text decoder would; a body cut off mid-way counts as none.
    const std::string body = response->body_error ? std::string() : to_well_formed_utf8(response->body);
    const CloudError error = provider.status_table(response->status, body);
    write_cloud_log_line(
        fmt::format("[kovi] {} request failed: http {} -> {} · {}", provider.provider_id, response->status,
                    cloud_error_code(error.kind), redacted_error_body(body, api_key)),
        api_key);
    return std::unexpected(error);
  }

  // A transfer that broke while the body was read is an unreadable answer, not a transport failure.
  std::string parse_error;
  if (response->body_error) {
    parse_error = *response->body_error;
  } else if (auto answer = parse_strict_json(response->body)) {
    return provider.read_answer(*answer);
  } else {
    parse_error = json_error_text(answer.error());
  }
  // The parse error quotes the body's keys (and the transport's text may quote anything): it is
  // redacted and cut like an error body.
  write_cloud_log_line(fmt::format("[kovi] {} response was not valid JSON: {}", provider.provider_id,
                                   redacted_error_body(parse_error, api_key)),
                       api_key);
  return std::unexpected(CloudError::provider_error());
}

}  // namespace nuvra
