/*
 * Checks the decision whether a request may reuse the prompt prefix that was decoded last.
 * decide_prefix_reuse compares a prefix with the state it is handed and clears that state on a
 * miss, so the steps of the second test depend on their order: after a miss the test has to fill
 * the state in again, as after a decode, before a hit is possible.
 */
#include "worker/prefix_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvra {
namespace {

TEST(PrefixCache, FingerprintsTokenIdsAsLittleEndianWords) {
  const std::vector<std::int32_t> tokens = {1, 400, 372, 348, 342};
  EXPECT_EQ(fingerprint_tokens(tokens), 14567406657728442301u);
}

TEST(PrefixCache, HitsOnlyOnTheSamePrefixDecodedBefore) {
  const std::vector<std::int32_t> prefix = {1, 400, 372, 13};
  const std::vector<std::int32_t> changed = {1, 400, 373, 13};
  const std::vector<std::int32_t> longer = {1, 400, 372, 13, 401};

  PrefixCacheState state;
  auto decision = decide_prefix_reuse(state, prefix);
  EXPECT_EQ(decision.outcome, PrefixCacheOutcome::Miss) << "nothing is cached at start-up";
  EXPECT_FALSE(state.valid);
  // The prompt was decoded: the state now describes it.
  state = {true, static_cast<std::uint32_t>(prefix.size()), decision.hash};

  EXPECT_EQ(decide_prefix_reuse(state, prefix).outcome, PrefixCacheOutcome::Hit);
  EXPECT_TRUE(state.valid);
  EXPECT_EQ(decide_prefix_reuse(state, changed).outcome, PrefixCacheOutcome::Miss);
  EXPECT_FALSE(state.valid) << "a miss clears the memory, so nothing cached stays usable";
  EXPECT_EQ(decide_prefix_reuse(state, prefix).outcome, PrefixCacheOutcome::Miss);

  state = {true, static_cast<std::uint32_t>(prefix.size()), fingerprint_tokens(prefix)};
  // The longer prefix begins with the four cached tokens, yet only an equal whole prefix counts as
  // a hit.
  EXPECT_EQ(decide_prefix_reuse(state, longer).outcome, PrefixCacheOutcome::Miss);

  state = {true, static_cast<std::uint32_t>(prefix.size()), fingerprint_tokens(prefix)};
  decision = decide_prefix_reuse(state, {});
  EXPECT_EQ(decision.outcome, PrefixCacheOutcome::Miss) << "a request without a prefix is always a miss";
  EXPECT_FALSE(state.valid);
}

}  // namespace
}  // namespace nuvra
