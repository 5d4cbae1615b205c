/*
 * Checks how a system name is drawn from os-release text, and which of several candidate files
 * supplies that text. The first test feeds strings straight to the parser; the second puts files
 * in a temporary folder and checks the order in which they are tried.
 */
#include "app/diagnostics/os_version.h"

#include <gtest/gtest.h>

#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

TEST(OsReleaseVersionText, NamesTheSystemFromItsOsReleaseFile) {
  struct Case {
    const char* name;
    const char* os_release;
    std::optional<std::string> expected;
  };
  // PRETTY_NAME wins when it is not empty; otherwise NAME is used, followed by VERSION_ID if that
  // has a value. A version alone names nothing. Inside double quotes a backslash is removed before
  // a quote or a dollar sign but kept before n, while single quotes keep it everywhere.
  const Case cases[] = {
      {"debian",
       "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
       "ID=debian\nHOME_URL=\"https://www.debian.org/\"\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"no pretty name", "NAME=Fedora\nVERSION_ID=40\n", "Fedora 40"},
      {"empty pretty name", "PRETTY_NAME=\"\"\nNAME='Arch Linux'\nVERSION_ID=''\n", "Arch Linux"},
      {"name only", "NAME=\"Alpine Linux\"\n", "Alpine Linux"},
      {"single quotes keep backslashes", "PRETTY_NAME='A\\$B'\n", "A\\$B"},
      {"shell escapes in double quotes", "PRETTY_NAME=\"Say \\\"hi\\\" \\$5 \\n\"\n", "Say \"hi\" $5 \\n"},
      {"comments, blanks, junk and CRLF",
       "# PRETTY_NAME=\"commented\"\n\nnot an assignment\n=x\nlower=case\r\nNAME=Gentoo\r\n", "Gentoo"},
      {"later assignment wins", "PRETTY_NAME=Old\nPRETTY_NAME=\"New One\"\n", "New One"},
      {"blank padding is trimmed", "PRETTY_NAME=\"  openSUSE Tumbleweed  \"", "openSUSE Tumbleweed"},
      {"version without a name", "VERSION_ID=12\nID=debian\n", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(os_release_version_text(c.os_release), c.expected) << c.name;
  }
}

TEST(OsReleaseVersion, ReadsTheFirstFileThatCanBeRead) {
  test::TemporaryFolder folder;
  test::write_bytes(folder / "fedora", "NAME=Fedora\nVERSION_ID=40\n");
  test::write_bytes(folder / "nameless", "ID=custom\n");
  test::write_bytes(folder / "debian", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");

  // Both files are readable, so the order of the list decides.
  EXPECT_EQ(os_release_version({folder / "fedora", folder / "debian"}), "Fedora 40");
  // A missing file, or a folder in its place, leaves the next one to answer.
  EXPECT_EQ(os_release_version({folder / "missing", folder.path(), folder / "fedora"}), "Fedora 40");
  // A readable file that names no system is the answer; the fallback is not consulted.
  EXPECT_EQ(os_release_version({folder / "nameless", folder / "debian"}), std::nullopt);
  // When no candidate can be read the result is empty, the same as for a file without a name.
  EXPECT_EQ(os_release_version({folder / "missing", folder.path()}), std::nullopt);
}

}  // namespace
}  // namespace nuvra
