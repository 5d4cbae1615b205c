// The autostart entry as the desktop reads it: desktop-file-validate accepts it, and its Exec value,
// read back by the Desktop Entry Specification's rules, names exactly the program's path, however
// unusual the path.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/tests/support/temporary_folder.h"
#include "platform/linux/posix_process_launcher.h"
#include "platform/linux/xdg_autostart.h"

namespace nuvra {
namespace {

// A string value's escapes: \s, \n, \t, \r and \\.
std::optional<std::string> unescape_string_value(std::string_view value) {
  // One pass from left to right, so an escaped backslash cannot start a new escape: the three
  // characters \\s become \s, not a backslash and a space. An unknown escape rejects the whole
  // value.
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      text += value[i];
      continue;
    }
    // Steps onto the escaped character; a lone backslash at the end has none.
    if (++i == value.size()) return std::nullopt;
    switch (value[i]) {
      case 's': text += ' '; break;
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      case 'r': text += '\r'; break;
      case '\\': text += '\\'; break;
      default: return std::nullopt;
    }
  }
  return text;
}

// The Exec key's field codes: only %% (a percent sign) may appear in a program's own path.
std::optional<std::string> expand_field_codes(std::string_view exec) {
  std::string text;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    if (exec[i] != '%') {
      text += exec[i];
      continue;
    }
    // The doubled sign in "100%% sure" gives "100% sure". A single "%f" is rejected, because a
    // launcher would replace it with a file name.
    if (++i == exec.size() || exec[i] != '%') return std::nullopt;
    text += '%';
  }
  return text;
}

// The one argument of a command line whose argument is quoted: "...", where `"`, `` ` ``, `$` and `\`
// appear only escaped by a backslash.
std::optional<std::string> single_quoted_argument(std::string_view command) {
  // The size check comes first: a lone quote would count as both the opening and the closing one,
  // and size() - 2 would wrap around.
  if (command.size() < 2 || command.front() != '"' || command.back() != '"') return std::nullopt;
  const std::string_view inside = command.substr(1, command.size() - 2);
  const auto reserved = [](char c) { return c == '"' || c == '`' || c == '$' || c == '\\'; };
  std::string argument;
  for (std::size_t i = 0; i < inside.size(); ++i) {
    if (inside[i] == '\\') {
      // An escaped dollar sign yields the sign alone, while a backslash before an ordinary letter
      // is rejected. A closing quote that is itself escaped leaves a backslash last in the inside
      // part and is rejected too.
      if (++i == inside.size() || !reserved(inside[i])) return std::nullopt;
    } else if (reserved(inside[i])) {
      return std::nullopt;
    }
    argument += inside[i];
  }
  return argument;
}

// Searching from the line break keeps keys that merely end in Exec, such as TryExec, from
// matching. The first Exec line wins, whatever its group. Without a final line break, end is npos
// and substr stops at the end of the text.
std::optional<std::string> exec_line_value(const std::string& entry) {
  const auto start = entry.find("\nExec=");
  if (start == std::string::npos) return std::nullopt;
  const auto end = entry.find('\n', start + 1);
  return entry.substr(start + 6, end - start - 6);
}

// When started is false, output holds the launch error instead of the validator's text. An empty
// exit_code means that no exit status was obtained.
struct Validation {
  bool started = false;
  std::optional<int> exit_code;
  std::string output;
};

Validation validate(const std::filesystem::path& entry, const std::filesystem::path& log) {
  PosixProcessLauncher launcher;
  auto launched = launcher.launch({"/usr/bin/desktop-file-validate", {entry.native()}, log});
  if (!launched) return {false, std::nullopt, launched.error()};
  Validation validation{true, std::nullopt, {}};
  std::array<char, 512> buffer;
  // Output is drained before the exit status is asked for, since a child blocked on a full pipe
  // would not exit. An error and the end of the output both end the loop.
  for (;;) {
    const auto count = launched->process->read_output(buffer, 10'000);
    if (!count || *count == 0) break;
    validation.output.append(buffer.data(), *count);
  }
  if (const auto exit = launched->process->exit_status(10'000)) validation.exit_code = exit->exit_code;
  return validation;
}

TEST(XdgAutostartEntry, IsAValidDesktopEntryWhoseExecNamesThePathExactly) {
  const std::string paths[] = {
      "/opt/Nuvra/bin/nuvra-app",           "/home/ana/My Programs/Nuvra App/nuvra-app",
      R"(/opt/say "hello"/it's/nuvra-app)", "/opt/$HOME/${PATH}/`id`/nuvra-app",
      "/opt/100% sure/%f %u/nuvra-app",     R"(/opt/back\slash\"/nuvra-app)",
      "/opt/año/ñandú 日本/nuvra-app",      "/opt/tab\there/nuvra-app",
  };
  // All paths share this folder, so from the second turn on enable() has to replace the entry of
  // the path before.
  test::TemporaryFolder config;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    XdgAutostart autostart(config / "autostart", path);
    ASSERT_TRUE(autostart.enable().has_value());

    const Validation validation = validate(autostart.entry_path(), config / "validate.log");
    ASSERT_TRUE(validation.started) << validation.output << " (install desktop-file-utils)";
    EXPECT_EQ(validation.exit_code, 0) << validation.output << test::read_bytes(config / "validate.log");
    EXPECT_EQ(validation.output, "") << "no warnings either";

    const auto value = exec_line_value(test::read_bytes(autostart.entry_path()));
    ASSERT_TRUE(value.has_value());
    // The layers come off in the order a reader applies them: string escapes, then field codes,
    // then quoting. A dollar sign is stored behind two backslashes; the first step leaves one, and
    // the last removes it.
    const auto unescaped = unescape_string_value(*value);
    ASSERT_TRUE(unescaped.has_value()) << *value;
    const auto expanded = expand_field_codes(*unescaped);
    ASSERT_TRUE(expanded.has_value()) << *unescaped;
    // An empty optional equals no string, so rejected quoting fails here as well.
    EXPECT_EQ(single_quoted_argument(*expanded), path) << *expanded;
    EXPECT_EQ(autostart.is_enabled(), true);
  }
}

}  // namespace
}  // namespace nuvra
