#pragma once

#include <expected>
#include <string>

#include "app/actions/cards/card_services.h"
#include "app/actions/cloud_action_services.h"
#include "app/cloud/quick_entry_attachment.h"
#include "app/commands/command_rejection.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"

namespace nuvra {

// The bar's cloud commands: its quick-entry card, and the answers to a spoken cloud instruction's
// context question and failure card. While the quick-entry card is open it keeps the keyboard: the
// start of a dictation leaves the bar focusable, as for an open confirmation card. The sending
// commands run on the pool; their outcome reaches the bar by events, and they answer null.

// Marks the card open and gives the bar the keyboard focus. Null.
std::string open_cloud_quick_entry_command(const CardServices& cards);

// Marks the card closed, stops the bar from taking the focus, and drops a pending attachment. Null.
std::string close_cloud_quick_entry_command(const CardServices& cards, QuickEntryAttachmentSlot& attachment);

// "instruction", "memory" (or null): one turn of the conversation.
[[nodiscard]] std::expected<std::string, JsonError> send_cloud_quick_entry_command(
    const CloudActionServices& services, const JsonNode& arguments);

// A file from an open dialog, or a snipped screenshot, as the next send's attachment: {"kind",
// "label"}, or null when the user cancelled; refused with "unsupported_attachment" when it cannot be
// used. Only an attachment that is answered replaces the slot's.
[[nodiscard]] CommandAnswer pick_cloud_quick_entry_file_command(const CloudActionServices& services);
[[nodiscard]] CommandAnswer capture_cloud_quick_entry_screenshot_command(const CloudActionServices& services);

// "id": sends a failed cloud instruction again.
[[nodiscard]] std::expected<std::string, JsonError> retry_cloud_instruction_command(
    const CloudActionServices& services, const JsonNode& arguments);

// "instruction", "choice": the cloud instruction with the context the user chose.
[[nodiscard]] std::expected<std::string, JsonError> resolve_cloud_ask_command(
    const CloudActionServices& services, const JsonNode& arguments);

}  // namespace nuvra
