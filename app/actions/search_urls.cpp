#include "app/actions/search_urls.h"

#include <fmt/format.h>

#include "core/text/url_encoding.h"

namespace nuvra {

std::string drive_search_url(std::string_view query) {
  if (query.empty()) return fmt::format("{}/drive/my-drive", google_drive_site);
  return fmt::format("{}/drive/search?q={}", google_drive_site, percent_encode_url_component(query));
}

std::string google_search_url(std::string_view query) {
  return fmt::format("{}/search?q={}", google_search_site, percent_encode_url_component(query));
}

}  // namespace nuvra
