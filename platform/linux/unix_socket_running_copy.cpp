// The channel to the running copy as a Unix stream socket in the data folder. The folder is the
// user's own; the socket file is made owner-only besides, and each side checks that the other runs as
// the same user (SO_PEERCRED), so another account can neither ask nor pose as the running copy.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "core/runtime/file_descriptor.h"
#include "core/runtime/thread_spawn.h"
#include "core/storage/file_names.h"
#include "platform/running_copy.h"

namespace nuvra {
namespace {

// Both sides compare whole messages, so the newline is part of the text: 9 bytes for the request,
// 6 for the answer.
constexpr std::string_view show_hub_request = "show-hub\n";
constexpr std::string_view shown_answer = "shown\n";
constexpr int request_wait_ms = 1'000;
constexpr int answer_wait_ms = 2'000;

std::string error_text(int error) { return std::generic_category().message(error); }

std::expected<sockaddr_un, std::string> socket_address(const std::filesystem::path& data_folder) {
  const std::string path = (data_folder / instance_socket_file_name).native();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Linux gives sun_path 108 bytes including the terminating zero, so a path of 107 bytes fits and
  // one of 108 is refused.
  if (path.size() >= sizeof address.sun_path)
    return std::unexpected("the path is too long for a socket: " + path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

bool peer_is_this_user(int socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // The kernel supplies these credentials, not the peer's messages. A failed query counts as
  // another user.
  return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Reads until `expected` has come whole, something else has, or the wait has passed.
bool receive_exactly(int socket, std::string_view expected, int wait_ms) {
  std::string received;
  std::array<char, 32> buffer{};
  // A stream may split a message: "sho" followed by "w-hub\n" still makes up the request. Bytes
  // beyond the expected text in the last read make the comparison fail.
  while (received.size() < expected.size()) {
    pollfd ready{socket, POLLIN, 0};
    if (::poll(&ready, 1, wait_ms) <= 0) return false;
    const ssize_t count = ::recv(socket, buffer.data(), buffer.size(), 0);
    // Zero means that the peer closed before the whole text came.
    if (count <= 0) return false;
    received.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return received == expected;
}

bool send_all(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error; the default SIGPIPE would end the
    // process.
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    // Keeps what is still unsent: after 4 of the 6 bytes of "shown\n", "n\n" remains.
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Answers callers one at a time on its own thread. A pipe wakes that thread when the object ends,
// since its poll has no timeout.
class UnixSocketListener final : public RunningCopyListener {
 public:
  UnixSocketListener(FileDescriptor listening, FileDescriptor wake_read, FileDescriptor wake_write,
                     std::filesystem::path path, std::function<void()> show_hub)
      : listening_(std::move(listening)),
        wake_read_(std::move(wake_read)),
        wake_write_(std::move(wake_write)),
        path_(std::move(path)),
        show_hub_(std::move(show_hub)) {
    // Started in the body, when the descriptors and the callback that serve() uses are already in
    // place.
    thread_ = spawn_thread("running copy", [this] { serve(); });
  }

  ~UnixSocketListener() override {
    const char stop = 0;
    (void)!::write(wake_write_.get(), &stop, 1);
    // The join comes before the members are destroyed, because serve() works on them. It also
    // waits for a running show_hub, which therefore must not wait for the thread that destroys
    // this object.
    if (thread_.joinable()) thread_.join();
    ::unlink(path_.c_str());
  }

 private:
  void serve() {
    for (;;) {
      std::array<pollfd, 2> ready{{{listening_.get(), POLLIN, 0}, {wake_read_.get(), POLLIN, 0}}};
      if (::poll(ready.data(), ready.size(), -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // Checked before the listening socket, so a stop wins over a caller who is waiting at the
      // same moment.
      if (ready[1].revents != 0) return;
      const FileDescriptor caller(::accept4(listening_.get(), nullptr, nullptr, SOCK_CLOEXEC));
      if (caller.get() < 0) continue;
      // The user check comes before anything is read; a caller who fails either test gets no
      // answer.
      if (!peer_is_this_user(caller.get()) ||
          !receive_exactly(caller.get(), show_hub_request, request_wait_ms))
        continue;
      // Runs on this listener's thread, not the main one. The answer goes out after it returns; if
      // that fails, the caller sees no answer and counts its request as failed.
      show_hub_();
      (void)send_all(caller.get(), shown_answer);
    }
  }

  FileDescriptor listening_;
  FileDescriptor wake_read_;
  FileDescriptor wake_write_;
  std::filesystem::path path_;
  std::function<void()> show_hub_;
  std::thread thread_;
};

}  // namespace

// Makes the socket file, then the stop pipe, and hands both to the listener, whose thread starts
// at once. show_hub may therefore be called before this function's caller has the result.
std::expected<std::unique_ptr<RunningCopyListener>, std::string> listen_for_later_copies(
    const std::filesystem::path& data_folder, std::function<void()> show_hub) {
  const auto address = socket_address(data_folder);
  if (!address) return std::unexpected(address.error());
  FileDescriptor listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (listening.get() < 0) return std::unexpected("cannot make a socket: " + error_text(errno));
  // A socket file left by a copy that ended: the caller holds the lock, so no copy listens on it.
  ::unlink(address->sun_path);
  if (::bind(listening.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
    return std::unexpected(std::string("cannot listen at ") + address->sun_path + ": " + error_text(errno));
  // The mode is narrowed before listen(): until then connections are refused, so nobody gets in
  // under the wider mode.
  if (::chmod(address->sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(listening.get(), 4) != 0) {
    // Saved first because unlink may overwrite errno.
    const int error = errno;
    ::unlink(address->sun_path);
    return std::unexpected(std::string("cannot listen at ") + address->sun_path + ": " + error_text(error));
  }
  std::array<int, 2> wake{-1, -1};
  if (::pipe2(wake.data(), O_CLOEXEC) != 0) {
    const int error = errno;
    ::unlink(address->sun_path);
    return std::unexpected("cannot make a pipe: " + error_text(error));
  }
  return std::make_unique<UnixSocketListener>(std::move(listening), FileDescriptor(wake[0]),
                                              FileDescriptor(wake[1]), address->sun_path,
                                              std::move(show_hub));
}

// True means that the running copy received the request, called its handler and confirmed it. Each
// failure on the way, from an unusable path to a missing answer, gives false.
bool ask_running_copy_to_show_hub(const std::filesystem::path& data_folder) {
  const auto address = socket_address(data_folder);
  if (!address) return false;
  const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.get() < 0) return false;
  int connected = -1;
  do {
    connected = ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
  } while (connected != 0 && errno == EINTR);
  // The listener's user is checked before the request is sent, so nothing is said to a socket of
  // another account.
  if (connected != 0 || !peer_is_this_user(socket.get())) return false;
  return send_all(socket.get(), show_hub_request) &&
         receive_exactly(socket.get(), shown_answer, answer_wait_ms);
}

}  // namespace nuvra
