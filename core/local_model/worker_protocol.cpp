#include "core/local_model/worker_protocol.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "core/json/json_writer.h"
#include "core/json/strict_json.h"

namespace nuvra {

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
    return std::unexpected("local llm: " + error->get<std::string>());
  if (const auto text = reply->find("text"); text != reply->end() && text->is_string())
    return text->get<std::string>();
  return std::string();
}

}  // namespace nuvra
