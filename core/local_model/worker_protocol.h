#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "core/local_model/chat_message.h"

namespace nuvra {

// The desktop side of the local worker's line protocol: one JSON request line out, one JSON answer
// line back. The worker's side lives in the worker program.

// Every request asks for at most this many generated tokens.
inline constexpr std::int32_t worker_request_max_tokens = 400;

// The longest request line the worker reads, not counting its line feed; it refuses a longer one
// unread. Its context holds 4,096 tokens, far fewer than a line of this size would make.
inline constexpr std::size_t worker_request_line_max_bytes = 1024 * 1024;

// {"messages":[{"role":...,"content":...},...],"max_tokens":400,"purpose":...} on one line, ended by
// a line feed. Ill-formed UTF-8 in a text goes out as U+FFFD (the worker reads only UTF-8, and a line
// it cannot read ends it); control characters are escaped, so a text never breaks the framing.
std::string worker_request_line(std::span<const ChatMessage> messages, std::string_view purpose);

// Reads one answer line (its line feed may still be there): the "text" when it is a text, else the
// empty text; an answer whose "error" is a text fails with "local llm: " and that text up to its
// first double quote (a bad request quotes the offending value, which may be dictated words). A line
// that is not JSON fails with a description that quotes none of its bytes, for the same reason.
[[nodiscard]] std::expected<std::string, std::string> read_worker_reply(std::string_view line);

}  // namespace nuvra
