#include "app/cloud/cloud_request_limits.h"

#include <limits>
#include <type_traits>

#include "core/text/base64.h"
#include "core/text/white_space_text.h"

namespace nuvra {

std::uint64_t counted_attachment_size(const CloudAttachment& attachment) {
  return std::visit(
      [](const auto& file) -> std::uint64_t {
        using File = std::decay_t<decltype(file)>;
        if constexpr (std::is_same_v<File, CloudTextAttachment>) {
          return file.text.size();
        } else {
          return base64_length(file.bytes.size());
        }
      },
      attachment);
}

std::expected<void, CloudError> check_request_limits(const CloudRequest& request,
                                                     const ProviderLimits& limits) {
  const CloudError malformed{CloudErrorKind::Malformed};
  if (trim_white_space(request.model).empty() || request.max_tokens == 0) return std::unexpected(malformed);
  if (request.messages.empty() || request.messages.back().role != CloudRole::User) {
    return std::unexpected(malformed);
  }
  const CloudError over_total = CloudError::too_large(limit_kb_of(limits.max_total_bytes));
  if (request.attachments.size() > limits.max_attachments) return std::unexpected(over_total);

  std::uint64_t total = 0;
  for (const CloudAttachment& attachment : request.attachments) {
    const std::uint64_t size = counted_attachment_size(attachment);
    if (size > limits.max_attachment_bytes) {
      return std::unexpected(CloudError::too_large(limit_kb_of(limits.max_attachment_bytes)));
    }
    const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - total;
    total = size > room ? std::numeric_limits<std::uint64_t>::max() : total + size;
  }
  if (total > limits.max_total_bytes) return std::unexpected(over_total);
  return {};
}

}  // namespace nuvra
