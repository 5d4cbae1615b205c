#pragma once

#include <cstdint>
#include <expected>

#include "app/cloud/cloud_types.h"

namespace nuvra {

// The size an attachment counts against a provider's limits: the length of its base64 text for an
// image or a PDF, the UTF-8 byte length for a text.
std::uint64_t counted_attachment_size(const CloudAttachment& attachment);

// The first step of every provider call; nothing is sent when it fails. In order:
//   1. a model of only white space, or max_tokens 0: malformed;
//   2. no messages, or a last message that is not the user's: malformed;
//   3. more attachments than allowed: too_large with the total limit;
//   4. the first attachment counting more than the per-attachment limit: too_large with that limit;
//   5. all attachments together counting more than the total limit: too_large with the total limit.
// A size equal to a limit passes.
[[nodiscard]] std::expected<void, CloudError> check_request_limits(const CloudRequest& request,
                                                                   const ProviderLimits& limits);

}  // namespace nuvra
