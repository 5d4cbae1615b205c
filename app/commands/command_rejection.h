#pragma once

#include <expected>
#include <string>

namespace nuvra {

// A command's refusal: the page receives `text` as the call's rejection, and nothing was changed
// unless the command says otherwise.
struct CommandRejection {
  std::string text;
  friend bool operator==(const CommandRejection&, const CommandRejection&) = default;
};

// The JSON text of a command's answer, or its rejection.
using CommandAnswer = std::expected<std::string, CommandRejection>;

}  // namespace nuvra
