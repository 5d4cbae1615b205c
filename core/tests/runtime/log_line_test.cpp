/*
 * Checks that a log line is written with its line end added, and that a failing log never disturbs
 * the caller.
 */
#include "core/runtime/log_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace nuvra {
namespace {

TEST(LogLine, EndsTheLineAndIgnoresALogThatCannotBeWritten) {
  std::FILE* log = std::tmpfile();
  ASSERT_NE(log, nullptr);
  write_log_line(log, "[llm-worker] model loaded, ready");
  std::rewind(log);
  char buffer[64] = {};
  EXPECT_EQ(std::string(buffer, std::fread(buffer, 1, sizeof buffer, log)),
            "[llm-worker] model loaded, ready\n");
  std::fclose(log);

  // Writes to this Linux device fail as on a full disk. The second call shows that an earlier
  // failure does no harm either.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::setvbuf(full, nullptr, _IONBF, 0);  // unbuffered, like standard error: the write itself fails
  EXPECT_NO_THROW(write_log_line(full, "[llm-timing request=1 purpose=cleanup] ..."));
  EXPECT_NO_THROW(write_log_line(full, "again"));
  std::fclose(full);
}

}  // namespace
}  // namespace nuvra
