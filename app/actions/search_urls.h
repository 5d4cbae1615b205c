#pragma once

#include <string>
#include <string_view>

namespace nuvra {

inline constexpr std::string_view google_drive_site = "https://drive.google.com";
inline constexpr std::string_view google_search_site = "https://www.google.com";

// A Drive search for the (already trimmed) query, its text percent-encoded; the My Drive page for an
// empty query.
std::string drive_search_url(std::string_view query);

// A web search for the (already trimmed, not empty) query, its text percent-encoded.
std::string google_search_url(std::string_view query);

}  // namespace nuvra
