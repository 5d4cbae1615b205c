#pragma once

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace nuvra::test {

// One descriptor of this process and whether a program it starts would inherit it.
struct OpenDescriptor {
  int descriptor = -1;
  bool close_on_exec = false;
};

// Calls `visit(descriptor)` for every descriptor of this process.
template <class Visit>
void for_each_open_descriptor(Visit visit) {
  DIR* listing = ::opendir("/proc/self/fd");
  if (listing == nullptr) return;
  const int listing_descriptor = ::dirfd(listing);
  while (const dirent* entry = ::readdir(listing)) {
    char* end = nullptr;
    const long number = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || number == listing_descriptor) continue;
    visit(static_cast<int>(number));
  }
  ::closedir(listing);
}

inline OpenDescriptor described(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFD);
  return {descriptor, flags >= 0 && (flags & FD_CLOEXEC) != 0};
}

// The descriptors of this process that are open on the file at `path` (the same device and inode,
// so a FIFO or a file opened under another name counts too).
inline std::vector<OpenDescriptor> descriptors_open_on(const std::filesystem::path& path) {
  std::vector<OpenDescriptor> found;
  struct stat wanted {};
  if (::stat(path.c_str(), &wanted) != 0) return found;
  for_each_open_descriptor([&](int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return;
    if (status.st_dev == wanted.st_dev && status.st_ino == wanted.st_ino)
      found.push_back(described(descriptor));
  });
  return found;
}

// The TCP sockets of this process connected to `port` on 127.0.0.1: a client's side of its connections
// to a loopback server (the server's own side has the port as its local one).
inline std::vector<OpenDescriptor> sockets_connected_to_loopback_port(int port) {
  std::vector<OpenDescriptor> found;
  for_each_open_descriptor([&](int descriptor) {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return;
    if (peer.sin_family == AF_INET && peer.sin_addr.s_addr == htonl(INADDR_LOOPBACK) &&
        ntohs(peer.sin_port) == port) {
      found.push_back(described(descriptor));
    }
  });
  return found;
}

// A FIFO for the code under test to read: once the reader has opened it, it waits for bytes until the
// test closes the writing end, and the test looks at the reader's descriptors meanwhile.
class ReaderHeldFifo {
 public:
  explicit ReaderHeldFifo(std::filesystem::path path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) std::abort();
  }
  ~ReaderHeldFifo() { close_writer(); }
  ReaderHeldFifo(const ReaderHeldFifo&) = delete;
  ReaderHeldFifo& operator=(const ReaderHeldFifo&) = delete;

  // Waits (up to ten seconds) until a reader has the FIFO open; false when none came.
  bool wait_for_reader() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((writer_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
      if (errno != ENXIO || std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // The reader's descriptors: those open on the FIFO but the test's own writing end. The reader's
  // open may still be returning when wait_for_reader does, so this waits (up to ten seconds) for one.
  std::vector<OpenDescriptor> reader_descriptors() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<OpenDescriptor> readers;
    while (readers.empty() && std::chrono::steady_clock::now() < deadline) {
      for (const OpenDescriptor& open : descriptors_open_on(path_)) {
        if (open.descriptor != writer_) readers.push_back(open);
      }
      if (readers.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return readers;
  }
  void write(std::string_view bytes) const {
    if (::write(writer_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  }
  // The reader then meets the end of the file.
  void close_writer() {
    if (writer_ >= 0) ::close(writer_);
    writer_ = -1;
  }

 private:
  std::filesystem::path path_;
  int writer_ = -1;
};

}  // namespace nuvra::test
