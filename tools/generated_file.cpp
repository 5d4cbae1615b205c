#include "tools/generated_file.h"

#include <cstdio>
#include <random>
#include <system_error>

namespace nuvra {

namespace {

// Beside the target, so the final rename stays within one file system; the random part keeps two
// writers of the same target apart.
std::filesystem::path temporary_path_for(const std::filesystem::path& path) {
  std::random_device entropy;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(entropy()));
  auto temporary = path;
  temporary += suffix;
  return temporary;
}

}  // namespace

std::expected<void, std::string> replace_generated_file(
    const std::filesystem::path& path,
    const std::function<std::expected<void, std::string>(const std::filesystem::path& temporary)>& write) {
  const std::filesystem::path temporary = temporary_path_for(path);
  auto written = write(temporary);
  if (written) {
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
      written = std::unexpected("could not rename " + temporary.string() + " to " + path.string() + ": " +
                                error.message());
    }
  }
  if (!written) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
  }
  return written;
}

}  // namespace nuvra
