// The Secret Service credential store on private session buses of the test's own: one where no Secret
// Service runs or can be started (a dbus-daemon without service files), where every request is
// Unreachable; and one with gnome-keyring on it, whose keyring the test locks.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/tests/support/environment_guard.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/linux/posix_process_launcher.h"
#include "platform/linux/secret_service_credential_store.h"

namespace nuvra {
namespace {

TEST(CredentialStoreWithoutSecretService, AnswersEveryRequestAsUnreachable) {
  test::TemporaryFolder folder;
  test::write_bytes(folder / "bus.conf",
                    "<busconfig><type>session</type><listen>unix:dir=" + folder.path().native() +
                        "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                        "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                        "<allow own=\"*\"/></policy></busconfig>");
  PosixProcessLauncher launcher;
  auto bus =
      launcher.launch({"/usr/bin/dbus-daemon",
                       {"--config-file=" + (folder / "bus.conf").native(), "--nofork", "--print-address=1"},
                       folder / "bus.log"});
  ASSERT_TRUE(bus.has_value()) << bus.error();
  std::string address;
  std::array<char, 256> buffer;
  while (address.find('\n') == std::string::npos) {
    const auto count = bus->process->read_output(buffer, 10'000);
    ASSERT_TRUE(count.has_value() && *count > 0) << test::read_bytes(folder / "bus.log");
    address.append(buffer.data(), *count);
  }
  address.resize(address.find('\n'));
  test::EnvironmentGuard environment;
  environment.set("DBUS_SESSION_BUS_ADDRESS", address);

  SecretServiceCredentialStore store;
  const CredentialAddress credential{"com.nuvra.nuvra", "local-data-key"};
  const auto read = store.read_secret(credential);
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error().kind, CredentialError::Kind::Unreachable) << read.error().text;
  const auto written = store.write_secret(credential, "q83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeJq80=");
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().kind, CredentialError::Kind::Unreachable) << written.error().text;
  const auto deleted = store.delete_secret(credential);
  ASSERT_FALSE(deleted.has_value());
  EXPECT_EQ(deleted.error().kind, CredentialError::Kind::Unreachable) << deleted.error().text;
}

// Starts a private bus with gnome-keyring's Secret Service on it, its login keyring created and
// unlocked with a password of the test's own, and points this process at that bus. Nothing reaches the
// desktop's own bus or keyring, and no unlock prompt can be shown (no display, no prompter on the bus),
// so unlocking fails as when the user dismisses the prompt. The shell that started the two stops them
// once its input closes, which is when this process has ended: libsecret keeps GLib's shared bus
// connection for the life of the process, and that connection ends the process if its bus goes first.
// Answers the bus address, or empty with a failure recorded.
std::string start_private_keyring(const test::TemporaryFolder& folder, test::EnvironmentGuard& environment) {
  // Never destroyed: the shell's destructor would kill it before it could stop the other two.
  static auto* const running_until_exit = new std::vector<std::unique_ptr<ChildProcess>>;
  test::write_bytes(folder / "bus.conf",
                    "<busconfig><type>session</type><listen>unix:dir=" + folder.path().native() +
                        "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                        "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                        "<allow own=\"*\"/></policy></busconfig>");
  for (const char* name : {"data", "home", "runtime"}) {
    std::filesystem::create_directories(folder / name);
    std::filesystem::permissions(folder / name, std::filesystem::perms::owner_all);
  }
  environment.set("XDG_DATA_HOME", (folder / "data").native());
  environment.set("HOME", (folder / "home").native());
  environment.set("XDG_RUNTIME_DIR", (folder / "runtime").native());
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "GNOME_KEYRING_CONTROL", "DBUS_SESSION_BUS_ADDRESS"})
    environment.unset(name);

  const std::string script = R"(
out=$(/usr/bin/dbus-daemon --config-file="$1/bus.conf" --fork --print-address=1 --print-pid=1) || exit 1
DBUS_SESSION_BUS_ADDRESS=$(printf '%s\n' "$out" | sed -n 1p)
bus=$(printf '%s\n' "$out" | sed -n 2p)
export DBUS_SESSION_BUS_ADDRESS
printf 'keyring-test-password' |
  /usr/bin/gnome-keyring-daemon --foreground --unlock --components=secrets >"$1/keyring.log" 2>&1 &
keyring=$!
printf '%s\n' "$DBUS_SESSION_BUS_ADDRESS"
cat >/dev/null
kill "$keyring" "$bus"
)";
  PosixProcessLauncher launcher;
  auto session = launcher.launch(
      {"/bin/sh", {"-c", script, "private-keyring", folder.path().native()}, folder / "session.log"});
  if (!session) {
    ADD_FAILURE() << session.error();
    return {};
  }
  std::string address;
  std::array<char, 256> buffer;
  while (address.find('\n') == std::string::npos) {
    const auto count = session->process->read_output(buffer, 10'000);
    if (!count || *count == 0) {
      ADD_FAILURE() << "no bus address: " << test::read_bytes(folder / "session.log");
      return {};
    }
    address.append(buffer.data(), *count);
  }
  address.resize(address.find('\n'));
  running_until_exit->push_back(std::move(session->process));
  environment.set("DBUS_SESSION_BUS_ADDRESS", address);
  return address;
}

// Runs a program to its end; true when it exited with status 0.
bool run_to_end(const std::vector<std::string>& command, const std::filesystem::path& log) {
  PosixProcessLauncher launcher;
  auto launched = launcher.launch({command.front(), {command.begin() + 1, command.end()}, log});
  if (!launched) return false;
  std::array<char, 256> buffer;
  for (;;) {
    const auto count = launched->process->read_output(buffer, 10'000);
    if (!count || *count == 0) break;
  }
  const auto exit = launched->process->exit_status(10'000);
  return exit && exit->exit_code == 0;
}

TEST(CredentialStoreWithLockedKeyring, ASecretInALockedKeyringIsNeitherAbsentNorDeleted) {
  if (!std::filesystem::exists("/usr/bin/gnome-keyring-daemon"))
    GTEST_SKIP() << "gnome-keyring is not installed";
  test::TemporaryFolder folder;
  test::EnvironmentGuard environment;
  ASSERT_FALSE(start_private_keyring(folder, environment).empty());

  SecretServiceCredentialStore store;
  const CredentialAddress stored{"com.nuvra.nuvra.keyring-test", "local-data-key"};
  const CredentialAddress never_written{"com.nuvra.nuvra.keyring-test", "never-written"};
  const std::string secret = "q83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeJq80=";
  // The keyring takes a moment to appear on the bus; only a bound for a slow machine.
  std::expected<void, CredentialError> written;
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);;) {
    written = store.write_secret(stored, secret);
    if (written || written.error().kind != CredentialError::Kind::Unreachable ||
        std::chrono::steady_clock::now() > deadline)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(written.has_value()) << written.error().text << "\n"
                                   << test::read_bytes(folder / "keyring.log");
  ASSERT_EQ(store.read_secret(stored).value_or("?"), secret);

  ASSERT_TRUE(
      run_to_end({"/usr/bin/gdbus", "call", "--session", "--dest", "org.freedesktop.secrets", "--object-path",
                  "/org/freedesktop/secrets", "--method", "org.freedesktop.Secret.Service.Lock",
                  "['/org/freedesktop/secrets/collection/login']"},
                 folder / "lock.log"))
      << test::read_bytes(folder / "lock.log");

  const auto locked = store.read_secret(stored);
  ASSERT_FALSE(locked.has_value());
  EXPECT_EQ(locked.error().kind, CredentialError::Kind::Failed) << locked.error().text;
  EXPECT_EQ(locked.error().text.find("q83v"), std::string::npos) << "no secret in an error text";
  const auto absent = store.read_secret(never_written);
  ASSERT_FALSE(absent.has_value());
  EXPECT_EQ(absent.error().kind, CredentialError::Kind::NotFound) << absent.error().text;

  // Nor is a secret that a locked keyring kept reported as deleted.
  const auto kept = store.delete_secret(stored);
  ASSERT_FALSE(kept.has_value());
  EXPECT_EQ(kept.error().kind, CredentialError::Kind::Failed) << kept.error().text;
  const auto nothing_to_delete = store.delete_secret(never_written);
  ASSERT_FALSE(nothing_to_delete.has_value());
  EXPECT_EQ(nothing_to_delete.error().kind, CredentialError::Kind::NotFound)
      << nothing_to_delete.error().text;
}

}  // namespace
}  // namespace nuvra
