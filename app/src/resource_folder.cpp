/*
 * Derives the resource folder from the running program's path; an empty path gives an error text
 * instead of a folder.
 */
#include "resource_folder.h"

#include "process_launcher.h"

namespace nuvra {

std::expected<std::filesystem::path, std::string> program_resource_folder() {
  const std::filesystem::path program = own_executable_path();
  if (program.empty()) return std::unexpected(std::string("the program's own file is unknown"));
  return program.parent_path();
}

}  // namespace nuvra
