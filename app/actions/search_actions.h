#pragma once

#include <string_view>

#include "app/actions/shell_action_services.h"

namespace nuvra {

// The spoken or typed searches, opened in the user's browser. The query is trimmed first; the bar
// says where the search opened, or why it did not.

// Google Drive: a search for the query, or the My Drive page when there is none.
void execute_search_drive(const ShellActionServices& services, std::string_view query);

// Google: a search for the query; an empty query opens nothing and says so.
void execute_search_google(const ShellActionServices& services, std::string_view query);

}  // namespace nuvra
