#pragma once

#include <string>

namespace nuvra {

// get_storage_issues: one {"store","reason","locked"} per recorded store notice, in the order they were
// recorded (a store with two notices is listed twice); "locked" says whether the store is locked now.
std::string get_storage_issues_command();

}  // namespace nuvra
