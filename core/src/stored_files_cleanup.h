#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "file_operations.h"

namespace nuvra {

// The first step of resetting a store that owns stored files (documents, templates): every file in
// `folder` whose name `is_stored_file_name` accepts is deleted, and the identity of each deleted file,
// identity_of(the number in its name), leaves the locked set with its notices. Other names, such as
// an atomic write's temporary file or a file the user put there, are left alone. A missing folder
// holds nothing.
//
// A failure to list the folder, to read an entry or to delete a file is remembered, the first one
// only, and the work goes on with the next entry, so everything deletable is deleted. Answers the
// first failure's text ("Is a directory (os error 21)").
//
// Names are bytes on this system; a name that is not UTF-8 is judged with replacement characters and
// so is never a stored file's.
std::expected<void, std::string> delete_stored_files(const std::filesystem::path& folder,
                                                     bool (*is_stored_file_name)(std::string_view),
                                                     std::string (*identity_of)(std::uint64_t),
                                                     FileOperations& files = system_file_operations());

}  // namespace nuvra
