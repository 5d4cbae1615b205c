#include "core/runtime/report_redaction.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "core/text/ascii_case.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_ascii_alphanumeric(char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9'); }
bool is_key_character(char c) { return is_ascii_alphanumeric(c) || c == '_' || c == '-'; }
// The published beginnings of OpenAI and Google API keys. A prefix counts only where at least 8 key
// characters follow it before any other character.
bool holds_api_key(std::string_view word) {
  constexpr std::array<std::string_view, 2> key_prefixes = {"sk-", "AIza"};
  constexpr std::size_t min_key_characters = 8;
  for (std::string_view prefix : key_prefixes) {
    for (std::size_t at = word.find(prefix); at != std::string_view::npos; at = word.find(prefix, at + 1)) {
      std::size_t count = 0;
      for (std::size_t i = at + prefix.size(); i < word.size() && is_key_character(word[i]); ++i) ++count;
      if (count >= min_key_characters) return true;
    }
  }
  return false;
}

// "C:\Users\" or "c:/users/" and whatever follows: a Windows user's folder.
bool is_drive_letter_user_path(std::string_view word) {
  constexpr std::string_view users = "users";
  if (word.size() < 3 + users.size() + 1) return false;
  const auto is_slash = [](char c) { return c == '\\' || c == '/'; };
  return is_ascii_letter(word[0]) && word[1] == ':' && is_slash(word[2]) &&
         equals_ignoring_ascii_case(word.substr(3, users.size()), users) && is_slash(word[3 + users.size()]);
}

bool is_in_home_folder(std::string_view word, std::string_view home) {
  while (!home.empty() && home.back() == '/') home.remove_suffix(1);
  if (home.empty()) return false;  // no home, or the root folder: every absolute path would match
  if (!word.starts_with(home)) return false;
  return word.size() == home.size() || word[home.size()] == '/';
}

bool is_user_path(std::string_view word, std::string_view home) {
  if (word == "/home/") return true;
  if (word.size() > 6 && (word.starts_with("/Users/") || word.starts_with("/home/"))) return true;
  return is_drive_letter_user_path(word) || is_in_home_folder(word, home);
}

std::string_view redacted_word(std::string_view word, std::string_view home) {
  if (holds_api_key(word)) return "<key>";
  if (is_user_path(word, home)) return "<path>";
  if (word.find('@') != std::string_view::npos && word.find('.') != std::string_view::npos) return "<email>";
  if (word.starts_with("http://") || word.starts_with("https://")) return "<url>";
  return word;
}

// "Bearer", "bearer:", "(BEARER)" and the like announce a token as the next word.
bool announces_bearer_token(std::string_view word) {
  std::size_t begin = 0;
  std::size_t end = word.size();
  while (begin < end && !is_ascii_alphanumeric(word[begin])) ++begin;
  while (end > begin && !is_ascii_alphanumeric(word[end - 1])) --end;
  return equals_ignoring_ascii_case(word.substr(begin, end - begin), "bearer");
}

// The longest prefix of at most `limit` bytes that ends on a character boundary as the UTF-8
// decoder reads the text (an ill-formed byte counts as a character of its own).
std::size_t whole_character_cut(std::string_view text, std::size_t limit) {
  std::size_t cut = 0;
  for (const Utf8Char& c : Utf8Chars(text)) {
    if (c.offset + c.size > limit) break;
    cut = c.offset + c.size;
  }
  return cut;
}

}  // namespace

std::string redact_for_report(std::string_view text, std::string_view home_folder) {
  std::string result;
  bool next_is_token = false;
  for (std::string_view word : split_at_white_space(text)) {
    const std::string_view output =
        next_is_token ? std::string_view("<key>") : redacted_word(word, home_folder);
    // Decided on the word as read, so a replaced word can still announce a token.
    next_is_token = announces_bearer_token(word);
    if (!result.empty()) result += ' ';
    result += output;
    if (result.size() >= max_redacted_bytes) {
      result.resize(whole_character_cut(result, max_redacted_bytes));
      break;
    }
  }
  return result;
}

std::string redact_for_report(std::string_view text) {
  const char* home = std::getenv("HOME");
  return redact_for_report(text, home ? std::string_view(home) : std::string_view());
}

}  // namespace nuvra
