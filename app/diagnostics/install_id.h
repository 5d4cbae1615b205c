#pragma once

#include <time.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace nuvra {

// The identifier that tells one installation's reports apart from another's: 16 lower-case
// hexadecimal digits kept in the diagnostics folder's "install_id" file. Made on first use and read
// back afterwards; a file that is missing, unreadable, not UTF-8 or blank is replaced by a new identifier.
// When the folder cannot be created the new identifier is answered without being kept.
std::string install_id();
std::string install_id(const std::filesystem::path& diagnostics_folder);

// A fresh identifier: SipHash-1-3 under the zero key of the current time (100-ns units since
// 1601-01-01 UTC), the process id and the address of the hashed bytes, each little-endian. Nothing
// secret rides on it; it only has to differ between installations.
std::string new_install_id();

// A CLOCK_REALTIME reading as 100-nanosecond intervals since 1601-01-01 UTC, the unit the identifier
// has always been made from; a time before 1601 counts as 0.
std::uint64_t windows_file_time(const timespec& realtime);

}  // namespace nuvra
