#include "platform/shell_target.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace nuvra {
namespace {

TEST(ShellTarget, OpensOnlyWebMailWhatsappLinksAndFolders) {
  using Kind = ShellTargetKind;
  const struct {
    std::string_view target;
    std::optional<Kind> kind;
  } cases[] = {
      {"https://www.google.com/search?q=a%20b", Kind::WebPage},
      {"HTTPS://drive.google.com/drive/my-drive", Kind::WebPage},
      {"mailto:ana@example.com?subject=Hi&body=Line1%0ALine2", Kind::MailDraft},
      {"MailTo:?body=x", Kind::MailDraft},
      {"whatsapp://send?phone=34600000000&text=hola", Kind::WhatsappLink},
      {"/home/ana/Documents/Generated files", Kind::Folder},
      {"file:///home/ana/Documents/Generated%20files", Kind::Folder},
      // Everything else opens nothing.
      {"", std::nullopt},
      {"http://example.com", std::nullopt},
      {"https:", std::nullopt},
      {"https://", std::nullopt},
      {"https:example.com", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"ms-settings:sound", std::nullopt},
      {"smb://server/share", std::nullopt},
      {"Documents/report.pdf", std::nullopt},
      {"~/Documents", std::nullopt},
      {"www.google.com", std::nullopt},
      {"1https://x", std::nullopt},
      // A link with raw white space or control characters is not a finished link.
      {"https://www.google.com/search?q=a b", std::nullopt},
      {"https://x.com/\n--new-window", std::nullopt},
      {"mailto:a@b.c\x7f", std::nullopt},
      // A NUL would cut the text short where the desktop reads it.
      {std::string_view("https://x.com/\0evil", 19), std::nullopt},
      {std::string_view("/tmp\0/x", 7), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(shell_target_kind(c.target), c.kind) << c.target;
}

}  // namespace
}  // namespace nuvra
