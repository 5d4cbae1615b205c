#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace nuvra {

// The folder that holds the program's shipped resources: the folder of the running program file.
std::expected<std::filesystem::path, std::string> program_resource_folder();

}  // namespace nuvra
