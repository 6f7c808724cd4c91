#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tools/match_runner/match_session.h"

namespace MatchRunner {
namespace {

// Matches played by computer brains: they draw from the match's generator, read the
// current objects and make brains through the registered makers, all of which a second
// match in the process must not disturb.
MatchConfig BrainMatch(int32_t kind, bool klotanSecond, uint32_t seed) {
    MatchConfig config;
    config.gameKind = kind;
    config.seed = seed;
    config.maxFrames = 1800;
    config.seats.resize(2);
    config.seats[0].computerLevel = 9;
    config.seats[1].computerLevel = 4;
    config.seats[1].klotan = klotanSecond;
    return config;
}

struct Outcome {
    bool ran = false;
    std::string error;
    MatchResult result;
    std::vector<uint8_t> image;
    MatchResult replayed;
};

void RecordAndReplay(const MatchConfig& config, Outcome* out) {
    out->ran = RunRecorded(config, &out->result, &out->image, &out->error);
    if (!out->ran) return;
    PlaybackConfig playback;
    playback.maxFrames = config.maxFrames;
    out->ran = RunPlayback(out->image, playback, &out->replayed, &out->error);
}

TEST(ParallelMatchTest, TwoMatchesOnTwoThreadsEachGiveWhatTheyGiveAlone) {
    const MatchConfig configs[2] = {BrainMatch(11, false, 5), BrainMatch(1, true, 9)};
    Outcome alone[2];
    for (int i = 0; i < 2; ++i) {
        RecordAndReplay(configs[i], &alone[i]);
        ASSERT_TRUE(alone[i].ran) << alone[i].error;
        EXPECT_TRUE(alone[i].replayed.SameOutcome(alone[i].result));
    }
    // Different seeds, different matches: a shared generator or current object would show.
    ASSERT_NE(alone[0].image, alone[1].image);

    // Twice, so that each thread's second match starts from whatever its first left behind.
    for (int round = 0; round < 2; ++round) {
        Outcome together[2];
        std::thread first(RecordAndReplay, std::cref(configs[0]), &together[0]);
        std::thread second(RecordAndReplay, std::cref(configs[1]), &together[1]);
        first.join();
        second.join();
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE("match " + std::to_string(i) + ", round " + std::to_string(round));
            ASSERT_TRUE(together[i].ran) << together[i].error;
            EXPECT_EQ(together[i].image, alone[i].image);
            EXPECT_TRUE(together[i].result.SameOutcome(alone[i].result))
                << FormatResult(together[i].result) << FormatResult(alone[i].result);
            EXPECT_TRUE(together[i].replayed.SameOutcome(alone[i].replayed))
                << FormatResult(together[i].replayed) << FormatResult(alone[i].replayed);
        }
    }
}

}  // namespace
}  // namespace MatchRunner
