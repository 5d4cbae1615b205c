#include "worker/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace nuvra {
namespace {

// Everything `reader` yields until the end of input or its first error (given as "error: ..."); a
// line too long for it shows as "(too long)".
std::vector<std::string> lines_of(LineReader& reader) {
  std::vector<std::string> lines;
  while (true) {
    const auto line = reader.next_line();
    if (!line) {
      lines.push_back("error: " + line.error());
      break;
    }
    if (!*line) break;
    lines.push_back((*line)->too_long ? "(too long)" : (*line)->bytes);
  }
  return lines;
}

std::vector<std::string> read_all(const std::string& input) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  std::thread writer([&] {
    // Small writes: lines arrive in pieces, as they do from a real client.
    for (std::size_t i = 0; i < input.size(); i += 3) {
      EXPECT_GT(::write(fds[1], input.data() + i, std::min<std::size_t>(3, input.size() - i)), 0);
    }
    ::close(fds[1]);
  });
  LineReader reader(fds[0]);
  auto lines = lines_of(reader);
  writer.join();
  ::close(fds[0]);
  return lines;
}

// A source that hands out `input` in pieces of at most `piece` bytes, then `failure` if given.
LineReader::Source pieces_of(const std::string& input, std::size_t piece, std::string failure = {}) {
  return [=, at = std::size_t{0}](std::span<char> buffer) mutable -> std::expected<std::size_t, std::string> {
    if (at == input.size() && !failure.empty()) return std::unexpected(failure);
    const std::size_t count = std::min({piece, buffer.size(), input.size() - at});
    std::memcpy(buffer.data(), input.data() + at, count);
    at += count;
    return count;
  };
}

TEST(LineReader, SplitsAtLineFeedsAndKeepsALastLineWithoutOne) {
  EXPECT_EQ(read_all("{}\r\n\n  {\"user\":\"x\"}\n{}"),
            (std::vector<std::string>{"{}\r\n", "\n", "  {\"user\":\"x\"}\n", "{}"}));
  EXPECT_EQ(read_all(""), std::vector<std::string>{});
}

TEST(LineReader, StopsAtALineThatIsNotUtf8) {
  EXPECT_EQ(read_all("{}\n{\"user\":\"\xff\"}\n{}\n"),
            (std::vector<std::string>{"{}\n", "error: standard input is not valid UTF-8"}));
  EXPECT_EQ(read_all("{}\n\xC3"),
            (std::vector<std::string>{"{}\n", "error: standard input is not valid UTF-8"}));
}

TEST(LineReader, DropsLinesLongerThanItTakesAndReadsOn) {
  struct Case {
    std::string input;
    std::vector<std::string> lines;
  };
  // At most 8 bytes before the line feed.
  const std::vector<Case> cases = {
      {"12345678\n123456789\n{}\n", {"12345678\n", "(too long)", "{}\n"}},
      {"12345678\r\n{}\n", {"(too long)", "{}\n"}},  // the carriage return counts
      {"123456789", {"(too long)"}},
      {"12345678", {"12345678"}},
      // A dropped line is not read, so bytes that are not UTF-8 in it stop nothing.
      {std::string(100'000, '\xff') + "\n\n" + std::string(20, 'x'), {"(too long)", "\n", "(too long)"}},
  };
  for (const auto& [input, lines] : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{1} << 20}) {
      LineReader reader(pieces_of(input, piece), 8);
      EXPECT_EQ(lines_of(reader), lines) << input.substr(0, 30) << " in pieces of " << piece;
    }
  }
}

TEST(LineReader, ReportsAReadErrorEvenInsideADroppedLine) {
  LineReader reader(pieces_of("{}\n" + std::string(50, 'x'), 7, "failed to read standard input: EIO"), 8);
  EXPECT_EQ(lines_of(reader),
            (std::vector<std::string>{"{}\n", "error: failed to read standard input: EIO"}));
}

TEST(LineReader, RequestTextDropsTheLineEndAndSurroundingWhiteSpace) {
  EXPECT_EQ(request_text("{}\n"), "{}");
  EXPECT_EQ(request_text("{}\r\n"), "{}");
  EXPECT_EQ(request_text(" \t{\"a\" : 1} \xC2\xA0\xE3\x80\x80\r\n"), "{\"a\" : 1}");
  EXPECT_EQ(request_text("\xE2\x80\x83{}"), "{}");
  EXPECT_EQ(request_text(" \t \r\n"), "");
  EXPECT_EQ(request_text("\n"), "");
}

}  // namespace
}  // namespace nuvra
