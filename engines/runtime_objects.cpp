#include "engines/runtime_objects.h"

#include <link.h>

#include <array>
#include <filesystem>
#include <system_error>

namespace nuvra {

namespace {

constexpr std::array runtime_name_prefixes = {
    std::string_view{"ld-linux-x86-64.so"},
    std::string_view{"libc.so"},
    std::string_view{"libm.so"},
    std::string_view{"libmvec.so"},
    std::string_view{"libpthread.so"},
    std::string_view{"libdl.so"},
    std::string_view{"libresolv.so"},
    std::string_view{"librt.so"},
    std::string_view{"libstdc++.so"},
    std::string_view{"libgcc_s.so"},
    std::string_view{"libgomp.so"},
};

std::string_view file_name_of(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view folder_of(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

}  // namespace

bool is_runtime_object(std::string_view path) {
  const auto name = file_name_of(path);
  for (const auto prefix : runtime_name_prefixes) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

std::vector<std::string> foreign_runtime_objects(const std::vector<std::string>& loaded_paths,
                                                 std::string_view runtime_dir) {
  std::vector<std::string> foreign;
  for (const auto& path : loaded_paths) {
    if (is_runtime_object(path) && folder_of(path) != runtime_dir) foreign.push_back(path);
  }
  return foreign;
}

std::vector<std::string> loaded_object_paths() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        // The program itself has an empty name; the vDSO a bare one with no folder.
        if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/') {
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        }
        return 0;
      },
      &names);

  std::vector<std::string> canonical;
  canonical.reserve(names.size());
  for (const auto& name : names) {
    std::error_code error;
    const auto resolved = std::filesystem::canonical(name, error);
    canonical.push_back(error ? name : resolved.string());
  }
  return canonical;
}

}  // namespace nuvra
