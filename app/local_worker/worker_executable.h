#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace nuvra {

inline constexpr std::string_view worker_executable_name = "nuvra-llm-worker";

// Where the worker program is looked for, in order: the folder of our own executable, its "bin",
// "resources/bin" and "../Resources/bin", and in development builds the build tree's worker folder
// last (an absolute path fixed at build time; release builds leave it out).
std::vector<std::filesystem::path> worker_search_folders(const std::filesystem::path& own_folder);

// The first of the folders that holds the worker program; nothing when none does.
std::optional<std::filesystem::path> find_worker_executable(std::span<const std::filesystem::path> folders);

}  // namespace nuvra
