#pragma once

#include <string>
#include <string_view>

#include "core/crypto/bytes.h"
#include "core/documents/document_store.h"

namespace nuvra {

// A stored document's bytes as the pages display them: a PDF as bare standard base64; an image as a
// "data:" URL whose media type the bytes decide (sniff_image_format), and only when they match no
// known format the stored file's extension: heic and heif by name, anything else "image/png".
std::string document_content_text(DocumentKind kind, std::string_view stored_file_name, ByteView bytes);

}  // namespace nuvra
