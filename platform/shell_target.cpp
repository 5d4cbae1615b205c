#include "platform/shell_target.h"

#include <algorithm>

#include "core/text/ascii_case.h"

namespace nuvra {
namespace {

constexpr bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// RFC 3986: scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), ended by ':'. Nothing when the text
// does not start with one.
std::optional<std::string_view> url_scheme(std::string_view target) {
  if (target.empty() || !is_ascii_letter(target.front())) return std::nullopt;
  const auto end = std::find_if_not(target.begin(), target.end(), [](char c) {
    return is_ascii_letter(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.';
  });
  if (end == target.end() || *end != ':') return std::nullopt;
  return target.substr(0, static_cast<std::size_t>(end - target.begin()));
}

bool holds_control_or_space(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
  });
}

}  // namespace

std::optional<ShellTargetKind> shell_target_kind(std::string_view target) {
  if (target.find('\0') != std::string_view::npos) return std::nullopt;
  if (target.starts_with('/')) return ShellTargetKind::Folder;
  const std::optional<std::string_view> scheme = url_scheme(target);
  if (!scheme || holds_control_or_space(target)) return std::nullopt;
  const std::string_view rest = target.substr(scheme->size() + 1);
  if (equals_ignoring_ascii_case(*scheme, "https")) {
    if (!rest.starts_with("//") || rest.size() == 2) return std::nullopt;
    return ShellTargetKind::WebPage;
  }
  if (equals_ignoring_ascii_case(*scheme, "mailto")) return ShellTargetKind::MailDraft;
  if (equals_ignoring_ascii_case(*scheme, "whatsapp")) return ShellTargetKind::WhatsappLink;
  if (equals_ignoring_ascii_case(*scheme, "file")) return ShellTargetKind::Folder;
  return std::nullopt;
}

}  // namespace nuvra
