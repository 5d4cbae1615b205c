#pragma once

#include <expected>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "core/storage/file_operations.h"

namespace nuvra {

// How a store that owns stored files names them.
struct StoredFileNaming {
  // Whether a name in the store's folder is one of its files; every other name is left alone.
  bool (*is_stored_file_name)(std::string_view name);
  // An accepted name's identity in the locked and notice sets: "document/3".
  std::string (*identity_of)(std::string_view name);
  // The mutex held around each operation on a file, by identity; none for stores whose files have none.
  std::mutex& (*file_mutex)(std::string_view identity) = nullptr;
};

// The first step of resetting a store that owns stored files (documents, templates, recordings):
// every file in `folder` whose name the store accepts is deleted, and the identity of each deleted
// file leaves the locked set with its notices. Other names, such as an atomic write's temporary file
// or a file the user put there, are left alone. A missing folder holds nothing.
//
// A failure to list the folder, to read an entry or to delete a file is remembered, the first one
// only, and the work goes on with the next entry, so everything deletable is deleted. Answers the
// first failure's text ("Is a directory (os error 21)").
//
// Names are bytes on this system; a name that is not UTF-8 is judged with replacement characters and
// so is never a stored file's.
[[nodiscard]] std::expected<void, std::string> delete_stored_files(
    const std::filesystem::path& folder, const StoredFileNaming& naming,
    FileOperations& files = system_file_operations());

}  // namespace nuvra
