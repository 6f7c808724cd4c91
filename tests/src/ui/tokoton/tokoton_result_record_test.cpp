#include "src/ui/tokoton/tokoton_result_record.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/game/rules/game_kind.h"

namespace app::ui::tokoton {
namespace {

TokotonResultRecord Record(uint8_t position, uint32_t score, uint32_t level, uint16_t count, uint32_t frames = 0) {
    TokotonResultRecord record;
    record.position = position;
    record.score = score;
    record.level = level;
    record.count = count;
    record.playFrames = frames;
    return record;
}

TEST(TokotonOrderings, RecordsDifferingOnlyInPositionAreTiedInEveryKind) {
    const TokotonResultRecord a = Record(0, 500, 3, 40, 900);
    const TokotonResultRecord b = Record(1, 500, 3, 40, 900);
    for (const int32_t kind : {0, 10, 11, 12, 13, 14}) {
        EXPECT_TRUE(IsResultTieOfKind(kind, a, b)) << kind;
    }
    EXPECT_FALSE(IsResultTieOfKind(Gumo::kKindGumoVersusKlotan, a, b)) << "no tie outside the endless kinds";
}

TEST(TokotonOrderings, BlobKinds) {
    TokotonResultRecord lost = Record(0, 9000, 9, 10);
    lost.over = 1;
    const TokotonResultRecord playing = Record(1, 10, 1, 1);
    EXPECT_TRUE(IsBetterResultGumo(playing, lost)) << "not over first";
    TokotonResultRecord timedOut = Record(0, 10, 1, 1);
    timedOut.timedOut = 1;
    EXPECT_TRUE(IsBetterResultGumo(timedOut, Record(1, 9000, 9, 9)));
    // Both lost: score, then level, and only then the longer survival.
    TokotonResultRecord a = Record(0, 800, 2, 5, 100);
    TokotonResultRecord b = Record(1, 700, 9, 5, 9000);
    a.over = b.over = 1;
    EXPECT_TRUE(IsBetterResultGumo(a, b));
    b.score = 800;
    EXPECT_TRUE(IsBetterResultGumo(b, a)) << "equal scores: the higher level";
    b.level = 2;
    EXPECT_TRUE(IsBetterResultGumo(b, a)) << "equal score and level: the longer survival";
    b.playFrames = 100;
    b.count = 6;
    EXPECT_TRUE(IsBetterResultGumo(b, a)) << "then the erased count";
}

TEST(TokotonOrderings, FortyLines) {
    TokotonResultRecord finished = Record(0, 100, 1, 40, 5000);
    finished.finished = 1;
    const TokotonResultRecord playing = Record(1, 900, 1, 39, 4000);
    EXPECT_TRUE(IsBetterResultLines(finished, playing));
    TokotonResultRecord faster = finished;
    faster.playFrames = 4000;
    EXPECT_TRUE(IsBetterResultLines(faster, finished));
    TokotonResultRecord richer = finished;
    richer.score = 200;
    EXPECT_TRUE(IsBetterResultLines(richer, finished)) << "equal frames: the higher score";
    EXPECT_TRUE(IsBetterResultLines(Record(0, 0, 0, 30), Record(1, 900, 0, 29))) << "still playing: more lines";
}

TEST(TokotonOrderings, UltraPrefersFewerLinesAtTheSameScore) {
    EXPECT_TRUE(IsBetterResultUltra(Record(0, 500, 0, 10), Record(1, 500, 0, 12)));
    EXPECT_TRUE(IsBetterResultUltra(Record(0, 600, 0, 90), Record(1, 500, 0, 12)));
}

TEST(TokotonRanks, TwoTiedPlayersShareTheFirstRank) {
    std::vector<TokotonResultRecord> records = {Record(0, 100, 1, 1), Record(1, 100, 1, 1)};
    RankTokotonRecords(Gumo::kKindNormal, &records, 1);
    EXPECT_EQ(records[0].rank, 0);
    EXPECT_EQ(records[1].rank, 0);
    records[1].over = 1;
    RankTokotonRecords(Gumo::kKindNormal, &records, 1);
    EXPECT_EQ(records[0].position, 0);
    EXPECT_EQ(records[0].rank, 0);
    EXPECT_EQ(records[1].rank, 1);
}

TEST(TokotonRanks, FourPlayersRankByCompetition) {
    std::vector<TokotonResultRecord> records = {Record(0, 100, 1, 1), Record(1, 300, 1, 1), Record(2, 200, 1, 1),
                                                Record(3, 200, 1, 1)};
    RankTokotonRecords(Gumo::kKindNormal, &records, 3);
    const uint8_t expectedPositions[] = {1, 2, 3, 0};
    const uint8_t expectedRanks[] = {0, 1, 1, 3};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].position, expectedPositions[i]) << i;
        EXPECT_EQ(records[i].rank, expectedRanks[i]) << i;
    }
}

TEST(TokotonResultBuilder, RefusesWithoutPlayerOrForAVersusKind) {
    TokotonResultRecord preset = Record(3, 42, 7, 9);
    EXPECT_FALSE(BuildTokotonResultRecord(&preset, nullptr, Gumo::kKindNormal));
    EXPECT_FALSE(BuildTokotonResultRecord(nullptr, nullptr, Gumo::kKindNormal));
    EXPECT_EQ(preset.score, 42u) << "left as it was";
    EXPECT_EQ(preset.position, 3);
}

}  // namespace
}  // namespace app::ui::tokoton
