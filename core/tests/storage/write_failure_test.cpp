/*
 * Checks the way from an error to its failure class and then to its text. Errors of the operating
 * system are classified by errno value, and raised ones carry their own message; the class and the
 * error together give the text.
 */
#include "core/storage/write_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace nuvra {
namespace {

TEST(WriteFailure, OsErrorsAreClassifiedAndWorded) {
  struct Case {
    int errno_value;
    WriteFailureClass expected;
    std::string text;
  };
  // ENOSPC and EDQUOT share one class and text, as do EACCES and EPERM. Only Other shows the
  // system's wording and the number, which is 5 for EIO.
  const Case cases[] = {
      {ENOSPC, WriteFailureClass::StorageFull, "write failed: storage full"},
      {EDQUOT, WriteFailureClass::StorageFull, "write failed: storage full"},
      {EROFS, WriteFailureClass::ReadOnlyFilesystem, "write failed: read-only filesystem"},
      {EACCES, WriteFailureClass::PermissionDenied, "write failed: permission denied"},
      {EPERM, WriteFailureClass::PermissionDenied, "write failed: permission denied"},
      {EIO, WriteFailureClass::Other, "write failed: " + std::string(std::strerror(EIO)) + " (os error 5)"},
  };
  for (const Case& c : cases) {
    // The same errno value can arrive in either category, depending on who made the error code,
    // and must give the same result.
    for (const std::error_category* category : {&std::system_category(), &std::generic_category()}) {
      const WriteError error = WriteError::from_os(std::error_code(c.errno_value, *category));
      const WriteFailureClass failure = classify_write_error(error);
      EXPECT_EQ(failure, c.expected) << c.errno_value;
      EXPECT_EQ(write_failure_text(failure, error), c.text) << c.errno_value;
    }
  }
}

TEST(WriteFailure, RaisedErrorsAreOtherWithTheirOwnText) {
  const WriteError error = WriteError::raised("no encryption key available");
  EXPECT_EQ(classify_write_error(error), WriteFailureClass::Other);
  EXPECT_EQ(write_failure_text(classify_write_error(error), error),
            "write failed: no encryption key available");
}

TEST(WriteFailure, ErrorsOfOtherCategoriesAreNotMistakenForErrno) {
  // io_errc::stream has value 1, which is EPERM as an errno.
  const WriteError error = WriteError::from_os(std::make_error_code(std::io_errc::stream));
  // Going by the value alone would give PermissionDenied here.
  EXPECT_EQ(classify_write_error(error), WriteFailureClass::Other);
}

}  // namespace
}  // namespace nuvra
