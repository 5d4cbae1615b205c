// Arbitrary bytes as an answer line of the worker, read by the desktop program's reader: it must
// give a text, or an error that quotes nothing (a refused request's error names no value, an
// unreadable line none of its bytes). A text it reads must write back, as the worker writes replies,
// to a line that reads as the same text, and so must an error. The same bytes cut into a text and an
// error, as the worker would write them, must read back as that text or that error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/local_model/worker_protocol.h"
#include "core/text/utf8.h"
#include "worker/reply_writer.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

constexpr std::string_view error_opening = "local llm: ";

void check_read(std::string_view line) {
  const auto reply = nuvra::read_worker_reply(line);
  if (reply) {
    check(nuvra::read_worker_reply(nuvra::format_reply(*reply, std::nullopt)) == reply);
    return;
  }
  const std::string& error = reply.error();
  if (error.starts_with(error_opening)) {
    check(error.find('"') == std::string::npos);
    // What the worker said, written back as its reply, reads as the same error.
    const std::string said = error.substr(error_opening.size());
    check(nuvra::read_worker_reply(nuvra::format_reply("", said)) == reply);
    return;
  }
  constexpr std::string_view unreadable = "local worker answer is not valid JSON (byte ";
  check(error.starts_with(unreadable) && error.ends_with(")"));
  check(std::stoull(error.substr(unreadable.size())) <= line.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check_read(bytes);

  // The worker writes well-formed UTF-8 only. The first byte says where the text ends and whether
  // an error follows.
  if (size == 0) return 0;
  const std::string_view rest = bytes.substr(1);
  const std::size_t cut = rest.empty() ? 0 : data[0] % (rest.size() + 1);
  const std::string text = nuvra::to_well_formed_utf8(rest.substr(0, cut));
  std::optional<std::string> error;
  if (data[0] & 0x80) error = nuvra::to_well_formed_utf8(rest.substr(cut));
  const std::string line = nuvra::format_reply(text, error);
  check(line.ends_with('\n') && line.find('\n') == line.size() - 1);
  const auto reply = nuvra::read_worker_reply(line);
  if (error) {
    // The error up to its first quote mark, less the blanks that led up to it.
    const std::string unquoted = error->substr(0, error->find('"'));
    check(!reply.has_value() && reply.error().starts_with(error_opening));
    const std::string kept = reply.error().substr(error_opening.size());
    check(unquoted.starts_with(kept) && unquoted.find_first_not_of(' ', kept.size()) == std::string::npos);
  } else {
    check(reply == text);
  }
  check_read(line);
  return 0;
}
