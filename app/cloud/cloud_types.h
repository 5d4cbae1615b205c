#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/crypto/bytes.h"
#include "core/documents/image_format.h"

namespace nuvra {

// The records that every cloud provider call takes and answers, and the one error vocabulary of the
// cloud operations. A CloudRequest is a plain value: failed requests are kept whole for a retry.

enum class CloudRole : std::uint8_t { User, Assistant };

struct CloudMessage {
  std::string text;  // may be empty
  CloudRole role = CloudRole::User;

  friend bool operator==(const CloudMessage&, const CloudMessage&) = default;
};

// Sent as the base64 of its bytes with the format's MIME type.
struct CloudImageAttachment {
  ImageFormat format = ImageFormat::Png;
  Bytes bytes;

  friend bool operator==(const CloudImageAttachment&, const CloudImageAttachment&) = default;
};

// Sent as the base64 of its bytes, "application/pdf".
struct CloudPdfAttachment {
  std::string name;
  Bytes bytes;

  friend bool operator==(const CloudPdfAttachment&, const CloudPdfAttachment&) = default;
};

// Sent as the text itself, never base64.
struct CloudTextAttachment {
  std::string name;
  std::string text;  // UTF-8

  friend bool operator==(const CloudTextAttachment&, const CloudTextAttachment&) = default;
};

using CloudAttachment = std::variant<CloudImageAttachment, CloudPdfAttachment, CloudTextAttachment>;

// What callers give a request: the whole exchange within three minutes, answers of up to 8192 tokens.
inline constexpr std::chrono::milliseconds default_cloud_timeout = std::chrono::seconds(180);
inline constexpr std::uint32_t default_cloud_max_tokens = 8192;

struct CloudRequest {
  std::string system;                        // empty: no system instruction is sent
  std::vector<CloudMessage> messages;        // oldest first; the last one must be the user's
  std::vector<CloudAttachment> attachments;  // travel with the first user message
  std::string model;                         // the provider's model id, sent unchanged
  std::chrono::milliseconds timeout = default_cloud_timeout;
  std::uint32_t max_tokens = default_cloud_max_tokens;

  friend bool operator==(const CloudRequest&, const CloudRequest&) = default;
};

struct CloudReply {
  std::string text;   // as received, not trimmed; never empty
  std::string model;  // named by the answer; empty when it names none
  std::uint32_t input_tokens = 0;
  std::uint32_t output_tokens = 0;
  bool truncated = false;  // the answer stopped at the token limit

  friend bool operator==(const CloudReply&, const CloudReply&) = default;
};

struct ProviderLimits {
  std::uint64_t max_attachment_bytes = 0;
  std::uint64_t max_total_bytes = 0;
  std::size_t max_attachments = 0;
};

// In the order of the code-text table; pages and stored outcomes know them by their code texts.
enum class CloudErrorKind : std::uint8_t {
  NoApiKey,
  AuthFailed,
  QuotaExhausted,
  RateLimited,
  Timeout,
  Network,
  ModelUnavailable,
  TooLarge,
  ContentRejected,
  UnsupportedAttachment,
  ProviderError,
  KeyStoreUnavailable,
  Malformed,
};

struct CloudError {
  CloudErrorKind kind = CloudErrorKind::ProviderError;
  std::uint32_t limit_kb = 0;           // TooLarge only: the limit that was passed, in KiB
  std::optional<std::uint16_t> status;  // ProviderError only: the HTTP status, when there was one

  constexpr explicit CloudError(CloudErrorKind error_kind) : kind(error_kind) {}

  static CloudError too_large(std::uint32_t limit) {
    CloudError error(CloudErrorKind::TooLarge);
    error.limit_kb = limit;
    return error;
  }
  static CloudError provider_error(std::optional<std::uint16_t> http_status = std::nullopt) {
    CloudError error(CloudErrorKind::ProviderError);
    error.status = http_status;
    return error;
  }

  friend bool operator==(const CloudError&, const CloudError&) = default;
};

// "no_api_key", "auth_failed", ... "malformed".
std::string_view cloud_error_code(CloudErrorKind kind);

// A byte limit in KiB, rounded down and held to the largest 32-bit value.
std::uint32_t limit_kb_of(std::uint64_t bytes);

// Writes "code" into an object that has keys of its own, and "limit_kb" for too_large; nothing else
// (a failure object's own "status" is not the HTTP status).
void serialize_cloud_error_code(const CloudError& error, nlohmann::ordered_json& object);

// The standalone form: {"code"}, with "limit_kb" for too_large and "status" (a number or null) for
// provider_error.
nlohmann::ordered_json cloud_error_to_command_error(const CloudError& error);

}  // namespace nuvra
