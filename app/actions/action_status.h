#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/event_sink.h"

namespace nuvra {

// The bar status lines of the voice actions. Every text has an English and a Spanish form; the
// interface language fixed at start-up picks one. None of these statuses is sticky.

constexpr std::string_view in_language(bool spanish, std::string_view english,
                                       std::string_view spanish_text) {
  return spanish ? spanish_text : english;
}

// {text, ok, sticky false} to the bar; `text` is already in the user's language.
void emit_status_pair(EventSink& windows, std::string_view text, bool ok);

// The outcome of an action that may have failed: `text` with ok true when there is no error, else
// "Error: " followed by the error's message with ok false.
void emit_flowbar_result_status(EventSink& windows, std::string_view text,
                                const std::optional<std::string>& error);

}  // namespace nuvra
