#pragma once

#include <cstdio>
#include <expected>
#include <string>
#include <string_view>

#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/records/settings.h"
#include "platform/shell.h"

namespace nuvra {

// The cloud providers' web pages that the hub links to, opened in the default browser. A page that
// cannot be opened is only logged; every command answers null.

inline constexpr std::string_view anthropic_usage_page = "https://console.anthropic.com/usage";
inline constexpr std::string_view gemini_rate_limits_page = "https://aistudio.google.com/rate-limit";
inline constexpr std::string_view openai_usage_page = "https://platform.openai.com/usage";

// Where the user makes a key, their account's home page, and how to begin (in Spanish where the
// provider has it).
std::string_view cloud_provider_key_page(CloudProvider provider);
std::string_view cloud_provider_account_page(CloudProvider provider);
std::string cloud_provider_docs_page(CloudProvider provider, bool spanish);

// Opens the Anthropic console's usage page; a failure is only logged ("[kovi] couldn't open Anthropic
// usage: ..."). Null.
std::string open_anthropic_usage_command(Shell& shell, std::FILE* log);
// "provider": its page; a failure logs "[kovi] couldn't open {address}: {error}".
[[nodiscard]] std::expected<std::string, JsonError> open_cloud_provider_key_page_command(
    Shell& shell, const JsonNode& arguments, std::FILE* log);
[[nodiscard]] std::expected<std::string, JsonError> open_cloud_provider_account_page_command(
    Shell& shell, const JsonNode& arguments, std::FILE* log);
[[nodiscard]] std::expected<std::string, JsonError> open_cloud_provider_docs_command(
    Shell& shell, const JsonNode& arguments, bool spanish, std::FILE* log);
// "[kovi] couldn't open Gemini rate limits: ..." and "[kovi] couldn't open OpenAI usage: ..." on failure.
std::string open_gemini_rate_limits_command(Shell& shell, std::FILE* log);
std::string open_openai_usage_command(Shell& shell, std::FILE* log);

}  // namespace nuvra
