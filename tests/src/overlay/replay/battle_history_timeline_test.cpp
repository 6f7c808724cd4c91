#include "src/overlay/replay/battle_history_timeline.h"

#include <gtest/gtest.h>

#include <vector>

namespace Gumo::P2P {
namespace battle_history_timeline_test {

using T = BattleHistoryTimeline;

BattleHistoryEvent Event(uint8_t kind, int32_t frame, uint8_t player = 0, int32_t a = 0, int32_t b = 0) {
    BattleHistoryEvent event;
    event.kind = kind;
    event.frame = frame;
    event.startFrame = frame;
    event.player = player;
    event.a = a;
    event.b = b;
    return event;
}

// The kinds of one player's entries in sorted order, without the start entry.
std::vector<uint8_t> KindsOf(const T& timeline, uint8_t player) {
    std::vector<uint8_t> kinds;
    for (const BattleHistoryEntry& entry : timeline.GetEntries()) {
        if (entry.event.player == player && entry.event.kind != T::kStart) kinds.push_back(entry.event.kind);
    }
    return kinds;
}

const BattleHistoryEntry* FindKind(const T& timeline, uint8_t kind) {
    for (const BattleHistoryEntry& entry : timeline.GetEntries()) {
        if (entry.event.kind == kind) return &entry;
    }
    return nullptr;
}

TEST(BattleHistoryTimeline, ACounterAfterAChainShowsTheOffsetItMergedJoinedByALine) {
    const std::vector<BattleHistoryEvent> events = {
        Event(T::kChain, 100, 0, 0, 1), Event(T::kCounter, 160, 0, 6, 2), Event(T::kCounter, 200, 0, 4, 3),
        Event(T::kChainEnd, 260, 0, 5, 4)};
    T timeline;
    timeline.Build(2, events, false);
    EXPECT_EQ(KindsOf(timeline, 0), (std::vector<uint8_t>{T::kChain, T::kOffset, T::kCounter}))
        << "the second counter in a row is dropped";
    const BattleHistoryEntry* chain = FindKind(timeline, T::kChain);
    const BattleHistoryEntry* offset = FindKind(timeline, T::kOffset);
    const BattleHistoryEntry* counter = FindKind(timeline, T::kCounter);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(offset, nullptr);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(chain->event.a, 6 + 4 + 5) << "the chain takes its counters' and its end's garbage";
    EXPECT_EQ(chain->event.b, 4) << "and its longest count";
    EXPECT_EQ(offset->event.frame, 100) << "the merged offset stands at the group's start";
    EXPECT_EQ(offset->event.a, 6);
    EXPECT_TRUE(offset->lineToNext);
    EXPECT_EQ(counter->event.a, 6);
}

TEST(BattleHistoryTimeline, AChainFollowedOnlyByChainsShowsNoGarbage) {
    const std::vector<BattleHistoryEvent> events = {Event(T::kChain, 100, 0, 9, 1), Event(T::kChain, 300, 0, 9, 2)};
    T timeline;
    timeline.Build(1, events, false);
    const BattleHistoryEntry* chain = FindKind(timeline, T::kChain);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->event.a, 0);
}

TEST(BattleHistoryTimeline, EventsOfPlayersOutsideTheMatchAreLeftOut) {
    const std::vector<BattleHistoryEvent> events = {Event(T::kAllClear, 50, 1), Event(T::kAllClear, 60, 2),
                                                    Event(T::kAllClear, 70, 200)};
    T timeline;
    timeline.Build(2, events, false);
    EXPECT_EQ(timeline.GetEntries().size(), 3u) << "two start entries and player 1's event";
    T empty;
    empty.Build(9, {}, false);
    EXPECT_EQ(empty.GetEntries().size(), T::kMaxPlayers) << "start entries of at most four players";
}

// A column after one holding the same player's entry stands a full step on, else half.
TEST(BattleHistoryTimeline, ColumnsStandByMomentAndPlayer) {
    const std::vector<BattleHistoryEvent> events = {Event(T::kAllClear, 50, 0), Event(T::kAllClear, 50, 1),
                                                    Event(T::kAllClear, 90, 1), Event(T::kAllClear, 120, 0)};
    T timeline;
    timeline.Build(2, events, false);
    std::vector<int32_t> xs;
    for (const BattleHistoryColumn& column : timeline.GetColumns()) xs.push_back(column.x);
    EXPECT_EQ(xs, (std::vector<int32_t>{350, 700, 1050, 1225}));
}

TEST(BattleHistoryTimeline, OpeningPicksTheNearestColumnAndTheLaterOnATie) {
    const std::vector<BattleHistoryEvent> events = {Event(T::kAllClear, 100), Event(T::kAllClear, 200)};
    T timeline;
    timeline.Build(1, events, false);
    struct Case {
        int32_t frame;
        int32_t column;
    };
    for (const Case& c : {Case{0, 0}, Case{40, 0}, Case{60, 1}, Case{50, 1}, Case{150, 2}, Case{149, 1}, Case{999, 2}}) {
        EXPECT_EQ(timeline.NearestColumn(c.frame), c.column) << c.frame;
    }
    EXPECT_EQ(T().NearestColumn(10), -1);
}

// A scroll moves a tenth of its distance a frame and ends, however short it is.
TEST(BattleHistoryTimeline, EveryScrollEnds) {
    for (int32_t distance : {0, 1, 5, 9, -3, -9, 10, 350, -700, 12345}) {
        int32_t remaining = distance;
        const int32_t step = T::ScrollStep(distance);
        int frames = 0;
        while (remaining != 0 && frames < 100) {
            remaining = T::ScrollRest(remaining, step);
            ++frames;
        }
        EXPECT_EQ(remaining, 0) << distance;
        EXPECT_LE(frames, std::max(T::kScrollFrames, std::abs(distance) < T::kScrollFrames ? std::abs(distance) : 0) + 1)
            << distance;
    }
}

}  // namespace battle_history_timeline_test
}  // namespace Gumo::P2P
