#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/actions/cloud_action_services.h"
#include "app/cloud/cloud_types.h"

namespace nuvra {

// The bar's quick entry: a typed conversation with the cloud model, one instruction at a time with at
// most one attachment, the model's memory of the conversation travelling with the bar. Each function
// blocks for its request, dialog or snip and runs on the blocking pool.

inline constexpr std::string_view flowbar_cloud_quick_entry_result_event =
    "kovi://flowbar/cloud_quick_entry_result";

// How the bar shows an attachment: "image" labelled "Screenshot" (a picked picture too), or "pdf" or
// "text" labelled with its file name.
struct QuickEntryAttachmentLabel {
  std::string kind;
  std::string label;

  friend bool operator==(const QuickEntryAttachmentLabel&, const QuickEntryAttachmentLabel&) = default;
};
QuickEntryAttachmentLabel attachment_label(const CloudAttachment& attachment, bool spanish);

// The body of send_cloud_quick_entry. A blank instruction does nothing at all (the attachment stays);
// any other takes the attachment out of the slot, whatever follows, sends the trimmed instruction with
// the memory (when not blank) folded into the system text, records an answer in the cloud history and
// emits kovi://flowbar/cloud_quick_entry_result with the answer and its new memory, or the failure.
void run_cloud_quick_entry(const CloudActionServices& services, std::string_view instruction,
                           const std::optional<std::string>& memory);

// The body of pick_cloud_quick_entry_file: a file from an open dialog into the slot. None when the
// dialog was cancelled; unsupported_attachment for a file that cannot be read or used. Either leaves
// the slot as it was.
[[nodiscard]] std::expected<std::optional<QuickEntryAttachmentLabel>, CloudError> choose_quick_entry_file(
    const CloudActionServices& services);

// The body of capture_cloud_quick_entry_screenshot: a snipped region into the slot; none when the user
// gave the snip up. Either, and a failure, leave the slot as it was.
[[nodiscard]] std::expected<std::optional<QuickEntryAttachmentLabel>, CloudError>
capture_quick_entry_screenshot(const CloudActionServices& services);

}  // namespace nuvra
