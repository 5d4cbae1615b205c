/*
 * Describes a draft link by scheme and size, and swaps that description into longer texts.
 */
#include "app/actions/cards/link_description.h"

#include <fmt/format.h>

namespace nuvra {

std::string link_log_description(std::string_view link) {
  const std::size_t colon = link.find(':');
  const std::string_view scheme =
      colon == std::string_view::npos ? std::string_view("unknown") : link.substr(0, colon);
  return fmt::format("{}: link ({} bytes)", scheme, link.size());
}

std::string with_link_described(std::string text, std::string_view link) {
  // An empty link would match at every position, and the loop below would keep inserting without
  // end. With a real link, the search resumes after each inserted description.
  if (link.empty()) return text;
  const std::string described = link_log_description(link);
  for (std::size_t at = text.find(link); at != std::string::npos;
       at = text.find(link, at + described.size())) {
    text.replace(at, link.size(), described);
  }
  return text;
}

}  // namespace nuvra
