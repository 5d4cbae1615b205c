#include "app/commands/card_commands.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "app/actions/cards/dictionary_card.h"
#include "app/actions/cards/email_card.h"
#include "app/actions/cards/reminder_card.h"
#include "app/actions/cards/snippet_card.h"
#include "app/actions/cards/whatsapp_card.h"
#include "app/commands/json_answers.h"
#include "core/json/json_fields.h"

namespace nuvra {
namespace {

// The first error met while reading the arguments; nothing may be looked at or changed after one.
std::optional<JsonError> argument_error(JsonRecordReader& fields) {
  if (auto read = fields.finish(true); !read) return std::move(read.error());
  return std::nullopt;
}

}  // namespace

std::expected<std::string, JsonError> confirm_pending_email_command(const CardServices& services,
                                                                    const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::string to_email = fields.required("toEmail", read_string);
  const std::string subject = fields.required("subject", read_string);
  const std::string body = fields.required("body", read_string);
  if (auto error = argument_error(fields)) return std::unexpected(std::move(*error));
  return bool_json_answer(confirm_pending_email(services, to_email, subject, body));
}

std::expected<CommandAnswer, JsonError> confirm_pending_whatsapp_command(const CardServices& services,
                                                                         const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::string to_phone = fields.required("toPhone", read_string);
  const std::string body = fields.required("body", read_string);
  if (auto error = argument_error(fields)) return std::unexpected(std::move(*error));
  if (auto sent = confirm_pending_whatsapp(services, to_phone, body); !sent)
    return CommandAnswer(std::unexpect, CommandRejection{std::move(sent.error())});
  return CommandAnswer(null_json_answer());
}

std::expected<std::string, JsonError> confirm_pending_reminder_command(const CardServices& services,
                                                                       const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::string text = fields.required("text", read_string);
  const std::uint64_t due_ts = fields.required("dueTs", read_u64);
  if (auto error = argument_error(fields)) return std::unexpected(std::move(*error));
  return bool_json_answer(confirm_pending_reminder(services, text, due_ts));
}

std::expected<std::string, JsonError> confirm_pending_dictionary_entry_command(const CardServices& services,
                                                                               const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::string mishear = fields.required("mishear", read_string);
  const std::string correct = fields.required("correct", read_string);
  if (auto error = argument_error(fields)) return std::unexpected(std::move(*error));
  return bool_json_answer(confirm_pending_dictionary_entry(services, mishear, correct));
}

std::expected<std::string, JsonError> confirm_pending_snippet_command(const CardServices& services,
                                                                      const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::string trigger = fields.required("trigger", read_string);
  const std::string expansion = fields.required("expansion", read_string);
  if (auto error = argument_error(fields)) return std::unexpected(std::move(*error));
  return bool_json_answer(confirm_pending_snippet(services, trigger, expansion));
}

std::string discard_pending_email_command(const CardServices& services) {
  return bool_json_answer(discard_pending_email(services));
}

std::string discard_pending_whatsapp_command(const CardServices& services) {
  return bool_json_answer(discard_pending_whatsapp(services));
}

std::string discard_pending_reminder_command(const CardServices& services) {
  return bool_json_answer(discard_pending_reminder(services));
}

std::string discard_pending_dictionary_entry_command(const CardServices& services) {
  return bool_json_answer(discard_pending_dictionary_entry(services));
}

std::string discard_pending_snippet_command(const CardServices& services) {
  return bool_json_answer(discard_pending_snippet(services));
}

}  // namespace nuvra
