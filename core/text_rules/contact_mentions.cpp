#include "core/text_rules/contact_mentions.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/text/case_mapping.h"
#include "core/text/unicode_properties.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

char32_t fold_accent(char32_t c) {
  switch (c) {
    case U'à':
    case U'á':
    case U'â':
    case U'ä': return U'a';
    case U'è':
    case U'é':
    case U'ê':
    case U'ë': return U'e';
    case U'ì':
    case U'í':
    case U'î':
    case U'ï': return U'i';
    case U'ñ': return U'n';
    case U'ò':
    case U'ó':
    case U'ô':
    case U'ö': return U'o';
    case U'ù':
    case U'ú':
    case U'û':
    case U'ü': return U'u';
    default: return c;
  }
}

// Appends the folded form of an already lower-cased text.
void append_folded_lower(std::string& out, std::string_view lowered) {
  for (const Utf8Char& c : Utf8Chars(lowered)) {
    const char32_t plain = fold_accent(c.code_point);
    if (plain != c.code_point) {
      out.push_back(static_cast<char>(plain));
    } else if (is_alphanumeric(c.code_point) || is_white_space(c.code_point)) {
      out.append(lowered.substr(c.offset, c.size));
    }
  }
}

// How many bytes one character of a trimmed text adds to the text's folded form. Folding the whole
// text and folding it character by character differ only where a capital sigma ends a word (ς
// against σ), and both take two bytes, so these lengths line the folded form up with the text.
std::size_t folded_size(std::string_view character, char32_t code_point) {
  if (code_point < 0x80) return is_alphanumeric(code_point) || is_white_space(code_point) ? 1 : 0;
  std::string folded;
  append_folded_lower(folded, lower_case(character));
  return folded.size();
}

enum class ContactFilter { Any, WithEmail, WithPhone };

bool passes(const ContactEntry& contact, ContactFilter filter) {
  switch (filter) {
    case ContactFilter::Any: return true;
    case ContactFilter::WithEmail: return contact.email.has_value();
    case ContactFilter::WithPhone: return contact.phone.has_value();
  }
  return false;
}

std::optional<ContactMention> match_mention(std::span<const ContactEntry> contacts, std::string_view text,
                                            ContactFilter filter) {
  const std::string_view trimmed = trim_white_space(text);

  if (const std::size_t comma = trimmed.find(','); comma != std::string_view::npos) {
    const std::string_view message = trim_white_space(trimmed.substr(comma + 1));
    if (!message.empty()) {
      auto contact = find_contact_by_name(contacts, trimmed.substr(0, comma));
      if (contact && passes(*contact, filter))
        return ContactMention{std::move(*contact), std::string(message)};
    }
  }

  // Prefix form. folded_prefix[i] is the size of the folded form of the text's first i characters.
  const std::string folded = fold_name(trimmed);
  std::vector<Utf8Char> chars;
  std::vector<std::size_t> folded_prefix{0};
  for (const Utf8Char& c : Utf8Chars(trimmed)) {
    chars.push_back(c);
    folded_prefix.push_back(folded_prefix.back() +
                            folded_size(trimmed.substr(c.offset, c.size), c.code_point));
  }

  const ContactEntry* chosen = nullptr;
  std::size_t chosen_length = 0;  // in characters of the text
  for (const ContactEntry& contact : contacts) {
    if (!passes(contact, filter)) continue;
    const std::string name = fold_name(contact.name);
    if (name.empty() || !folded.starts_with(name)) continue;
    // The name ends after the fewest characters of the text whose folded form is the name; the
    // punctuation after them belongs to what follows.
    const auto end = std::ranges::lower_bound(folded_prefix, name.size());
    if (end == folded_prefix.end() || *end != name.size()) continue;  // a folded character straddles its end
    const auto length = static_cast<std::size_t>(end - folded_prefix.begin());
    if (length >= chars.size() || is_alphanumeric(chars[length].code_point)) continue;
    if (length >= chosen_length) {  // a later contact wins a tie
      chosen = &contact;
      chosen_length = length;
    }
  }
  if (chosen == nullptr) return std::nullopt;

  const std::string_view rest = trimmed.substr(chars[chosen_length].offset);
  std::size_t message_start = rest.size();
  for (const Utf8Char& c : Utf8Chars(rest)) {
    if (is_alphanumeric(c.code_point)) {
      message_start = c.offset;
      break;
    }
  }
  return ContactMention{*chosen, std::string(trim_white_space(rest.substr(message_start)))};
}

bool is_control_character(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string fold_name(std::string_view text) {
  std::string folded;
  append_folded_lower(folded, lower_case(trim_white_space(text)));
  return folded;
}

std::optional<ContactEntry> find_contact_by_name(std::span<const ContactEntry> contacts,
                                                 std::string_view name) {
  const std::string wanted = fold_name(name);
  for (const ContactEntry& contact : contacts) {
    if (fold_name(contact.name) == wanted) return contact;
  }
  return std::nullopt;
}

std::optional<ContactMention> match_contact_mention(std::span<const ContactEntry> contacts,
                                                    std::string_view text) {
  return match_mention(contacts, text, ContactFilter::Any);
}

std::optional<ContactMention> match_contact_mention_with_email(std::span<const ContactEntry> contacts,
                                                               std::string_view text) {
  return match_mention(contacts, text, ContactFilter::WithEmail);
}

std::optional<ContactMention> match_contact_mention_with_phone(std::span<const ContactEntry> contacts,
                                                               std::string_view text) {
  return match_mention(contacts, text, ContactFilter::WithPhone);
}

bool is_plausible_email(std::string_view text) {
  const std::string_view address = trim_white_space(text);
  if (std::ranges::count(address, '@') != 1) return false;
  for (const Utf8Char& c : Utf8Chars(address)) {
    if (is_white_space(c.code_point) || is_control_character(c.code_point)) return false;
  }
  const std::size_t at = address.find('@');
  const std::string_view local = address.substr(0, at);
  const std::string_view domain = address.substr(at + 1);
  return !local.empty() && !domain.empty() && domain.find('.') != std::string_view::npos &&
         !domain.starts_with('.') && !domain.ends_with('.');
}

bool is_plausible_phone(std::string_view text) {
  const auto digits = std::ranges::count_if(text, [](char c) { return c >= '0' && c <= '9'; });
  return digits >= 8 && digits <= 15;
}

}  // namespace nuvra
