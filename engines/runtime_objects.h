#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// True for the objects of the C and C++ runtime (loader, libc, libm, libstdc++, libgcc_s, libgomp...),
// judged by file name. A process must take all of them from one place: mixing two builds of libc in
// one process crashes.
bool is_runtime_object(std::string_view path);

// The runtime objects among `loaded_paths` (canonical paths) that do not sit directly in
// `runtime_dir` (canonical, without a trailing slash).
std::vector<std::string> foreign_runtime_objects(const std::vector<std::string>& loaded_paths,
                                                 std::string_view runtime_dir);

// Canonical paths of every object mapped into this process (dl_iterate_phdr), the program itself and
// the kernel's vDSO left out.
std::vector<std::string> loaded_object_paths();

}  // namespace nuvra
