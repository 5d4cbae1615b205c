/*
 * Supplies the report service's compiled-in base address and joins request paths onto it.
 */
#include "app/diagnostics/report_service.h"

#ifndef NUVRA_REPORT_SERVICE_URL
#define NUVRA_REPORT_SERVICE_URL ""
#endif

namespace nuvra {

std::string_view report_service_base_url() { return NUVRA_REPORT_SERVICE_URL; }

// The path is appended as it is, so it has to bring its own leading '/'.
std::string report_service_url(std::string_view base_url, std::string_view path) {
  while (base_url.ends_with('/')) base_url.remove_suffix(1);
  std::string url(base_url);
  url += path;
  return url;
}

}  // namespace nuvra
