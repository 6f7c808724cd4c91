#include "src/ui/cutin/cut_in_voice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/rules/game_kind.h"
#include "src/ui/cutin/cut_in_rules.h"

namespace Gumo::CutIn {
namespace {

// Records what the rules asked for, in order.
class RecordedOutput final : public VoiceOutput {
public:
    void ShowCutIn(uint32_t player, uint32_t entry) override {
        events.push_back("cut-in " + std::to_string(player) + " " + CutInRules::GetEntry(entry)->scene);
    }
    void QueueVoice(uint32_t player, uint8_t countWord, uint8_t level, uint16_t delay) override {
        events.push_back("queue " + std::to_string(player) + " count " + std::to_string(countWord >> 1) + " level " +
                         std::to_string(level) + " delay " + std::to_string(delay));
    }
    void PlayVoice(uint32_t player, uint32_t voice) override {
        events.push_back("play " + std::to_string(player) + " " + std::to_string(voice));
    }
    std::vector<std::string> events;
};

class VoiceRulesTest : public ::testing::Test {
protected:
    RecordedOutput output;
    VoiceRules rules{output};
};

TEST_F(VoiceRulesTest, ARunOfLevelFourVoicesLengthensTheNextBigOne) {
    for (int i = 0; i < 3; ++i) rules.RequestChainVoiceByLevel(0, 4);
    EXPECT_EQ(rules.GetRunCounter(0), 3u);
    output.events.clear();
    rules.RequestChainVoiceByLevel(0, 7);
    EXPECT_EQ(output.events, (std::vector<std::string>{"cut-in 0 kime2", "queue 0 count 4 level 7 delay 8"}));
    EXPECT_EQ(rules.GetRunCounter(0), 0u);
    output.events.clear();
    rules.RequestChainVoiceByLevel(0, 2);
    EXPECT_EQ(output.events, (std::vector<std::string>{"queue 0 count 1 level 2 delay 10"}));
}

TEST_F(VoiceRulesTest, AnAttackVoiceClearsTheRunAndPlaysAtOnce) {
    rules.RequestChainVoiceByLevel(1, 4);
    output.events.clear();
    rules.RequestAttackVoice(1, 7, VoiceRules::EntryOfLevel(9), 9);
    EXPECT_EQ(output.events, (std::vector<std::string>{"cut-in 1 kime4", "play 1 33"}));
    EXPECT_EQ(rules.GetRunCounter(1), 0u);
}

// A pattern-table chain: the table gives each step's level in nibbles, the last step of a chain
// of two or more gets the finishing level, and chains longer than 20 are read as 20.
TEST_F(VoiceRulesTest, PatternChainsTakeTheirNibblesAndAFinishingLevel) {
    uint8_t table[VoiceRules::kPatternRows * VoiceRules::kPatternRowBytes] = {};
    for (uint32_t row = 0; row < VoiceRules::kPatternRows; ++row) {
        for (uint32_t b = 0; b < VoiceRules::kPatternRowBytes; ++b) {
            // step 2b + 1 gets level (2b) % 5 + 1, step 2b + 2 level (2b + 1) % 5 + 1
            table[row * 10 + b] = static_cast<uint8_t>(((2 * b) % 5 + 1) | (((2 * b + 1) % 5 + 1) << 4));
        }
    }
    EXPECT_EQ(VoiceRules::PatternLevel(table, 1, 1), 1) << "a chain of one never finishes";
    EXPECT_EQ(VoiceRules::PatternLevel(table, 2, 2), 6) << "kime1 on the second step of two";
    EXPECT_EQ(VoiceRules::PatternLevel(table, 1, 25), 1);
    EXPECT_EQ(VoiceRules::PatternLevel(table, 21, 25), VoiceRules::PatternLevel(table, 2, 20));
    EXPECT_EQ(VoiceRules::PatternLevel(table, 24, 25), VoiceRules::PatternLevel(table, 5, 20));
    EXPECT_EQ(VoiceRules::PatternLevel(table, 25, 25), 10);
    EXPECT_EQ(VoiceRules::FinishingLevel(3), 6);
    EXPECT_EQ(VoiceRules::FinishingLevel(4), 7);
    EXPECT_EQ(VoiceRules::FinishingLevel(12), 9);
    EXPECT_EQ(VoiceRules::FinishingLevel(13), 10);
    rules.SetRuleKind(VoiceRules::kKindPattern);
    rules.RequestBlobChainStepVoice(2, 0, 2, 2, 0, table);
    EXPECT_EQ(output.events, (std::vector<std::string>{"cut-in 2 kime1", "queue 2 count 1 level 6 delay 8"}));
}

TEST_F(VoiceRulesTest, BlobKindsReadTheirOwnTables) {
    rules.SetRuleKind(VoiceRules::kKindNormal);
    rules.RequestBlobChainStepVoice(0, 3, 3, 3, 0, nullptr);
    rules.RequestBlobChainStepVoice(0, VoiceRules::kSpecialCharacter, 2, 3, 0, nullptr);
    rules.RequestBlobChainStepVoice(0, 3, 0, 3, 0, nullptr);  // step 0 reads the last entry
    rules.RequestBlobChainStepVoice(0, VoiceRules::kNoCharacter, 3, 3, 0, nullptr);
    rules.SetRuleKind(VoiceRules::kKindSilent);
    rules.RequestBlobChainStepVoice(0, 3, 3, 3, 0, nullptr);
    EXPECT_EQ(output.events, (std::vector<std::string>{"cut-in 0 kime1", "queue 0 count 1 level 6 delay 8",
                                                       "cut-in 0 kime1", "queue 0 count 1 level 6 delay 8",
                                                       "cut-in 0 kime5", "queue 0 count 1 level 10 delay 8"}));
}

// Where a match calls its chain steps by the character's drop pattern, the normal kind plays the
// step's drop voice at once, the short kind none for the first step and then its counted or
// table voices; neither queues a voice nor shows a cut-in.
TEST_F(VoiceRulesTest, ADropPatternPlaysItsVoicesAtOnce) {
    const uint8_t drops[VoiceRules::kDropPatternBytes] = {20, 21, 22, 23, 24, 25, 26};
    rules.SetRuleKind(VoiceRules::kKindNormal);
    rules.RequestBlobChainStepVoice(0, 3, 1, 3, 0, nullptr, drops);
    rules.RequestBlobChainStepVoice(0, 3, 9, 9, 0, nullptr, drops);
    rules.SetRuleKind(VoiceRules::kKindShort);
    rules.RequestBlobChainStepVoice(1, 3, 1, 3, 0, nullptr, drops);
    rules.RequestBlobChainStepVoice(1, 3, 3, 3, 0, nullptr, drops);
    const uint8_t low[VoiceRules::kDropPatternBytes] = {1, 1, 1, 1, 1, 1, 9};
    rules.RequestBlobChainStepVoice(1, 3, 5, 5, 0, nullptr, low);
    EXPECT_EQ(output.events, (std::vector<std::string>{"play 0 20", "play 0 26", "play 1 28", "play 1 10"}));
}

// A chain that goes on past the total foreseen for it reads its row on: the extra step is not
// given a second finishing level.
TEST_F(VoiceRulesTest, AStepPastTheForeseenTotalReadsItsRowOn) {
    uint8_t table[VoiceRules::kPatternRows * VoiceRules::kPatternRowBytes] = {};
    table[2 * VoiceRules::kPatternRowBytes + 1] = 0x53;  // row of three: steps 3 and 4
    EXPECT_EQ(VoiceRules::PatternLevel(table, 3, 3), 6);
    EXPECT_EQ(VoiceRules::PatternLevel(table, 4, 3), 5);
    EXPECT_EQ(VoiceRules::PatternLevel(table, 21, 3), 0);
}

struct KlotanCase {
    uint32_t secondCount;
    int32_t clearCount;
    uint32_t clearKind;
    const char* cutIn;  // null: none
    uint32_t voice;
};

class KlotanClearVoiceTest : public ::testing::TestWithParam<KlotanCase> {};

// The cut-in follows the table's level; a spin (kind 4) or a bigger clear replaces the voice.
TEST_P(KlotanClearVoiceTest, QueuesTheVoiceAndShowsTheTablesCutIn) {
    const KlotanCase& c = GetParam();
    RecordedOutput output;
    VoiceRules rules(output);
    rules.RequestKlotanClearVoice(0, c.secondCount, c.clearCount, c.clearKind, 0);
    std::vector<std::string> expected;
    if (c.cutIn != nullptr) expected.push_back(std::string("cut-in 0 ") + c.cutIn);
    expected.push_back("queue 0 count 1 level " + std::to_string(c.voice) + " delay " + (c.voice >= 6 ? "8" : "10"));
    EXPECT_EQ(output.events, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, KlotanClearVoiceTest,
                         ::testing::Values(KlotanCase{0, 1, 4, "kime1", 11}, KlotanCase{0, 1, 5, "kime1", 39},
                                           KlotanCase{0, 3, 5, "kime3", 39}, KlotanCase{2, 0, 0, nullptr, 2},
                                           KlotanCase{9, 0, 0, nullptr, 3}, KlotanCase{0, 10, 0, "kime5", 10}));

TEST_F(VoiceRulesTest, PartyAttacksAndMixedErasesPlayAtOnce) {
    rules.RequestKlotanClearVoice(0, 0, 2, 0, 2);
    rules.RequestMixedChainVoice(1, 5, 0, 1, 0);
    rules.RequestMixedChainVoice(1, 2, 0, 0, 1);
    EXPECT_EQ(output.events, (std::vector<std::string>{"cut-in 0 kime2", "play 0 32", "cut-in 1 kime1", "play 1 38",
                                                       "play 1 40"}));
}

TEST_F(VoiceRulesTest, TheRushClearLevelsByCount) {
    rules.RequestKlotanChainVoice(0, 9, -1);
    rules.RequestKlotanChainVoice(0, 0, 3);
    rules.RequestKlotanChainVoice(0, 0, 11);
    EXPECT_EQ(output.events, (std::vector<std::string>{"queue 0 count 1 level 4 delay 10", "cut-in 0 kime2",
                                                       "queue 0 count 2 level 7 delay 8", "cut-in 0 kime5",
                                                       "queue 0 count 1 level 10 delay 8"}));
}

TEST(CutInRulesTest, AChainCutInWaitsForARunningOffsetCutInButAWinPictureDoesNot) {
    CutInRules::ShowQuery q;
    q.entry = 3;
    EXPECT_TRUE(CutInRules::ShouldShow(q));
    q.offsetRunning = true;
    EXPECT_FALSE(CutInRules::ShouldShow(q));
    q.entry = 1;
    EXPECT_TRUE(CutInRules::ShouldShow(q));
    q = {};
    q.entry = 5;
    q.cutInsAllowed = false;
    EXPECT_FALSE(CutInRules::ShouldShow(q));
    q.entry = 0;
    EXPECT_TRUE(CutInRules::ShouldShow(q));
    q = {};
    q.entry = 4;
    q.replayFinishedFlag = true;
    q.framesToJump = 1801;
    EXPECT_FALSE(CutInRules::ShouldShow(q));
    q.framesToJump = 1800;
    EXPECT_TRUE(CutInRules::ShouldShow(q));
    EXPECT_FALSE(CutInRules::ShouldShow({CutInRules::kEntries}));
}

TEST(CutInRulesTest, OffsetCutInsStartOnlyAboveTheThresholds) {
    EXPECT_TRUE(CutInRules::CanStartOffset(kKindNormal, false, 12, 18));
    EXPECT_FALSE(CutInRules::CanStartOffset(kKindNormal, false, 11, 40));
    EXPECT_FALSE(CutInRules::CanStartOffset(kKindNormal, false, 40, 17));
    EXPECT_FALSE(CutInRules::CanStartOffset(kKindFever, true, 40, 40));
    EXPECT_TRUE(CutInRules::CanStartOffset(kKindNormal, true, 40, 40));
}

TEST(CutInRulesTest, PlacesAndLayersByKindAndPlayers) {
    EXPECT_STREQ(CutInRules::LayoutKind(kKindMixedActive), "mix");
    EXPECT_STREQ(CutInRules::LayoutKind(kKindSkillBattleBoss), "ability_duel");
    EXPECT_STREQ(CutInRules::LayoutKind(kKindNormal), "classic");
    EXPECT_EQ(CutInRules::LayoutClass(1), 0u);
    EXPECT_EQ(CutInRules::LayoutClass(2), 1u);
    EXPECT_EQ(CutInRules::LayoutClass(4), 2u);
    EXPECT_EQ(CutInRules::LayoutClass(8), 3u);
    EXPECT_EQ(CutInRules::FinishingPriorities(true).main, 19);
    EXPECT_EQ(CutInRules::FinishingPriorities(false).fade, 15);
    EXPECT_STREQ(CutInRules::GetEntry(CutInRules::kKime5)->scene, "kime5");
    EXPECT_EQ(CutInRules::GetEntry(CutInRules::kKime5)->project, 2u);
}

TEST(OffsetBarTest, TheBarFollowsThePendingGarbageAndStaysInItsRange) {
    EXPECT_FLOAT_EQ(OffsetBar::Target(30, 30, false), 0.2f);
    EXPECT_FLOAT_EQ(OffsetBar::Target(30, 30, true), 0.8f);
    EXPECT_FLOAT_EQ(OffsetBar::Target(0, 30, false), 0.8f);
    EXPECT_FLOAT_EQ(OffsetBar::Target(0, 30, true), 0.2f);
    OffsetBar bar;
    for (int i = 0; i < 200; ++i) {
        const float shown = bar.Step(i < 100 ? 1.0f : 0.0f, 2.0f);
        ASSERT_GE(shown, 0.0f);
        ASSERT_LE(shown, 1.0f);
    }
    EXPECT_NEAR(bar.GetCurrent(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace Gumo::CutIn
