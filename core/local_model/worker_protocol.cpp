#include "core/local_model/worker_protocol.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "core/json/json_writer.h"
#include "core/json/strict_json.h"

namespace nuvra {

namespace {

// The worker's error up to the value a bad request quotes: "bad request: invalid type: string
// \"<the text>\", expected ..." keeps "bad request: invalid type: string". Error texts reach the
// log, which never holds dictated text.
std::string_view unquoted_part(std::string_view error) {
  error = error.substr(0, error.find('"'));
  while (error.ends_with(' ')) error.remove_suffix(1);
  return error;
}

}  // namespace

std::string worker_request_line(std::span<const ChatMessage> messages, std::string_view purpose) {
  auto list = nlohmann::ordered_json::array();
  for (const ChatMessage& message : messages) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["role"] = message.role;
    entry["content"] = message.content;
    list.push_back(std::move(entry));
  }
  nlohmann::ordered_json request = nlohmann::ordered_json::object();
  request["messages"] = std::move(list);
  request["max_tokens"] = worker_request_max_tokens;
  request["purpose"] = std::string(purpose);
  // Texts and integers always have a JSON form (ill-formed UTF-8 becomes U+FFFD), so the writer
  // cannot refuse this value.
  auto line = write_json_compact(request);
  return (line ? *line : std::string("{}")) + "\n";
}

std::expected<std::string, std::string> read_worker_reply(std::string_view line) {
  const auto reply = parse_strict_json(line);
  if (!reply) {
    return std::unexpected(
        fmt::format("local worker answer is not valid JSON (byte {})", reply.error().offset.value_or(0)));
  }
  if (!reply->is_object()) return std::string();
  if (const auto error = reply->find("error"); error != reply->end() && error->is_string())
    return std::unexpected("local llm: " + std::string(unquoted_part(error->get_ref<const std::string&>())));
  if (const auto text = reply->find("text"); text != reply->end() && text->is_string())
    return text->get<std::string>();
  return std::string();
}

}  // namespace nuvra
