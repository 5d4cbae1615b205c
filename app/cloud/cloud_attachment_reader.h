#pragma once

#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>

#include "app/cloud/cloud_types.h"

namespace nuvra {

// A file as a cloud attachment, told by its content, never by its name: an image when its first bytes
// are a PNG, JPEG, GIF or WebP signature; a PDF when it begins "%PDF-"; else a text when the whole file
// is UTF-8. The PDF's and the text's name is the path's last component when it is UTF-8, else
// "document". Anything else is unsupported_attachment; so is a file that cannot be read, and what is
// not a regular file, after the line "[kovi] cloud attachment unreadable: {why}". A file of more than
// `max_bytes` (the provider's limit for one attachment: no file above it can pass) is too_large with
// that limit, and is not read.
[[nodiscard]] std::expected<CloudAttachment, CloudError> read_cloud_attachment(
    const std::filesystem::path& path, std::uint64_t max_bytes, std::FILE* log = stderr);

}  // namespace nuvra
