/*
 * Chooses the refusal text for resetting an unlocked store by exact name match.
 */
#include "core/stores/store_reset.h"

#include <array>
#include <utility>

namespace nuvra {

std::string_view store_not_locked_text(std::string_view store_name) {
  // The views refer to string literals, so the returned view outlives the call.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> named_texts{{
      {"settings", "settings is not locked"},
      {"recordings", "recordings is not locked"},
      {"templates", "templates is not locked"},
      {"documents", "documents is not locked"},
  }};
  for (const auto& [name, text] : named_texts) {
    if (name == store_name) return text;
  }
  // "notes", for example, ends here.
  return "store is not locked";
}

}  // namespace nuvra
