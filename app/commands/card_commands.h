#pragma once

#include <expected>
#include <string>

#include "app/actions/cards/card_services.h"
#include "app/commands/command_rejection.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"

namespace nuvra {

// The bar's confirm and discard commands of its cards (the cards' own files do the work). A confirm
// reads its arguments by key from the call's arguments object; a missing argument, or one of the wrong
// type or form, is the argument error, answered before the card's slot is touched, so the card stays
// pending. The fields sent are the user's edits and are what the confirm acts on. Answers are JSON
// texts.

// "toEmail", "subject", "body": true when the draft went to the mail program.
[[nodiscard]] std::expected<std::string, JsonError> confirm_pending_email_command(
    const CardServices& services, const JsonNode& arguments);
// "toPhone", "body": null when the message went to WhatsApp, else the rejection with the reason.
[[nodiscard]] std::expected<CommandAnswer, JsonError> confirm_pending_whatsapp_command(
    const CardServices& services, const JsonNode& arguments);
// "text", "dueTs" (Unix seconds; negative, fractional or absent is the argument error): true when
// the reminder was created.
[[nodiscard]] std::expected<std::string, JsonError> confirm_pending_reminder_command(
    const CardServices& services, const JsonNode& arguments);
// "mishear", "correct": true when the entry went to the dictionary.
[[nodiscard]] std::expected<std::string, JsonError> confirm_pending_dictionary_entry_command(
    const CardServices& services, const JsonNode& arguments);
// "trigger", "expansion": true when the snippet went to the snippets.
[[nodiscard]] std::expected<std::string, JsonError> confirm_pending_snippet_command(
    const CardServices& services, const JsonNode& arguments);

// No arguments: true when a card of the kind was pending, false when its slot was already empty.
std::string discard_pending_email_command(const CardServices& services);
std::string discard_pending_whatsapp_command(const CardServices& services);
std::string discard_pending_reminder_command(const CardServices& services);
std::string discard_pending_dictionary_entry_command(const CardServices& services);
std::string discard_pending_snippet_command(const CardServices& services);

}  // namespace nuvra
