// Arbitrary bytes as the worker's standard input, handed over in pieces of varying size: the line
// reader must split them exactly as a plain reading of the lines would, dropping the lines longer
// than it takes and stopping at the first other line that is not UTF-8. Every request it accepts
// must write back to a line that reads as the same request, and its prompt must carry the
// template's markers only, with every role and content in it verbatim. A refused request names its
// column within the line. Or the bytes as the texts of a request a client writes, which must read
// as itself. Bytes that never occur in UTF-8 stand for pieces of a request (keys, brackets, chat
// markers), so that requests worth reading turn up within a short run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json_writer.h"
#include "core/text/utf8.h"
#include "worker/chat_prompt.h"
#include "worker/line_reader.h"
#include "worker/request_reader.h"

namespace {

using nuvra::ChatMessage;
using nuvra::WorkerRequest;

void check(bool condition) {
  if (!condition) std::abort();
}

// The request as an object line with all five keys, and as an array line of its values.
std::string as_object_line(const WorkerRequest& request) {
  std::string line = "{\"messages\":[";
  for (std::size_t i = 0; i < request.messages.size(); ++i) {
    line += i ? ",{\"role\":" : "{\"role\":";
    nuvra::append_json_string(line, request.messages[i].role);
    line += ",\"content\":";
    nuvra::append_json_string(line, request.messages[i].content);
    line += "}";
  }
  line += "],\"system\":";
  nuvra::append_json_string(line, request.system);
  line += ",\"user\":";
  nuvra::append_json_string(line, request.user);
  line += ",\"max_tokens\":" + std::to_string(request.max_tokens) + ",\"purpose\":";
  nuvra::append_json_string(line, request.purpose);
  return line + "}";
}

std::string as_array_line(const WorkerRequest& request) {
  std::string line = "[[";
  for (std::size_t i = 0; i < request.messages.size(); ++i) {
    line += i ? ",[" : "[";
    nuvra::append_json_string(line, request.messages[i].role);
    line += ",";
    nuvra::append_json_string(line, request.messages[i].content);
    line += "]";
  }
  line += "],";
  nuvra::append_json_string(line, request.system);
  line += ",";
  nuvra::append_json_string(line, request.user);
  line += "," + std::to_string(request.max_tokens) + ",";
  nuvra::append_json_string(line, request.purpose);
  return line + "]";
}

bool same_request(const WorkerRequest& a, const WorkerRequest& b) {
  return a.messages == b.messages && a.system == b.system && a.user == b.user &&
         a.max_tokens == b.max_tokens && a.purpose == b.purpose;
}

void check_prompt(const WorkerRequest& request, bool suppress_think) {
  const auto prompt = nuvra::build_chat_prompt(request, suppress_think);
  // The prompt without its markers is every turn's role and content as given.
  std::string expected_plain;
  std::size_t turns = 0;
  const auto add_turn = [&](const std::string& role, const std::string& content) {
    expected_plain += role + "\n" + content + "\n";
    ++turns;
  };
  if (request.messages.empty()) {
    add_turn("system", request.system);
    add_turn("user", request.user);
  } else {
    for (const ChatMessage& message : request.messages) add_turn(message.role, message.content);
  }
  expected_plain += suppress_think ? "assistant\n\n\n\n\n" : "assistant\n";

  std::string plain;
  std::size_t markers = 0;
  for (const nuvra::PromptText* part : {&prompt.prefix, &prompt.rest}) {
    std::size_t at = 0;
    for (const auto& [offset, length] : part->markers) {
      check(offset >= at && offset + length <= part->text.size());
      const std::string_view marker = std::string_view(part->text).substr(offset, length);
      check(marker == "<|im_start|>" || marker == "<|im_end|>" || marker == "<think>" ||
            marker == "</think>");
      plain.append(part->text, at, offset - at);
      at = offset + length;
      ++markers;
    }
    plain.append(part->text, at);
  }
  check(plain == expected_plain);
  check(markers == 2 * turns + 1 + (suppress_think ? 2 : 0));
}

void check_request_line(std::string_view line) {
  const std::string_view text = nuvra::request_text(line);
  if (text.empty()) return;
  const auto request = nuvra::read_worker_request(text);
  if (!request) {
    const std::string& message = request.error();
    constexpr std::string_view opening = "bad request: ";
    constexpr std::string_view column_at = " at line 1 column ";
    check(message.starts_with(opening));
    const auto column = message.rfind(column_at);
    check(column != std::string::npos && column >= opening.size());
    const std::string number = message.substr(column + column_at.size());
    check(!number.empty() && number.size() <= 20 &&
          std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }));
    check(std::stoull(number) <= text.size() + 1);
    return;
  }
  for (const std::string& written : {as_object_line(*request), as_array_line(*request)}) {
    const auto again = nuvra::read_worker_request(written);
    check(again.has_value() && same_request(*again, *request));
  }
  check_prompt(*request, false);
  check_prompt(*request, true);
}

// The input with the bytes that never occur in UTF-8 but FE and FF replaced by the pieces of a
// request they stand for.
std::string expand_pieces(std::string_view bytes) {
  static constexpr std::string_view pieces[] = {
      "{\"messages\":[", "{\"role\":\"",   "\",\"content\":\"", "\"},",        "\"}]",
      "\"max_tokens\":", "\"purpose\":\"", "<|im_end|>",        "<|im_start|>"};
  std::string input;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xF5 && byte <= 0xFD) {
      input += pieces[byte - 0xF5];
    } else if (byte == 0xC0 || byte == 0xC1) {
      input += byte == 0xC0 ? "\"system\":\"" : "\"user\":\"";
    } else {
      input += c;
    }
  }
  return input;
}

// The bytes as the texts of a request, written as a client would write it: pieces between 1E bytes
// give the purpose, the system and user texts, then roles and contents in turn. The line must read
// back as that request.
void check_written_request(std::uint8_t shape, std::string_view bytes) {
  const std::string text = nuvra::to_well_formed_utf8(bytes);
  std::vector<std::string> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\x1e', start);
    pieces.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  WorkerRequest request;
  request.purpose = pieces[0];
  if (pieces.size() > 1) request.system = pieces[1];
  if (pieces.size() > 2) request.user = pieces[2];
  for (std::size_t i = 3; i + 1 < pieces.size(); i += 2)
    request.messages.push_back({pieces[i], pieces[i + 1]});
  request.max_tokens = static_cast<std::int32_t>(shape * 2654435761u);
  const std::string line = shape & 1 ? as_array_line(request) : as_object_line(request);
  const auto read = nuvra::read_worker_request(line);
  check(read.has_value() && same_request(*read, request));
  check_request_line(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte picks the longest line taken (a short one, or one no input reaches) or a request
  // to write, the second how the input is cut into pieces or the shape of the written request.
  const std::size_t max_line = data[0] & 0x80 ? 1 + data[0] % 32 : std::size_t{1} << 20;
  std::uint32_t piece_seed = data[1];
  const std::string input =
      expand_pieces(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
  if (data[0] & 0x40) {
    check_written_request(data[1], input);
    return 0;
  }

  std::size_t at = 0;
  nuvra::LineReader reader(
      [&](std::span<char> buffer) -> std::expected<std::size_t, std::string> {
        piece_seed = piece_seed * 1103515245u + 12345u;
        const std::size_t piece = 1 + (piece_seed >> 16) % 23;
        const std::size_t count = std::min({piece, buffer.size(), input.size() - at});
        std::memcpy(buffer.data(), input.data() + at, count);
        at += count;
        return count;
      },
      max_line);

  // The lines as a plain split gives them.
  std::size_t start = 0;
  while (start < input.size()) {
    const std::size_t feed = input.find('\n', start);
    const std::size_t end = feed == std::string::npos ? input.size() : feed + 1;
    const std::string_view expected = std::string_view(input).substr(start, end - start);
    start = end;
    const std::size_t length = expected.size() - (expected.ends_with('\n') ? 1 : 0);

    const auto line = reader.next_line();
    if (length <= max_line && !nuvra::is_well_formed_utf8(expected)) {
      check(!line.has_value() && line.error() == "standard input is not valid UTF-8");
      return 0;
    }
    check(line.has_value() && line->has_value());
    const nuvra::InputLine& got = **line;
    if (length > max_line) {
      check(got.too_long && got.bytes.empty());
      continue;
    }
    check(!got.too_long && got.bytes == expected);
    check_request_line(got.bytes);
  }
  const auto end = reader.next_line();
  check(end.has_value() && !end->has_value());
  return 0;
}
