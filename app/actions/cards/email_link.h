#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// The mailto: draft link of a confirmed e-mail card. Every part is percent-encoded on its own
// (percent_encode_url_component), so nothing the user typed can end a part or add a header.

// Mail programs and the shell cut or refuse longer links: a draft whose full link is longer than this
// goes out without its body, which is put on the clipboard instead.
inline constexpr std::size_t mailto_link_limit_bytes = 1800;

// The addresses of the card's "to" field: split at every comma, each trimmed of white space, the empty
// ones dropped. Nothing when no address is left or any of them has no "@".
std::optional<std::vector<std::string_view>> split_email_recipients(std::string_view to_email);

// "mailto:" + the recipients, each encoded, joined by bare commas + "?subject=" + subject + "&body=" +
// body. Both keys are always written, also for an empty subject or body.
std::string mailto_draft_link(std::span<const std::string_view> recipients, std::string_view subject,
                              std::string_view body);

// The same without "&body=…": the form for a body that goes to the clipboard.
std::string mailto_draft_link_without_body(std::span<const std::string_view> recipients,
                                           std::string_view subject);

}  // namespace nuvra
