#include "src/overlay/adventure/adventure_com_adjust.h"

#include <gtest/gtest.h>

#include <limits>

namespace app::adventure {
namespace {

// Every table entry distinct, so the test sees which one was taken.
app::rfl::AdventureComAdjustParam MakeAdjustParam() {
    app::rfl::AdventureComAdjustParam p;
    p.adjustValueLimit = 100.0f;
    p.addAdjustValueRatioMax = 300.0f;  // m = 3
    p.speedCoefficientGumo = 2.0f;
    p.speedCoefficientKlotan = 1.0f;
    for (int i = 0; i < 16; ++i) p.addAdjustLevelTable[i] = static_cast<int8_t>(15 - i);  // [15 - i] = i
    for (int j = 0; j < 11; ++j) p.subAdjustLevelTable[j] = static_cast<int8_t>(j - 10);  // [10 - j] = -j
    for (auto& c : p.clampGumo) c = {0, 20, 0, 60};
    for (auto& c : p.clampKlotan) c = {0, 20, 0, 60};
    return p;
}

AdventureStage MakeAdjustStage() {
    AdventureStage s{};
    s.baseComGumoThink = 5;
    s.baseComGumoSpeed = 30;
    s.baseComKlotThink = 3;
    s.baseComKlotSpeed = 10;
    s.comGumoThink = 99;  // left over from an earlier adjustment
    return s;
}

struct AdjustCase {
    const char* what;
    bool optionOn;
    float adjustValue;
    uint16_t plays, continues, assists;
    uint8_t gumoThink, gumoSpeed;
};

TEST(AdventureComAdjustTest, LevelsFollowTheValueAndTheStagesOwnPlay) {
    const app::rfl::AdventureComAdjustParam param = MakeAdjustParam();
    const AdjustCase cases[] = {
        {"option off keeps the base levels", false, 300.0f, 0, 0, 0, 5, 30},
        {"value 0, never played: both tables' zero steps", true, 0.0f, 0, 0, 0, 5, 30},
        {"value at its bound: fifteen steps", true, 300.0f, 0, 0, 0, 20, 60},
        {"value of 1/15 of the bound: one step", true, 20.0f, 0, 0, 0, 6, 32},
        {"five steps up, five down", true, 100.0f, 10, 2, 1, 5, 30},
        {"many continues pull down", true, 0.0f, 4, 40, 0, 0, 10},
        {"a negative value reads as 0", true, -50.0f, 0, 0, 0, 5, 30},
    };
    for (const AdjustCase& c : cases) {
        AdventureStage stage = MakeAdjustStage();
        AdventureStageProgress entry{};
        SetStageCounts(entry, c.plays, c.continues, c.assists);
        AdjustComLevels(stage, entry, &param, {c.optionOn, c.adjustValue, 12});
        EXPECT_EQ(stage.comGumoThink, c.gumoThink) << c.what;
        EXPECT_EQ(stage.comGumoSpeed, c.gumoSpeed) << c.what;
    }
}

TEST(AdventureComAdjustTest, SpeedBeyondTheLimitsMovesThinkByOne) {
    app::rfl::AdventureComAdjustParam param = MakeAdjustParam();
    param.clampGumo[1] = {0, 20, 0, 31};  // stage code 12 reads row 1
    param.clampKlotan[1] = {0, 20, 12, 40};
    AdventureStage stage = MakeAdjustStage();
    AdventureStageProgress entry{};
    AdjustComLevels(stage, entry, &param, {true, 20.0f, 12});  // one step up
    EXPECT_EQ(stage.comGumoSpeed, 31);
    EXPECT_EQ(stage.comGumoThink, 5 + 1 + 1);
    EXPECT_EQ(stage.comKlotSpeed, 12);  // 10 + 1 lies below 12
    EXPECT_EQ(stage.comKlotThink, 3 + 1 - 1);
}

TEST(AdventureComAdjustTest, FourthStarStagesAndMissingParametersKeepTheBase) {
    const app::rfl::AdventureComAdjustParam param = MakeAdjustParam();
    AdventureStage stage = MakeAdjustStage();
    AdventureStageProgress entry{};
    entry.flags = kProgressFourthStarAvailable;
    AdjustComLevels(stage, entry, &param, {true, 300.0f, 0});
    EXPECT_EQ(stage.comGumoThink, 5);
    entry.flags = 0;
    stage.comGumoThink = 99;
    AdjustComLevels(stage, entry, nullptr, {true, 300.0f, 0});
    EXPECT_EQ(stage.comGumoThink, 5);
    app::rfl::AdventureComAdjustParam zero = param;
    zero.adjustValueLimit = 0.0f;  // 0 / 0 is no number: read as 0
    AdjustComLevels(stage, entry, &zero, {true, 0.0f, 0});
    EXPECT_EQ(stage.comGumoThink, 5);
}

struct UpdateCase {
    uint8_t latest, rank;
    float before, after;
};

TEST(AdventureComAdjustTest, TheValueFollowsTheChangeOfRank) {
    app::rfl::AdventureComAdjustParam param = MakeAdjustParam();
    param.addAdjusValueRatio = 3.0f;
    param.addAdjusValueRankMax = 0.5f;
    param.subAdjustValueRankMin = 0.25f;
    const UpdateCase cases[] = {
        {0, 2, 10.0f, 16.0f}, {3, 1, 10.0f, 4.0f}, {3, 3, 10.0f, 10.5f},
        {0, 0, 10.0f, 9.75f}, {2, 2, 10.0f, 10.0f}, {0, 0, 0.1f, 0.0f}, {0, 3, 299.0f, 300.0f},
    };
    for (const UpdateCase& c : cases) {
        AdventureStageProgress entry{};
        entry.flags = static_cast<uint16_t>(c.latest << 3);
        float value = c.before;
        UpdateComAdjustValue(entry, param, true, c.rank, value);
        EXPECT_FLOAT_EQ(value, c.after) << int(c.latest) << "->" << int(c.rank);
        EXPECT_EQ((entry.flags >> 3) & 3, c.rank);
    }
    AdventureStageProgress entry{};
    float value = 10.0f;
    UpdateComAdjustValue(entry, param, false, 3, value);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(entry.flags, 0);
}

// The best record sits little-endian at bytes 4 to 7, beside the counters, touching neither them
// nor the flags.
TEST(AdventureComAdjustTest, TheBestRecordKeepsItsOwnBytes) {
    AdventureStageProgress entry{};
    entry.flags = 0x8006;
    SetStageCounts(entry, 0x0102, 0x0304, 0x0506);
    SetStageBest(entry, 0xA1B2C3D4u);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&entry);
    EXPECT_EQ(bytes[4], 0xD4);
    EXPECT_EQ(bytes[5], 0xC3);
    EXPECT_EQ(bytes[6], 0xB2);
    EXPECT_EQ(bytes[7], 0xA1);
    EXPECT_EQ(GetStageBest(entry), 0xA1B2C3D4u);
    EXPECT_EQ(entry.flags, 0x8006);
    EXPECT_EQ(GetPlayCount(entry), 0x0102);
    EXPECT_EQ(GetContinueCount(entry), 0x0304);
    EXPECT_EQ(GetAssistCount(entry), 0x0506);
}

// The developer display's levels agree with what the stage start would set, chapter by
// chapter: each chapter reads the limits' row of its stage codes, and a chapter outside 1 to
// 10 reads the nearest; it starts from the stage's current levels, not its base ones.
TEST(AdventureComAdjustTest, ThePreviewReadsTheLimitsOfTheStagesOwnChapter) {
    app::rfl::AdventureComAdjustParam param = MakeAdjustParam();
    for (int16_t row = 0; row < 10; ++row) {
        param.clampGumo[row] = {0, 20, 0, static_cast<int16_t>(31 + row)};
        param.clampKlotan[row] = {0, static_cast<int16_t>(4 + row), 0, 60};
    }
    AdventureStageProgress entry{};
    SetStageCounts(entry, 3, 1, 0);
    struct Case {
        int32_t chapter;
        uint16_t stageCode;  // of the chapter's fourth stage, as the stage start reads it
    };
    for (const Case& c : {Case{1, 3}, Case{2, 13}, Case{9, 83}, Case{10, 93}, Case{0, 3}, Case{12, 93}}) {
        SCOPED_TRACE(c.chapter);
        AdventureStage started = MakeAdjustStage();
        AdjustComLevels(started, entry, &param, {true, 300.0f, c.stageCode});
        AdventureStage shown = MakeAdjustStage();
        shown.comGumoThink = shown.baseComGumoThink;
        shown.comGumoSpeed = shown.baseComGumoSpeed;
        shown.comKlotThink = shown.baseComKlotThink;
        shown.comKlotSpeed = shown.baseComKlotSpeed;
        const ComLevels preview = PreviewComLevels(shown, entry, param, 300.0f, c.chapter);
        EXPECT_EQ(preview, (ComLevels{started.comGumoThink, started.comGumoSpeed, started.comKlotThink,
                                      started.comKlotSpeed}));
    }
    AdventureStage moved = MakeAdjustStage();
    moved.comGumoThink = 1;
    moved.comGumoSpeed = 0;
    EXPECT_EQ(PreviewComLevels(moved, AdventureStageProgress{}, param, 0.0f, 1).gumoSpeed, 0)
        << "from the current speed, no step taken";
}

}  // namespace
}  // namespace app::adventure
