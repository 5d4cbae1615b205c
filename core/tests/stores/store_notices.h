#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/stores/store_status.h"

namespace nuvra::test {

// The messages of one store's (or stored file's) notices, in the order they were recorded.
inline std::vector<std::string> notices_of(std::string_view store) {
  std::vector<std::string> messages;
  for (const StoreNotice& notice : list_store_notices()) {
    if (notice.store == store) messages.push_back(notice.message);
  }
  return messages;
}

}  // namespace nuvra::test
