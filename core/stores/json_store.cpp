/*
 * Records a parse error as a notice, then puts the store in the locked set.
 */
#include "core/stores/json_store.h"

#include "core/stores/store_status.h"

namespace nuvra {

void lock_unparsable_store(std::string_view store_name, const JsonError& error) {
  add_store_notice(store_name, "could not parse stored data: " + json_error_text(error));
  lock_store(store_name);
}

}  // namespace nuvra
