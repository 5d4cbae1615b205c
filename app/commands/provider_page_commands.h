#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/shell.h"

namespace nuvra {

// The cloud providers' web pages that the hub links to, opened in the default browser.

inline constexpr std::string_view anthropic_usage_page = "https://console.anthropic.com/usage";

// Opens the Anthropic console's usage page; a failure is only logged ("[kovi] couldn't open Anthropic
// usage: ..."). Null.
std::string open_anthropic_usage_command(Shell& shell, std::FILE* log);

}  // namespace nuvra
