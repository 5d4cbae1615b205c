#include "app/net/curl_client.h"

#include <sys/socket.h>

#include <mutex>

#include "core/text/ascii_case.h"

namespace nuvra {
namespace {

// libcurl's global set-up is not safe to race with the first handles of other threads; doing it once,
// before the first handle, keeps every later call independent.
void initialise_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// This libcurl opens its sockets without close-on-exec, so a program started while a request is in
// flight (the worker, a browser) would inherit the connection and hold it open. The sockets are made
// here instead, with the flag set in the same call.
curl_socket_t open_close_on_exec_socket(void* /*user*/, curlsocktype /*purpose*/, curl_sockaddr* address) {
  return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

}  // namespace

bool starts_with_scheme(std::string_view url, std::string_view scheme) {
  return url.size() >= scheme.size() + 3 &&
         equals_ignoring_ascii_case(url.substr(0, scheme.size()), scheme) &&
         url.substr(scheme.size(), 3) == "://";
}

std::unique_ptr<CurlClient> new_curl_client(std::string_view url, const char* protocols,
                                            const HttpClientOptions& options) {
  initialise_curl_once();
  auto client = std::make_unique<CurlClient>();
  client->handle.reset(curl_easy_init());
  if (!client->handle) return nullptr;
  CURL* curl = client->handle.get();
  const std::string address(url);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, client->error_buffer);
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, open_close_on_exec_socket);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.ca_file.c_str());
  return client;
}

std::string transport_error_text(CURLcode code, const CurlClient& client) {
  if (client.error_buffer[0] != '\0') return client.error_buffer;
  return curl_easy_strerror(code);
}

}  // namespace nuvra
