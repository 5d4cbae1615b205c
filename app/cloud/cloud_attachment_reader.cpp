#include "app/cloud/cloud_attachment_reader.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/documents/image_format.h"
#include "core/runtime/log_line.h"
#include "core/storage/file_operations.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

std::string attachment_name(const std::filesystem::path& path) {
  std::string name = path.filename().string();
  if (name.empty() || !is_well_formed_utf8(name)) return "document";
  return name;
}

}  // namespace

std::expected<CloudAttachment, CloudError> read_cloud_attachment(const std::filesystem::path& path,
                                                                 std::uint64_t max_bytes, std::FILE* log) {
  auto bytes = system_file_operations().read_picked_file(path, max_bytes);
  if (!bytes && bytes.error() == std::errc::file_too_large) {
    write_log_line(
        log, "[kovi] cloud attachment over the provider's limit of " + std::to_string(max_bytes) + " bytes");
    return std::unexpected(CloudError::too_large(limit_kb_of(max_bytes)));
  }
  if (!bytes) {
    write_log_line(log, "[kovi] cloud attachment unreadable: " + bytes.error().message());
    return std::unexpected(CloudError(CloudErrorKind::UnsupportedAttachment));
  }
  if (const auto format = sniff_image_format(*bytes)) return CloudImageAttachment{*format, std::move(*bytes)};
  const std::string_view text = as_text_view(*bytes);
  if (text.starts_with("%PDF-")) return CloudPdfAttachment{attachment_name(path), std::move(*bytes)};
  if (is_well_formed_utf8(text)) return CloudTextAttachment{attachment_name(path), std::string(text)};
  return std::unexpected(CloudError(CloudErrorKind::UnsupportedAttachment));
}

}  // namespace nuvra
