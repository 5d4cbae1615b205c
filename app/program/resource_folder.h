#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace nuvra {

// The folder that holds the program's shipped resources: the folder of the running program's file
// (own_executable_path, which the program passes in); an error when that file is unknown (empty).
[[nodiscard]] std::expected<std::filesystem::path, std::string> program_resource_folder(
    const std::filesystem::path& program_file);

}  // namespace nuvra
