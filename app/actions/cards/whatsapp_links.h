#pragma once

#include <string>
#include <string_view>

namespace nuvra {

// The links that hand a confirmed WhatsApp card over: the WhatsApp program's own, else WhatsApp's web
// send page in the browser. The phone number goes in as digits only and the message percent-encoded,
// so neither can end its part of the link.

// The web send page's site; it takes "/send?phone={digits}&text={message}".
inline constexpr std::string_view whatsapp_web_site = "https://api.whatsapp.com";

// The ASCII digits 0 to 9 of a typed phone number, in order; plus signs, blanks, brackets, dashes,
// letters and other digits dropped.
std::string phone_number_digits(std::string_view phone);

// "whatsapp://send?phone={digits}&text={message}".
std::string whatsapp_app_link(std::string_view digits, std::string_view message);

// The web send page for the same.
std::string whatsapp_web_link(std::string_view digits, std::string_view message);

}  // namespace nuvra
