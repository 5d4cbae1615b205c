#include "app/commands/provider_page_commands.h"

#include <utility>

#include "app/commands/json_answers.h"
#include "core/json/json_enum.h"
#include "core/json/json_fields.h"
#include "core/runtime/fatal.h"
#include "core/runtime/log_line.h"

namespace nuvra {
namespace {

// Opens the page; a failure writes "{failure_prefix}{error}".
std::string open_page(Shell& shell, std::string_view address, std::string_view failure_prefix,
                      std::FILE* log) {
  if (auto opened = shell.shell_open(address); !opened) {
    write_log_line(log, std::string(failure_prefix) + opened.error());
  }
  return null_json_answer();
}

std::string open_provider_page(Shell& shell, std::string_view address, std::FILE* log) {
  return open_page(shell, address, "[kovi] couldn't open " + std::string(address) + ": ", log);
}

[[nodiscard]] std::expected<CloudProvider, JsonError> read_provider(const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const CloudProvider provider = fields.required("provider", read_enum(cloud_provider_json_names));
  return fields.finish(provider);
}

}  // namespace

std::string_view cloud_provider_key_page(CloudProvider provider) {
  switch (provider) {
    case CloudProvider::Anthropic: return "https://console.anthropic.com/settings/keys";
    case CloudProvider::OpenAi: return "https://platform.openai.com/api-keys";
    case CloudProvider::Gemini: return "https://aistudio.google.com/apikey";
  }
  fatal("a cloud provider has no key page");
}

std::string_view cloud_provider_account_page(CloudProvider provider) {
  switch (provider) {
    case CloudProvider::Anthropic: return "https://platform.claude.com";
    case CloudProvider::OpenAi: return "https://platform.openai.com";
    case CloudProvider::Gemini: return "https://aistudio.google.com";
  }
  fatal("a cloud provider has no account page");
}

std::string cloud_provider_docs_page(CloudProvider provider, bool spanish) {
  switch (provider) {
    case CloudProvider::Anthropic:
      return spanish ? "https://platform.claude.com/docs/es/get-started"
                     : "https://platform.claude.com/docs/en/get-started";
    case CloudProvider::OpenAi: return "https://platform.openai.com/docs/quickstart";
    case CloudProvider::Gemini:
      return spanish ? "https://ai.google.dev/gemini-api/docs/api-key?hl=es"
                     : "https://ai.google.dev/gemini-api/docs/api-key";
  }
  fatal("a cloud provider has no documentation page");
}

std::string open_anthropic_usage_command(Shell& shell, std::FILE* log) {
  return open_page(shell, anthropic_usage_page, "[kovi] couldn't open Anthropic usage: ", log);
}

std::expected<std::string, JsonError> open_cloud_provider_key_page_command(Shell& shell,
                                                                           const JsonNode& arguments,
                                                                           std::FILE* log) {
  auto provider = read_provider(arguments);
  if (!provider) return std::unexpected(std::move(provider.error()));
  return open_provider_page(shell, cloud_provider_key_page(*provider), log);
}

std::expected<std::string, JsonError> open_cloud_provider_account_page_command(Shell& shell,
                                                                               const JsonNode& arguments,
                                                                               std::FILE* log) {
  auto provider = read_provider(arguments);
  if (!provider) return std::unexpected(std::move(provider.error()));
  return open_provider_page(shell, cloud_provider_account_page(*provider), log);
}

std::expected<std::string, JsonError> open_cloud_provider_docs_command(Shell& shell,
                                                                       const JsonNode& arguments,
                                                                       bool spanish, std::FILE* log) {
  auto provider = read_provider(arguments);
  if (!provider) return std::unexpected(std::move(provider.error()));
  return open_provider_page(shell, cloud_provider_docs_page(*provider, spanish), log);
}

std::string open_gemini_rate_limits_command(Shell& shell, std::FILE* log) {
  return open_page(shell, gemini_rate_limits_page, "[kovi] couldn't open Gemini rate limits: ", log);
}

std::string open_openai_usage_command(Shell& shell, std::FILE* log) {
  return open_page(shell, openai_usage_page, "[kovi] couldn't open OpenAI usage: ", log);
}

}  // namespace nuvra
