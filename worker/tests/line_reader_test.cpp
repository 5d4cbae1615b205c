#include "worker/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace nuvra {
namespace {

// Everything `reader` yields until the end of input or its first error (given as "error: ...").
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
  std::vector<std::string> lines;
  while (true) {
    const auto line = reader.next_line();
    if (!line) {
      lines.push_back("error: " + line.error());
      break;
    }
    if (!*line) break;
    lines.push_back(**line);
  }
  writer.join();
  ::close(fds[0]);
  return lines;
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
