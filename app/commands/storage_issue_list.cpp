/*
 * Turns the recorded store notices into a JSON array, asking for each notice's lock state while
 * the answer is built.
 */
#include "app/commands/storage_issue_list.h"

#include <nlohmann/json.hpp>

#include "app/commands/json_answers.h"
#include "core/stores/store_status.h"

namespace nuvra {

std::string get_storage_issues_command() {
  // Starts as an array so that no notices answers [], not null.
  nlohmann::ordered_json issues = nlohmann::ordered_json::array();
  for (const StoreNotice& notice : list_store_notices()) {
    nlohmann::ordered_json issue = nlohmann::ordered_json::object();
    issue["store"] = notice.store;
    issue["reason"] = notice.message;
    issue["locked"] = is_store_locked(notice.store);
    issues.push_back(std::move(issue));
  }
  return compact_json_answer(issues);
}

}  // namespace nuvra
