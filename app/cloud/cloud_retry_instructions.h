#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace nuvra {

// The spoken instruction of each failed cloud instruction that was parked, by its retry id, so that
// a retry that succeeds can still show and record its answer. Held only for one insert, removal or
// pruning at a time. Lock order: the retry list's lock (cloud_retry_list.h) before this one.
class CloudRetryInstructions {
 public:
  void remember(std::uint64_t retry_id, std::string instruction);
  // The instruction remembered for the id, leaving none behind.
  std::optional<std::string> take(std::uint64_t retry_id);
  // Forgets every instruction whose id is not among `live_ids`.
  void keep_only(std::span<const std::uint64_t> live_ids);

 private:
  std::mutex mutex_;
  std::map<std::uint64_t, std::string> instructions_;
};

}  // namespace nuvra
