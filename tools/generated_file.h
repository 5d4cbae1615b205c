#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>

namespace nuvra {

// Writes a generated file through a temporary file beside `path` (random name, exclusive create) and
// renames it over `path` once `write` succeeded; on any failure the temporary file is removed and
// `path` is left as it was. `write` gets the temporary file's path. No fsync: a generated model lost
// to a crash is simply generated again.
[[nodiscard]] std::expected<void, std::string> replace_generated_file(
    const std::filesystem::path& path,
    const std::function<std::expected<void, std::string>(const std::filesystem::path& temporary)>& write);

}  // namespace nuvra
