#pragma once

#include <string>
#include <string_view>

namespace nuvra {

// The base address of the maker's report service, which crash reports and usage insights are posted
// to. It is fixed when the program is built (the CMake setting NUVRA_REPORT_SERVICE_URL) and empty
// unless a build sets it: then nothing is ever sent.
std::string_view report_service_base_url();

// The address of `path` ("/crash-report") on the service at `base_url`; a trailing '/' of the base
// is dropped so that the two never meet as "//".
std::string report_service_url(std::string_view base_url, std::string_view path);

}  // namespace nuvra
