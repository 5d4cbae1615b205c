#include "app/actions/search_actions.h"

#include <fmt/format.h>

#include <string>

#include "app/actions/action_status.h"
#include "app/actions/search_urls.h"
#include "core/runtime/log_line.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

// The shell's error names the address it could not open, and with it the user's query: the log gets
// the query's length instead.
std::string error_without_query(std::string error, std::string_view url, std::string_view query) {
  const std::size_t query_start = url.find("?q=");
  if (query.empty() || query_start == std::string_view::npos) return error;
  const std::string shown = fmt::format("{}?q=({} bytes)", url.substr(0, query_start), query.size());
  for (std::size_t at = error.find(url); at != std::string::npos; at = error.find(url, at + shown.size())) {
    error.replace(at, url.size(), shown);
  }
  return error;
}

// Opens `url` and reports on the bar: `opened` on success, the error otherwise (logged as
// `log_prefix` and the error).
void open_search(const ShellActionServices& services, const std::string& url, std::string_view query,
                 std::string_view opened, std::string_view log_prefix) {
  auto result = services.shell.shell_open(url);
  if (result) {
    emit_status_pair(services.windows, opened, true);
    return;
  }
  write_log_line(services.log,
                 fmt::format("{}{}", log_prefix, error_without_query(result.error(), url, query)));
  emit_status_pair(services.windows, "Error: " + result.error(), false);
}

}  // namespace

void execute_search_drive(const ShellActionServices& services, std::string_view query) {
  const std::string_view trimmed = trim_white_space(query);
  open_search(services, drive_search_url(trimmed), trimmed,
              in_language(services.spanish, "Opened in Google Drive", "Abierto en Google Drive"),
              "[kovi] drive search failed to open: ");
}

void execute_search_google(const ShellActionServices& services, std::string_view query) {
  const std::string_view trimmed = trim_white_space(query);
  if (trimmed.empty()) {
    emit_status_pair(services.windows,
                     in_language(services.spanish, "No search query", "Sin consulta de búsqueda"), false);
    return;
  }
  open_search(services, google_search_url(trimmed), trimmed,
              in_language(services.spanish, "Opened in Google", "Abierto en Google"),
              "[kovi] google search failed to open: ");
}

}  // namespace nuvra
