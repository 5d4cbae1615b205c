#include "app/program/resource_folder.h"

namespace nuvra {

std::expected<std::filesystem::path, std::string> program_resource_folder(
    const std::filesystem::path& program_file) {
  if (program_file.empty()) return std::unexpected(std::string("the program's own file is unknown"));
  return program_file.parent_path();
}

}  // namespace nuvra
