#pragma once

#include <cstddef>
#include <filesystem>

namespace nuvra {

// Whether `name` is the temporary file of an atomic write (atomic_temporary_file_name):
// ".{file name}.tmp-{process id}-{counter}", both numbers decimal.
bool is_atomic_write_leftover(const std::filesystem::path& name);

// Removes what atomic writes killed mid-save left behind in the data folder and in its folders of
// stored files (documents, templates, recordings): regular files whose names have the temporary
// pattern. Links are removed as links, never followed, and nothing else is touched. Start-up calls it
// once this process alone writes the folder (it holds the instance lock), so no running writer owns
// one of them. Answers how many were removed; failures are skipped, the next start tries again.
std::size_t remove_atomic_write_leftovers(const std::filesystem::path& data_folder);

}  // namespace nuvra
