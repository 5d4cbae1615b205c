#include "app/cloud/cloud_request_content.h"

#include <utility>

#include "core/json/json_writer.h"

namespace nuvra {

std::string cloud_endpoint_url(std::string_view base_url, std::string_view path) {
  while (base_url.ends_with('/')) base_url.remove_suffix(1);
  std::string url(base_url);
  url += path;
  return url;
}

std::optional<std::size_t> first_user_message_index(const CloudRequest& request) {
  for (std::size_t i = 0; i < request.messages.size(); ++i) {
    if (request.messages[i].role == CloudRole::User) return i;
  }
  return std::nullopt;
}

nlohmann::ordered_json chat_messages(const CloudRequest& request,
                                     nlohmann::ordered_json (*attachment_part)(const CloudAttachment&)) {
  const auto attachments_at = request.attachments.empty() ? std::nullopt : first_user_message_index(request);
  nlohmann::ordered_json messages = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < request.messages.size(); ++i) {
    const CloudMessage& message = request.messages[i];
    nlohmann::ordered_json content = message.text;
    if (attachments_at == i) {
      content = nlohmann::ordered_json::array();
      for (const CloudAttachment& attachment : request.attachments)
        content.push_back(attachment_part(attachment));
      content.push_back({{"type", "text"}, {"text", message.text}});
    }
    messages.push_back(
        {{"role", message.role == CloudRole::User ? "user" : "assistant"}, {"content", std::move(content)}});
  }
  return messages;
}

std::string cloud_document_wrapper(std::string_view name, std::string_view text) {
  std::string wrapped = "<document name=\"";
  for (char c : name) {
    switch (c) {
      case '&': wrapped += "&amp;"; break;
      case '"': wrapped += "&quot;"; break;
      case '<': wrapped += "&lt;"; break;
      case '>': wrapped += "&gt;"; break;
      default: wrapped += c;
    }
  }
  wrapped += "\">\n";
  wrapped += text;
  wrapped += "\n</document>";
  return wrapped;
}

std::expected<std::string, CloudError> cloud_request_body_text(const nlohmann::ordered_json& body) {
  auto text = write_json_compact(body);
  if (!text) return std::unexpected(CloudError{CloudErrorKind::Malformed});
  return std::move(*text);
}

}  // namespace nuvra
