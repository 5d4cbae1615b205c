#pragma once

#include <optional>
#include <string_view>

namespace nuvra {

// What the program ever asks the desktop to open: its searches, mail drafts, WhatsApp links and
// folders. Nothing else is opened, so a text that went astray cannot start a program or open a file.
enum class ShellTargetKind { WebPage, MailDraft, WhatsappLink, Folder };

// The kind of `target` by its form alone: "https://" links, "mailto:" and "whatsapp:" links (the
// scheme in any letter case, as URLs allow), and folders named by an absolute path or a "file:" URL.
// Nothing for any other scheme ("http:", "javascript:", "ms-settings:"), a relative path, an empty
// text, a NUL byte anywhere, or a link holding a control character or a space (a well-formed link has
// them percent-encoded). Whether a folder exists and is one is for the shell to find out.
std::optional<ShellTargetKind> shell_target_kind(std::string_view target);

}  // namespace nuvra
