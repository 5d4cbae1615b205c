#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/net/https_post.h"

namespace nuvra::test {

// Client options for a plain-HTTP loopback server: no certificate authority, http allowed.
inline const HttpClientOptions plain_loopback{.ca_file = {}, .allow_plain_http = true};

// What a loopback server received: enough to compare a client's request with the expected one.
struct RecordedRequest {
  std::string method;
  std::string path;
  httplib::Headers headers;  // names compare without regard to case
  std::string body;

  std::string header(const std::string& name) const {
    auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
  }
};

// An HTTP server on 127.0.0.1 and a free port, answering every GET and POST through the test's handler
// on its own thread and recording each request before the handler runs. Pass an httplib::SSLServer to
// serve TLS. The server is listening when the constructor returns and stopped by the destructor.
class LoopbackHttpServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  explicit LoopbackHttpServer(Handler handler,
                              std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>(),
                              std::string scheme = "http")
      : server_(std::move(server)), scheme_(std::move(scheme)), handler_(std::move(handler)) {
    const auto record_and_answer = [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard lock(mutex_);
        requests_.push_back({request.method, request.path, request.headers, request.body});
      }
      handler_(request, response);
    };
    server_->Get(".*", record_and_answer);
    server_->Post(".*", record_and_answer);
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server that is already in its accept loop.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  ~LoopbackHttpServer() {
    server_->stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string base_url() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }

  std::vector<RecordedRequest> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  Handler handler_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
};

// A gate a server handler waits at; it opens by itself after a few seconds so that a failing test
// still ends.
class Gate {
 public:
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex_);
    opened_.wait_for(lock, std::chrono::seconds(5), [&] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

}  // namespace nuvra::test
