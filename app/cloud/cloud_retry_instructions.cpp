#include "app/cloud/cloud_retry_instructions.h"

#include <algorithm>
#include <utility>

namespace nuvra {

void CloudRetryInstructions::remember(std::uint64_t retry_id, std::string instruction) {
  const std::scoped_lock lock(mutex_);
  instructions_.insert_or_assign(retry_id, std::move(instruction));
}

std::optional<std::string> CloudRetryInstructions::take(std::uint64_t retry_id) {
  const std::scoped_lock lock(mutex_);
  auto node = instructions_.extract(retry_id);
  if (node.empty()) return std::nullopt;
  return std::move(node.mapped());
}

void CloudRetryInstructions::keep_only(std::span<const std::uint64_t> live_ids) {
  const std::scoped_lock lock(mutex_);
  std::erase_if(instructions_, [&](const auto& entry) {
    return std::ranges::find(live_ids, entry.first) == live_ids.end();
  });
}

}  // namespace nuvra
