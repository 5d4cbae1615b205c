#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/page_host.h"

namespace nuvra {

// One file of the pages as the program carries it: its path from the site root ("/index.html",
// "/assets/hub-1a2b3c4d.js") and its bytes as one complete brotli stream.
struct PageAsset {
  std::string_view path;
  std::string_view compressed;
};

// Every file of the pages, made at build time from the pages' build output (page_asset_table.cpp in
// the build folder). Read-only; looked up by exact path.
std::span<const PageAsset> page_asset_table();

// The file at `path`, decompressed; none for a path the table does not hold, or a stream that does
// not decode whole.
std::optional<std::string> page_asset_bytes(std::string_view path,
                                            std::span<const PageAsset> table = page_asset_table());

// The content type of a page file by its extension, with the character set of the text kinds.
std::string_view page_content_type(std::string_view path);

// The file as the windows serve it.
std::optional<ServedPageFile> serve_page_asset(std::string_view path);

}  // namespace nuvra
