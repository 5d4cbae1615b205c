/*
 * Builds a reply's subject line, switching at the ninth word from the whole trimmed reply to its
 * first eight words.
 */
#include "app/actions/transforms/reply_subject.h"

#include <cstddef>
#include <vector>

#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

constexpr std::size_t subject_words = 8;

}  // namespace

std::string reply_subject(std::string_view reply) {
  const std::vector<std::string_view> words = split_at_white_space(reply);
  std::string subject = "Re: ";
  if (words.size() > subject_words) {
    for (std::size_t i = 0; i < subject_words; ++i) {
      if (i > 0) subject += ' ';
      subject += words[i];
    }
    subject += "…";
    return subject;
  }
  // White space inside the reply stays as it is here. "Thanks..." gives "Re: Thanks", and an empty
  // reply leaves "Re: " alone.
  std::string_view text = trim_white_space(reply);
  while (text.ends_with('.')) text.remove_suffix(1);
  subject += text;
  return subject;
}

}  // namespace nuvra
