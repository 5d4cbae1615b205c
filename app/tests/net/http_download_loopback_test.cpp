#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/net/http_download.h"
#include "app/tests/net/loopback_http_server.h"
#include "app/tests/net/test_certificate_authority.h"
#include "core/tests/support/open_descriptors.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using namespace std::chrono_literals;
using test::Gate;
using test::LoopbackHttpServer;

using test::plain_loopback;

// Keeps what it is given; refuses a piece when told to.
class CollectingReceiver final : public HttpBodyReceiver {
 public:
  // Counts the calls instead of noting just one, so a test can tell a failure before any body (0)
  // from a success (exactly 1).
  [[nodiscard]] std::expected<void, std::string> begin(std::optional<std::uint64_t> content_length) override {
    ++begins;
    length = content_length;
    return {};
  }
  [[nodiscard]] std::expected<void, std::string> receive(std::span<const char> piece) override {
    // Looks at the bytes already held, before adding the new piece. With refuse_after = 1 the
    // first piece is taken, because 0 >= 1 is false, and the next one is refused, so the error
    // comes in the middle of a transfer.
    if (refuse_after && body.size() >= *refuse_after) return std::unexpected(std::string("disk full"));
    body.append(piece.data(), piece.size());
    // Kept so that a test can compare the largest single piece with http_download_chunk_bytes; the
    // joined body no longer shows how it was cut.
    largest_piece = std::max(largest_piece, piece.size());
    return {};
  }

  int begins = 0;
  std::optional<std::uint64_t> length;
  std::string body;
  std::size_t largest_piece = 0;
  std::optional<std::size_t> refuse_after;
};

// A TCP socket listening on 127.0.0.1 that the test accepts from itself, or never.
class LoopbackListener {
 public:
  // The port in the address stays 0, so the kernel picks a free one and tests running side by side
  // do not collide. getsockname then overwrites the address with the chosen port, which has to be
  // turned back from network byte order.
  explicit LoopbackListener(int backlog) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    EXPECT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(::listen(socket_, backlog), 0);
    EXPECT_EQ(::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length), 0);
    port_ = ntohs(address.sin_port);
  }
  // Closes the clients of fill_accept_queue too, including the one whose connection attempt is
  // still hanging.
  ~LoopbackListener() {
    for (const int client : clients_) ::close(client);
    ::close(socket_);
  }
  // A copy would own the same descriptors and close them a second time.
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int socket() const { return socket_; }
  int port() const { return port_; }

  // Connects to itself until the kernel's queue of connections not yet accepted is full, so that a
  // further connection attempt gets no answer at all.
  void fill_accept_queue() {
    // Sixteen is only an upper limit: the loop ends at the first connection that hangs, and a
    // queue that takes all sixteen is reported as a test failure.
    for (int i = 0; i < 16; ++i) {
      // Non-blocking, so that connect returns at once and the poll below decides how long to wait.
      // A blocking connect to a full queue would hold up the test itself.
      const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      // Stored before connecting, so that the destructor closes it whichever way this round ends,
      // and so that it stays open while the test runs.
      clients_.push_back(client);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<std::uint16_t>(port_));
      // Connected on the spot, so this one took a place in the queue. Otherwise the attempt is
      // usually still in progress and the poll waits for its outcome.
      if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) continue;
      pollfd connecting{.fd = client, .events = POLLOUT, .revents = 0};
      // The poll reports a socket as soon as its attempt succeeds or fails, so 0 after 300 ms
      // means that the kernel gave no answer at all.
      if (::poll(&connecting, 1, 300) == 0) return;  // this one hangs: the queue is full
    }
    ADD_FAILURE() << "the accept queue never filled";
  }

 private:
  int socket_;
  int port_ = 0;
  // Held open until the destructor; nothing in this class accepts them.
  std::vector<int> clients_;
};

// Passes bytes both ways between one client and a server on `target_port`, but accepts the client
// only after `delay`: the client's TLS handshake waits that long, as on a slow line.
class DelayedRelay {
 public:
  // The listener is ready before the thread starts, so a client's TCP connection is made at once
  // by the kernel. Only what needs an answer from the far end, such as the TLS handshake, waits
  // for the delay.
  DelayedRelay(int target_port, std::chrono::milliseconds delay)
      : listener_(8), thread_([this, target_port, delay] { run(target_port, delay); }) {}
  // The thread uses listener_, so it must have ended before the members are destroyed. It ends
  // when either side closes, when a read or write fails, or when a poll runs out.
  ~DelayedRelay() { thread_.join(); }

  int port() const { return listener_.port(); }

 private:
  void run(int target_port, std::chrono::milliseconds delay) {
    std::this_thread::sleep_for(delay);
    pollfd waiting{.fd = listener_.socket(), .events = POLLIN, .revents = 0};
    // Gives up after 10 s without a client, so that a test whose download never connects does not
    // hang in the destructor's join.
    if (::poll(&waiting, 1, 10'000) != 1) return;
    const int client = ::accept(listener_.socket(), nullptr, nullptr);
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(target_port));
    if (client >= 0 && ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
      // Both ends are watched from one thread, so neither direction can block the other while it
      // has nothing to say.
      std::array<pollfd, 2> ends{pollfd{.fd = client, .events = POLLIN, .revents = 0},
                                 pollfd{.fd = server, .events = POLLIN, .revents = 0}};
      std::array<char, 16'384> buffer;
      while (::poll(ends.data(), ends.size(), 10'000) > 0) {
        // Any event counts, a hang-up included: the read below then returns 0 or an error and ends
        // the loop. If both ends are ready the client goes first, and the next poll reports the
        // server's bytes again, so none are lost.
        const bool from_client = ends[0].revents != 0;
        const int from = from_client ? client : server;
        const ssize_t read = ::read(from, buffer.data(), buffer.size());
        // A partial write ends the relay as well, since carrying on would leave a gap in the byte
        // stream.
        if (read <= 0 || ::write(from_client ? server : client, buffer.data(), read) != read) break;
      }
    }
    if (client >= 0) ::close(client);
    ::close(server);
  }

  // Must be declared before thread_: members are built in this order, and the thread uses the
  // listener as soon as it starts.
  LoopbackListener listener_;
  std::thread thread_;
};

// Fills the bytes with a pattern that repeats only every 251 positions: 0, 31, 62 and so on up to
// 248 at index 8, then 279 % 251 = 28 at index 9. As 251 is odd, losing or swapping pieces of a
// power-of-two size shifts the pattern and shows in a comparison.
std::string pattern_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 % 251);
  return bytes;
}

// Sends the same 700,000 bytes both ways a server can frame them. The body and the limit on piece
// size must hold in both; only the length given to begin differs.
TEST(HttpDownload, StreamsTheBodyInBoundedPiecesWithOrWithoutALength) {
  const std::string file = pattern_bytes(700'000);
  struct Case {
    const char* name;
    bool chunked;
    std::optional<std::uint64_t> length;
  };
  for (const Case& c :
       {Case{"with Content-Length", false, file.size()}, Case{"chunked", true, std::nullopt}}) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer server([&](const httplib::Request&, httplib::Response& response) {
      if (!c.chunked) {
        response.set_content(file, "application/octet-stream");
        return;
      }
      // The library calls this provider after the handler has returned, so it may use only what
      // outlives the handler, as file does. Each call sends up to 100,000 bytes from the offset
      // reached so far, which makes seven calls; the last starts at 600,000 and ends the body.
      response.set_chunked_content_provider(
          "application/octet-stream", [&](std::size_t offset, httplib::DataSink& sink) {
            const std::size_t length = std::min<std::size_t>(100'000, file.size() - offset);
            sink.write(file.data() + offset, length);
            if (offset + length == file.size()) sink.done();
            return true;
          });
    });
    CollectingReceiver receiver;

    const auto result =
        http_download({.url = server.base_url() + "/models/file.bin"}, receiver, plain_loopback);

    ASSERT_TRUE(result.has_value()) << result.error().text;
    EXPECT_EQ(receiver.begins, 1);
    // A chunked response announces no length, so the receiver must be given nothing, not 0.
    EXPECT_EQ(receiver.length, c.length);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two bodies of 700,000 bytes.
    EXPECT_TRUE(receiver.body == file);
    EXPECT_LE(receiver.largest_piece, http_download_chunk_bytes);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/models/file.bin");
    EXPECT_EQ(requests[0].header("User-Agent"), "");
  }
}

// A download runs for minutes while the program starts others (the worker, a browser); none of them
// may inherit the connection and hold it open.
TEST(HttpDownload, TheConnectionIsNotInheritedByProgramsStartedDuringTheTransfer) {
  // The server runs in this same process, so the test can look for the connection among its own
  // open descriptors.
  LoopbackHttpServer server([](const httplib::Request&, httplib::Response& response) {
    response.set_content("model", "application/octet-stream");
  });
  class SocketInspectingReceiver final : public HttpBodyReceiver {
   public:
    explicit SocketInspectingReceiver(int port) : port_(port) {}
    [[nodiscard]] std::expected<void, std::string> begin(std::optional<std::uint64_t>) override {
      // Looks at the sockets from inside begin, because the connection is certainly in use at that
      // moment; after http_download has returned it may already be closed.
      connections = test::sockets_connected_to_loopback_port(port_);
      return {};
    }
    [[nodiscard]] std::expected<void, std::string> receive(std::span<const char>) override { return {}; }
    std::vector<test::OpenDescriptor> connections;

   private:
    int port_;
  } receiver(server.port());

  ASSERT_TRUE(http_download({.url = server.base_url() + "/model.bin"}, receiver, plain_loopback));

  // Has to stop the test when it fails, since the next line reads the first element.
  ASSERT_EQ(receiver.connections.size(), 1u);
  EXPECT_TRUE(receiver.connections[0].close_on_exec);
}

// The length must come from the last response in the chain, and begin must not be given the
// redirect's own.
TEST(HttpDownload, FollowsRedirectsAndTakesTheFinalResponsesLength) {
  LoopbackHttpServer server([](const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/resolve/model.bin") {
      response.set_redirect("/cdn/model.bin");
      // These 33 bytes differ from the final 5 in both text and number, so passing on the wrong
      // response would show in the body or in the length.
      response.set_content("a redirect body of another length", "text/plain");
    } else {
      response.set_content("model", "application/octet-stream");
    }
  });
  CollectingReceiver receiver;

  const auto result =
      http_download({.url = server.base_url() + "/resolve/model.bin"}, receiver, plain_loopback);

  ASSERT_TRUE(result.has_value()) << result.error().text;
  EXPECT_EQ(receiver.body, "model");
  EXPECT_EQ(receiver.length, 5u);
  // One request for the redirect and one for its target.
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST(HttpDownload, HandsOnTheLengthHeaderAndRefusesAMalformedOne) {
  // A chunked body carries its own framing, so a length header beside it is passed on as it reads;
  // one that is no number at all makes the response malformed for the transport.
  struct Case {
    const char* header;
    bool accepted;
    std::optional<std::uint64_t> length;
  };
  // The body is always the 5 bytes of "model", so an accepted 0 or 12 contradicts it. That shows
  // the header is handed on as a number and neither checked against the body nor used to cut it
  // short.
  for (const Case& c : {Case{"0", true, 0}, Case{"+12", true, 12}, Case{"twelve", false, std::nullopt},
                        Case{"-1", false, std::nullopt}}) {
    SCOPED_TRACE(c.header);
    LoopbackHttpServer server([&](const httplib::Request&, httplib::Response& response) {
      response.set_header("Content-Length", c.header);
      response.set_chunked_content_provider("application/octet-stream",
                                            [](std::size_t, httplib::DataSink& sink) {
                                              sink.write("model", 5);
                                              sink.done();
                                              return true;
                                            });
    });
    CollectingReceiver receiver;

    const auto result = http_download({.url = server.base_url() + "/model.bin"}, receiver, plain_loopback);

    if (c.accepted) {
      ASSERT_TRUE(result.has_value()) << result.error().text;
      EXPECT_EQ(receiver.length, c.length);
      EXPECT_EQ(receiver.body, "model");
    } else {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error().kind, HttpDownloadFailureKind::Transport);
      // The malformed header must be noticed before the receiver is started, so that it has
      // nothing to undo.
      EXPECT_EQ(receiver.begins, 0);
    }
  }
}

// Covers a server that answers with an error and a port where nobody listens. Both are Transport
// failures, and the 404 page must not be taken for the file.
TEST(HttpDownload, FailsWithoutTouchingTheReceiverOnAnErrorStatusOrNoServer) {
  LoopbackHttpServer server([](const httplib::Request&, httplib::Response& response) {
    response.status = 404;
    response.set_content("not here", "text/plain");
  });
  // Starts a server only to learn a port number that was free to use. The server is gone when the
  // lambda returns, so a connection to that port is refused.
  const int closed_port = [] {
    LoopbackHttpServer gone([](const httplib::Request&, httplib::Response&) {});
    return gone.port();
  }();
  for (const std::string& url : {server.base_url() + "/missing.bin",
                                 "http://127.0.0.1:" + std::to_string(closed_port) + "/model.bin"}) {
    CollectingReceiver receiver;
    const auto result = http_download({.url = url}, receiver, plain_loopback);
    ASSERT_FALSE(result.has_value()) << url;
    EXPECT_EQ(result.error().kind, HttpDownloadFailureKind::Transport);
    EXPECT_FALSE(result.error().text.empty());
    EXPECT_EQ(receiver.begins, 0);
    EXPECT_EQ(receiver.body, "");
  }
}

TEST(HttpDownload, AServerThatStopsSendingFailsAfterTheReadTimeout) {
  // Declared before the server, so that it still exists while a handler is waiting on it.
  Gate released;
  LoopbackHttpServer server([&](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(1'000'000, "application/octet-stream",
                                  [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    // The first call, at offset 0, sends 1,000 of the promised
                                    // 1,000,000 bytes. The second comes with offset 1,000 and
                                    // blocks, which leaves the connection open but silent.
                                    if (offset > 0) {
                                      released.wait();
                                      return false;
                                    }
                                    const std::string first(1000, 'x');
                                    sink.write(first.data(), first.size());
                                    return true;
                                  });
  });
  CollectingReceiver receiver;

  const auto result =
      http_download({.url = server.base_url() + "/model.bin", .connect_timeout = 1s, .read_timeout = 1s},
                    receiver, plain_loopback);
  // Opened before the first ASSERT, which could leave the test early with the handler still
  // blocked while the server is being destroyed.
  released.open();

  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, HttpDownloadFailureKind::Transport);
  // Other failures share the Transport kind, so the text is what proves that the read time-out
  // ended the transfer.
  EXPECT_TRUE(result.error().text.starts_with("no data received for ")) << result.error().text;
  // What came before the stall stays with the receiver; a failed download does not take it back.
  EXPECT_EQ(receiver.body.size(), 1000u);
}

TEST(HttpDownload, AServerThatNeverAnswersFailsAfterTheReadTimeout) {
  // The connection is made (the kernel queues it) and the request sent, but no byte ever comes back.
  LoopbackListener silent(8);
  CollectingReceiver receiver;

  // The connect time-out is 30 s, so an end after about one second can only come from the read
  // time-out.
  const auto result =
      http_download({.url = "http://127.0.0.1:" + std::to_string(silent.port()) + "/model.bin",
                     .connect_timeout = 30s,
                     .read_timeout = 1s},
                    receiver, plain_loopback);

  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, HttpDownloadFailureKind::Transport);
  EXPECT_TRUE(result.error().text.starts_with("no data received for ")) << result.error().text;
  EXPECT_EQ(receiver.begins, 0);
}

TEST(HttpDownload, AConnectionThatIsNeverAcceptedFailsAfterTheConnectTimeout) {
  // With the queue full the kernel drops the connection's opening packets, as a host that does not
  // answer would. The read time-out is far longer, so only the connect time-out can end this.
  LoopbackListener full(0);
  // Must come before the download: with a free place in the queue the kernel would complete the
  // connection, and the long read time-out would apply instead.
  full.fill_accept_queue();
  CollectingReceiver receiver;

  const auto result = http_download({.url = "http://127.0.0.1:" + std::to_string(full.port()) + "/model.bin",
                                     .connect_timeout = 1s,
                                     .read_timeout = 60s},
                                    receiver, plain_loopback);

  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, HttpDownloadFailureKind::Transport);
  // Differs from the "no data received for" of the read time-out, so it shows which of the two
  // limits was reached.
  EXPECT_NE(result.error().text.find("Timeout was reached"), std::string::npos) << result.error().text;
  EXPECT_EQ(receiver.begins, 0);
}

TEST(HttpDownload, TheTimeSpentConnectingDoesNotCountAgainstTheReadTimeout) {
  // The TLS handshake waits 2 s at the relay, longer than the read time-out, and then the answer
  // comes at once: only a slow connection, which the connect time-out allows.
  test::TemporaryFolder folder;
  test::TestCertificateAuthority authority("nuvra test authority");
  const std::filesystem::path ca_file = folder / "authority.pem";
  authority.write_pem(ca_file);
  // Issued for the address, which the relay shares with the server. The port is no part of the
  // name check, so the certificate also holds through the relay.
  const test::TestCertificate certificate = authority.issue_server_certificate("IP:127.0.0.1");
  LoopbackHttpServer secure(
      [](const httplib::Request&, httplib::Response& response) {
        response.set_content("model", "application/octet-stream");
      },
      std::make_unique<httplib::SSLServer>(certificate.certificate.get(), certificate.key.get()), "https");
  // Declared after the server, so it is destroyed first and its thread has ended before the server
  // goes away.
  DelayedRelay slow_line(secure.port(), 2s);
  CollectingReceiver receiver;

  // The 2 s delay lies between the two limits, above 1 s for reading and below 20 s for
  // connecting. If the read time-out also ran during the handshake, this download would fail.
  const auto result =
      http_download({.url = "https://127.0.0.1:" + std::to_string(slow_line.port()) + "/model.bin",
                     .connect_timeout = 20s,
                     .read_timeout = 1s},
                    receiver, {.ca_file = ca_file.string(), .allow_plain_http = false});

  ASSERT_TRUE(result.has_value()) << result.error().text;
  EXPECT_EQ(receiver.body, "model");
}

TEST(HttpDownload, AReceiverErrorEndsTheTransferWithItsText) {
  const std::string file = pattern_bytes(600'000);
  LoopbackHttpServer server([&](const httplib::Request&, httplib::Response& response) {
    response.set_content(file, "application/octet-stream");
  });
  CollectingReceiver receiver;
  // Lets the first piece in and refuses the second, so the 600,000 bytes must arrive in more than
  // one piece for the error to occur.
  receiver.refuse_after = 1;

  const auto result = http_download({.url = server.base_url() + "/model.bin"}, receiver, plain_loopback);

  ASSERT_FALSE(result.has_value());
  // A kind of its own, so that a caller can tell trouble on its own side, such as a full disk,
  // from trouble with the connection.
  EXPECT_EQ(result.error().kind, HttpDownloadFailureKind::Receiver);
  EXPECT_EQ(result.error().text, "disk full");
}

TEST(HttpDownload, SpeaksOnlyHttpsUnlessPlainHttpIsAllowedAlsoWhenRedirected) {
  test::TemporaryFolder folder;
  test::TestCertificateAuthority authority("nuvra test authority");
  const std::filesystem::path ca_file = folder / "authority.pem";
  authority.write_pem(ca_file);
  const test::TestCertificate certificate = authority.issue_server_certificate("IP:127.0.0.1");
  // Declared before the TLS server, whose handler reads its address for the redirect.
  LoopbackHttpServer plain([](const httplib::Request&, httplib::Response& response) {
    response.set_content("plain", "application/octet-stream");
  });
  auto tls = std::make_unique<httplib::SSLServer>(certificate.certificate.get(), certificate.key.get());
  LoopbackHttpServer secure(
      [&](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/to-plain") {
          response.set_redirect(plain.base_url() + "/model.bin");
        } else {
          response.set_content("secure", "application/octet-stream");
        }
      },
      std::move(tls), "https");
  const HttpClientOptions https_only{.ca_file = ca_file.string(), .allow_plain_http = false};

  CollectingReceiver direct;
  const auto secure_result = http_download({.url = secure.base_url() + "/model.bin"}, direct, https_only);
  ASSERT_TRUE(secure_result.has_value()) << secure_result.error().text;
  EXPECT_EQ(direct.body, "secure");

  CollectingReceiver refused;
  const auto plain_result = http_download({.url = plain.base_url() + "/model.bin"}, refused, https_only);
  ASSERT_FALSE(plain_result.has_value());
  // The scheme is known from the URL, so this is refused as a bad request before anything is sent.
  EXPECT_EQ(plain_result.error().kind, HttpDownloadFailureKind::InvalidRequest);

  CollectingReceiver redirected;
  const auto redirect_result =
      http_download({.url = secure.base_url() + "/to-plain"}, redirected, https_only);
  ASSERT_FALSE(redirect_result.has_value());
  // Here the URL asked for was fine and the plain address turned up only in the server's answer,
  // so the failure counts as Transport.
  EXPECT_EQ(redirect_result.error().kind, HttpDownloadFailureKind::Transport);
  EXPECT_EQ(redirected.body, "");
  // Covers both attempts above: neither the direct one nor the redirected one may reach the plain
  // server.
  EXPECT_TRUE(plain.requests().empty());
}

}  // namespace
}  // namespace nuvra
