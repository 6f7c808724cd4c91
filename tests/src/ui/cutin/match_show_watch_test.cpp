// What a cut-in request reads of the running match.
#include "src/ui/cutin/match_show_watch.h"

#include <gtest/gtest.h>

namespace cutin_test {
namespace {

// Without a match or a replay player the cut-ins are allowed and no seek drops them.
TEST(MatchShowWatchTest, OutsideAMatchEveryCutInIsAllowed) {
    const Gumo::P2P::ShowFacts facts = Gumo::P2P::MatchShowWatch().Read();
    EXPECT_TRUE(facts.cutInsAllowed);
    EXPECT_FALSE(facts.replaySeeking);
    EXPECT_EQ(facts.framesToJump, 0u);
}

}  // namespace
}  // namespace cutin_test
