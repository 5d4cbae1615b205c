/*
 * Splits the "to" field into addresses and builds the mailto: link from them; the full link
 * extends the one without a body, so both forms agree on recipients and subject.
 */
#include "app/actions/cards/email_link.h"

#include <algorithm>

#include "core/text/url_encoding.h"
#include "core/text/white_space_text.h"

namespace nuvra {

// The addresses are views into `to_email`, whose text must outlive them.
std::optional<std::vector<std::string_view>> split_email_recipients(std::string_view to_email) {
  std::vector<std::string_view> recipients;
  std::size_t start = 0;
  // `<=` lets an empty field or a trailing comma yield a last empty piece, which is dropped:
  // "a@x," gives "a@x", then an empty piece at position 4, and the loop ends with `start` at 5.
  while (start <= to_email.size()) {
    std::size_t comma = to_email.find(',', start);
    if (comma == std::string_view::npos) comma = to_email.size();
    const std::string_view recipient = trim_white_space(to_email.substr(start, comma - start));
    if (!recipient.empty()) recipients.push_back(recipient);
    start = comma + 1;
  }
  const bool every_one_an_address = std::all_of(recipients.begin(), recipients.end(), [](std::string_view r) {
    return r.find('@') != std::string_view::npos;
  });
  // all_of is true for an empty list, so that case needs its own test.
  if (recipients.empty() || !every_one_an_address) return std::nullopt;
  return recipients;
}

std::string mailto_draft_link_without_body(std::span<const std::string_view> recipients,
                                           std::string_view subject) {
  std::string link = "mailto:";
  for (std::size_t i = 0; i < recipients.size(); ++i) {
    if (i > 0) link += ',';
    link += percent_encode_url_component(recipients[i]);
  }
  link += "?subject=";
  link += percent_encode_url_component(subject);
  return link;
}

std::string mailto_draft_link(std::span<const std::string_view> recipients, std::string_view subject,
                              std::string_view body) {
  std::string link = mailto_draft_link_without_body(recipients, subject);
  link += "&body=";
  link += percent_encode_url_component(body);
  return link;
}

}  // namespace nuvra
