#include "src/game/state/save_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "src/game/state/game_state_links.h"

namespace {

struct KindCase {
    int32_t kind;
    int32_t stage;
    int32_t bgm;
};
class GameKindDefaultsTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(GameKindDefaultsTest, MapsKindToStageAndMusic) {
    EXPECT_EQ(GameKindToDefaultStage(GetParam().kind), GetParam().stage);
    EXPECT_EQ(GameKindToDefaultBgm(GetParam().kind), GetParam().bgm);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GameKindDefaultsTest,
    ::testing::Values(KindCase{0, 9, 13}, KindCase{1, 4, 6}, KindCase{2, 30, 7}, KindCase{3, 6, 9},
                      KindCase{4, 7, 11}, KindCase{5, 27, 15}, KindCase{6, 4, 6}, KindCase{7, 8, 12},
                      KindCase{8, 8, 12}, KindCase{9, 8, 12}, KindCase{10, 9, 13}, KindCase{11, 9, 13},
                      KindCase{12, 12, 8}, KindCase{13, 12, 14}, KindCase{14, 12, 14},
                      KindCase{15, 4, 6}, KindCase{-1, 4, 6}));

uint32_t Word(const uint8_t* bytes) {
    uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

int32_t g_saveLanguage = 1;
int32_t SaveLanguage() { return g_saveLanguage; }

class NewSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStateLinks links;
        links.dataLanguage = &SaveLanguage;
        SetGameStateLinks(links);
        block = std::make_unique<SaveMainBlock>();
        std::memset(block.get(), 0xCC, sizeof(*block));
    }
    void TearDown() override { SetGameStateLinks(GameStateLinks{}); }
    std::unique_ptr<SaveMainBlock> block;
};

TEST_F(NewSaveTest, OptionBlockHoldsTheNewSaveBits) {
    g_saveLanguage = 1;
    InitNewSaveData(block.get());
    const uint8_t* options = block->options;
    EXPECT_EQ(options[0], 0);
    EXPECT_EQ(options[1], 0x1E);
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(options[i], 0) << i;
    EXPECT_EQ(options[7], 0x40);
    EXPECT_EQ(Word(options + 8), 1u << 19);
}

TEST_F(NewSaveTest, JapaneseRegionLanguagesLeaveOptionBitNineteenClear) {
    for (int32_t language : {0, 2, 3, 8}) {
        g_saveLanguage = language;
        InitNewSaveData(block.get());
        EXPECT_EQ(Word(block->options + 8), 0u) << language;
    }
}

TEST_F(NewSaveTest, SelectionRecordsHoldTheirKindsDefaults) {
    InitNewSaveData(block.get());
    // The stage and music each selection slot starts with in a new save.
    const uint16_t stages[14] = {4, 30, 8, 7, 6, 27, 9, 9, 9, 12, 12, 12, 4, 4};
    const uint32_t music[14] = {6, 7, 12, 11, 9, 15, 13, 13, 13, 8, 14, 14, 6, 6};
    for (int i = 0; i < 14; ++i) {
        const GameKindSelection& s = block->selections[i];
        EXPECT_EQ(s.defaultStage, stages[i]) << i;
        EXPECT_EQ(s.defaultBgm, music[i]) << i;
        EXPECT_EQ(s.chosenStage, 0xFFFF);
        EXPECT_EQ(s.chosenGumoSkin, 0xFFFF);
        EXPECT_EQ(s.chosenKlotanSkin, 0xFFFF);
        EXPECT_EQ(s.chosenBgm, -1);
        EXPECT_EQ(s.byte20, 1);
        EXPECT_EQ(s.matchSoundOn, 1);
        EXPECT_EQ(s.stageChoice, 0);
    }
    EXPECT_EQ(GameKindSelectionIndex(9), 2u);
}

TEST_F(NewSaveTest, TeamsCardsAndMarkerAreBuilt) {
    InitNewSaveData(block.get());
    for (uint32_t t = 0; t < SaveMainBlock::kSavedTeamCount; ++t) {
        const SavedSkillBattleTeam& team = block->savedTeams[t];
        const bool odd = t % 2 == 1;
        EXPECT_EQ(team.members[0].characterId, odd ? 17 : 6);
        EXPECT_EQ(team.members[1].characterId, odd ? 16 : 3);
        EXPECT_EQ(team.members[2].characterId, odd ? 14 : 0);
        for (uint16_t id : team.cardIds) EXPECT_EQ(id, 0xFFFF);
        EXPECT_EQ(team.byte56, odd ? 1 : 0);
        for (uint8_t byte : team.rest) EXPECT_EQ(byte, 0);
    }
    for (const ItemCardData& card : block->itemCards) {
        EXPECT_EQ(card.cardId, ItemCardData::kNoCard);
        EXPECT_EQ(card.isValid, 0);
    }
    EXPECT_EQ(block->initialised, 1);
    for (uint8_t byte : block->reserved21929) EXPECT_EQ(byte, 0);
    for (uint8_t byte : block->lessonRecord) EXPECT_EQ(byte, 0);
    for (uint8_t byte : block->lessonFlags) EXPECT_EQ(byte, 0);
    EXPECT_EQ(block->characterProgress[41].level, 0);
    EXPECT_EQ(block->stages[149].flags, 0);
}

TEST(SaveBlockTest, SecondBlockHoldsTheDefaultLeagues) {
    auto block = std::make_unique<SaveNetworkBlock>();
    std::memset(block.get(), 0xCC, sizeof(*block));
    InitSaveSecondBlock(block.get());
    const auto* bytes = reinterpret_cast<const uint8_t*>(block.get());
    for (uint32_t kind = 0; kind < 4; ++kind) {
        const uint8_t* record = bytes + 90 + 18 * kind;
        EXPECT_EQ(record[0] | record[1] << 8, 1000);
        EXPECT_EQ(record[2], 20 + 64 * kind);
        EXPECT_EQ(record[6] | record[7] << 8, 1);
        EXPECT_EQ(bytes[184 + 8 * kind] | bytes[185 + 8 * kind] << 8, 1000);
    }
    for (int i = 244; i <= 246; ++i) EXPECT_EQ(bytes[i], 0xFF);
    for (int i = 247; i <= 251; ++i) EXPECT_EQ(bytes[i], 0);
    for (int i = 5064; i <= 5078; ++i) EXPECT_EQ(bytes[i], 0xFF);
    EXPECT_EQ(bytes[5079], 0);
    EXPECT_EQ(bytes[8], 0);
    EXPECT_EQ(bytes[6639], 0);
}

TEST(SaveBlockTest, ThirdBlockHasItsMiddleBytesSet) {
    SaveSystemBlock block;
    std::memset(&block, 0xCC, sizeof(block));
    InitSaveThirdBlock(&block);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(block.bytes[i], i >= 8 && i < 16 ? 0xFF : 0) << i;
}

TEST(SaveBlockTest, ClearingTheLessonRecordTouchesOnlyItsBytes) {
    uint8_t bytes[202];
    std::memset(bytes, 0xCC, sizeof(bytes));
    ClearLessonRecord(bytes + 1);
    EXPECT_EQ(bytes[0], 0xCC);
    for (int i = 1; i <= 200; ++i) EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[201], 0xCC);
    ClearLessonRecord(nullptr);  // nothing to clear
}

TEST(SaveBlockTest, InitialisingASelectionForgetsWhatWasChosen) {
    GameKindSelection selection;
    std::memset(&selection, 0x5A, sizeof(selection));
    InitGameKindSelection(&selection, 2);
    EXPECT_EQ(selection.defaultStage, 30);
    EXPECT_EQ(selection.defaultBgm, 7u);
    EXPECT_EQ(selection.chosenStage, 0xFFFF);
    EXPECT_EQ(selection.chosenBgm, -1);
    EXPECT_EQ(selection.stageChoice, 0);
    InitGameKindSelection(nullptr, 2);  // nothing to initialise
}

}  // namespace
