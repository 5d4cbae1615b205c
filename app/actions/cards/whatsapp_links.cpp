#include "app/actions/cards/whatsapp_links.h"

#include <fmt/format.h>

#include "core/text/url_encoding.h"

namespace nuvra {

std::string phone_number_digits(std::string_view phone) {
  std::string digits;
  for (const char c : phone) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

std::string whatsapp_app_link(std::string_view digits, std::string_view message) {
  return fmt::format("whatsapp://send?phone={}&text={}", percent_encode_url_component(digits),
                     percent_encode_url_component(message));
}

std::string whatsapp_web_link(std::string_view digits, std::string_view message) {
  return fmt::format("{}/send?phone={}&text={}", whatsapp_web_site, percent_encode_url_component(digits),
                     percent_encode_url_component(message));
}

}  // namespace nuvra
