#include "src/ui/layout_text_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "src/game/state/game_state.h"
#include "src/system/input.h"

namespace {

struct KeyCase {
    uint8_t code;
    const char* label;
    const char* animation;
    const char* cast;
    int32_t crop;
};
class KeyImageTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyImageTest, ShowsACropOrTheLabelInAKeyOfItsLength) {
    const KeyCase& c = GetParam();
    const KeyImage image = ChooseKeyImage(c.code, c.label);
    EXPECT_STREQ(image.animation, c.animation);
    EXPECT_STREQ(image.cast, c.cast);
    EXPECT_EQ(image.crop, c.crop);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyImageTest,
    ::testing::Values(KeyCase{0x1C, "Enter", "PRM_keyboard_rec", "sysf_keyboard_m", -1},
                      // Keypad Enter shares Enter's row; a short label still picks the square key.
                      KeyCase{0x9C, "E", "PRM_keyboard_squ", "sysf_keyboard_s", -1},
                      // No key assigned meets the Space row: an empty label shows the square key.
                      KeyCase{0x00, "", "PRM_keyboard_squ", "sysf_keyboard_s", -1},
                      // A key in no row: its label decides.
                      KeyCase{0x10, "Q", "PRM_keyboard_squ", "sysf_keyboard_s", -1},
                      KeyCase{0x0F, "Tab", "PRM_keyboard_rec", "sysf_keyboard_m", -1},
                      KeyCase{0xC8, "Up", "PRM_keyboard_arrow", "keyboard_arrow", 0},
                      KeyCase{0xCD, "", "PRM_keyboard_arrow", "keyboard_arrow", 3},
                      KeyCase{0xF3, "", "PRM_mouse", "mouse", 7},
                      KeyCase{0xFA, "", "PRM_mouse", "mouse", 4},
                      KeyCase{0xF5, "", "PRM_mouse", "mouse", 8}));

TEST(LayoutTextHelpers, KeyConfigTextKeysOutsideTheActionsFallBackToZero) {
    EXPECT_EQ(GetKeyConfigTextKey(1), "mydata_keyconfig_text01");
    EXPECT_EQ(GetKeyConfigTextKey(8), "mydata_keyconfig_text08");
    for (int32_t action : {0, 9, -1, 100}) EXPECT_EQ(GetKeyConfigTextKey(action), "mydata_keyconfig_text00") << action;
}

TEST(LayoutTextHelpers, NumberLabelsStopAtSeven) {
    EXPECT_EQ(PlayerNumberLabelKey(1, true), "com_num00");
    EXPECT_EQ(PlayerNumberLabelKey(7, true), "com_num06");
    EXPECT_EQ(PlayerNumberLabelKey(0, true), "");
    EXPECT_EQ(PlayerNumberLabelKey(8, true), "");
    EXPECT_EQ(PlayerNumberLabelKey(0, false), "player_num00");
    EXPECT_EQ(PlayerNumberLabelKey(7, false), "player_num07");
    EXPECT_EQ(PlayerNumberLabelKey(8, false), "");
}

TEST(LayoutTextHelpers, ComputersAreNumberedByTheirFirstAppearance) {
    GameState::Reset();
    GameState& state = GameState::Get();
    state.matchSettings.playerCount = 4;
    const uint16_t computers[4] = {0, 3, 5, 3};
    for (uint32_t p = 0; p < 4; ++p) state.playerSetups[p].control = static_cast<uint16_t>(computers[p] << 3);
    EXPECT_EQ(ComputerLabelNumber(0), 0) << "a person has no computer number";
    EXPECT_EQ(ComputerLabelNumber(1), 1);
    EXPECT_EQ(ComputerLabelNumber(2), 2);
    EXPECT_EQ(ComputerLabelNumber(3), 1) << "the same computer gets the same label";

    // The first computer in player order is number 1 even when it is the last player.
    for (uint32_t p = 0; p < 3; ++p) state.playerSetups[p].control = 0;
    EXPECT_EQ(ComputerLabelNumber(3), 1);
    EXPECT_EQ(ComputerLabelNumber(4), 0) << "outside the match";
    GameState::Reset();
}

// The name plate of a player in the match, in a replay and in the eight-player set-up.
TEST(LayoutTextHelpers, NamePlatesShowNamesNumbersOrComputers) {
    GameState::Reset();
    GameState& state = GameState::Get();
    state.matchSettings.playContext = 0;
    state.matchSettings.link = 0;
    state.matchSettings.playerCount = 4;
    const char16_t mira[] = u"Mira";
    std::copy(std::begin(mira), std::end(mira), state.playerSetups[0].name);
    state.playerSetups[1].name[0] = 0;
    state.playerSetups[2].control = 5u << 3;
    state.playerSetups[3].control = static_cast<uint16_t>((2u << 3) | (6u << 11));  // recorded as computer 6

    struct Case {
        uint8_t player;
        const char* text;
        bool literal;
    };
    const Case live[] = {{0, "Mira", true}, {1, "player_num01", false}, {2, "com_num00", false},
                         {3, "com_num01", false}};
    for (const Case& c : live) {
        const PlayerNameLabel label = GetPlayerNameLabel(c.player);
        EXPECT_EQ(label.text, c.text) << int(c.player);
        EXPECT_EQ(label.literal, c.literal) << int(c.player);
    }

    // A replay labels computers by their recorded number (or their own) and keeps names.
    state.matchSettings.link = 3;
    std::string key;
    EXPECT_TRUE(GetReplayPlayerLabelKey(3, &key));
    EXPECT_EQ(key, "com_num05");
    EXPECT_TRUE(GetReplayPlayerLabelKey(2, &key));
    EXPECT_EQ(key, "com_num04");
    EXPECT_FALSE(GetReplayPlayerLabelKey(0, &key));
    EXPECT_EQ(GetPlayerNameLabel(0).text, "Mira");

    // The eight-player set-up counts by the slots its settings give the players.
    state.matchSettings.link = 0;
    state.matchSettings.playContext = 4;
    GameState::GameSetting8P& block = state.gameSetting8P;
    block.playerCount = 3;
    for (GameState::PlayerSetup& setup : block.setups) setup = GameState::PlayerSetup{};
    block.playerBytes[0] = 6;
    block.playerBytes[1] = 2;
    block.playerBytes[2] = 7;
    block.setups[2].control = 4u << 3;
    block.setups[7].control = 4u << 3;
    EXPECT_EQ(GetPlayerNameLabel(0).text, "player_num06");
    EXPECT_EQ(GetPlayerNameLabel(1).text, "com_num00");
    EXPECT_EQ(GetPlayerNameLabel(2).text, "com_num00") << "the same computer, the same label";
    state.matchSettings.link = 3;
    EXPECT_TRUE(GetReplayPlayerLabelKey(0, &key));
    EXPECT_EQ(key, "player_num06");
    GameState::Reset();
}

TEST(LayoutTextHelpers, TheOnlyPersonOfAnOfflineMatchGoesByTheSubLabel) {
    struct Case {
        const char* what;
        uint32_t players;
        uint16_t computers[4];
        const char* keys[4];
    };
    const Case cases[] = {
        {"one person among computers", 3, {2, 0, 2, 0}, {"com_num00", "player_num_sub00", "com_num00", ""}},
        {"two people keep their numbers", 3, {0, 0, 4, 0}, {"player_num00", "player_num01", "com_num00", ""}},
        {"a lone person without computers", 1, {0, 0, 0, 0}, {"player_num_sub00", "", "", ""}},
    };
    for (const Case& c : cases) {
        GameState::Reset();
        GameState& state = GameState::Get();
        state.matchSettings.playerCount = c.players;
        for (uint32_t p = 0; p < 4; ++p) state.playerSetups[p].control = static_cast<uint16_t>(c.computers[p] << 3);
        for (uint8_t p = 0; p < c.players; ++p) EXPECT_EQ(PlayerNameKeyWithSub(p), c.keys[p]) << c.what << " " << int(p);
    }

    // The eight-player set-up reads the slots its settings give the players.
    GameState::Reset();
    GameState& state = GameState::Get();
    state.matchSettings.playContext = 4;
    state.gameSetting8P.playerCount = 2;
    state.gameSetting8P.playerBytes[0] = 5;
    state.gameSetting8P.playerBytes[1] = 3;
    state.gameSetting8P.setups[3].control = 1u << 3;
    state.gameSetting8P.setups[5].control = 0;
    EXPECT_EQ(PlayerNameKeyWithSub(0), "player_num_sub00");
    EXPECT_EQ(PlayerNameKeyWithSub(1), "com_num00");
    state.gameSetting8P.setups[3].control = 0;
    EXPECT_EQ(PlayerNameKeyWithSub(0), "player_num05") << "two people: the slot's number";
    GameState::Reset();
}

TEST(LayoutTextHelpers, PlatformTextProjectNames) {
    std::string name = "stale";
    GetPlatformTextProjectName("operationguide_00", &name, kPlainTextPlatform);
    EXPECT_EQ(name, "operationguide_00");
    GetPlatformTextProjectName("operationguide_00", &name, kVariantTextPlatform);
    EXPECT_EQ(name, "operationguide_00") << "no variant text project: the plain name";
    GetPlatformTextProjectName("operationguide_00", &name, 2);
    EXPECT_EQ(name, "") << "another platform has none";
    GetPlatformTextProjectName("operationguide_00", nullptr, kPlainTextPlatform);
}

TEST(LayoutTextHelpers, PadIndexWithoutTheInputLayerIsThePlayer) {
    if (Input::IsInitialized()) GTEST_SKIP() << "another test left the input layer running";
    uint32_t pad = 99;
    int32_t sub = 5;
    EXPECT_TRUE(GetPlayerPadIndex(0, 4, &pad, &sub));
    EXPECT_EQ(pad, 0u);
    EXPECT_EQ(sub, -1);
    EXPECT_TRUE(GetPlayerPadIndex(0, 4, &pad)) << "the sub-index is optional";
    EXPECT_FALSE(GetPlayerPadIndex(2, 4, &pad, &sub)) << "only player 0 has input without the layer";
    EXPECT_FALSE(GetPlayerPadIndex(0, 4, nullptr, &sub));
}

TEST(LayoutTextHelpers, MissingCompositionsAndObjectsAreIgnored) {
    EXPECT_EQ(FindTextCast(nullptr, "cnt_all", "sysf_title"), nullptr);
    EXPECT_EQ(FindSceneTextElement(nullptr, "cnt_all", "sysf_title"), nullptr);
    SetSceneTextKeyWithVariable(nullptr, "cnt_all", "sysf_title", "key", "var", "value");
    SetCompositionPlayerNameText(1, true, nullptr, "cnt_all", "sysf_name");
    SetCompositionTextString(nullptr, "cnt_all", "sysf_title", "text");
    ShowDefaultActionKeyPattern(nullptr, 1, nullptr, "cnt_key");
    SetPlayerNameText(0, nullptr);
    SetCompositionPlayerName(0, nullptr, "cnt_all", "sysf_name");
    SetCompositionPlayerNameTextWithSub(0, nullptr, "cnt_all", "sysf_name");
    SetCompositionLocalPlayerName(kBossSide, nullptr, "cnt_all", "sysf_name");
    SetLocalPlayerNameText(0, nullptr);
}

TEST(LayoutTextHelpers, WithoutTheInputLayerTheFirstSlotIsFree) {
    if (Input::IsInitialized()) GTEST_SKIP() << "another test left the input layer running";
    EXPECT_EQ(FindFirstFreePlayerSlot(), 0);
}

TEST(LayoutTextHelpers, MatrixProductAllowsTheOutputToBeAnInput) {
    float a[4][4] = {{1, 2, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {3, 4, 5, 1}};
    const float b[4][4] = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {1, 1, 1, 1}};
    MultiplyMatrix4x4(a, a, b);
    EXPECT_EQ(a[0][0], 2.0f);
    EXPECT_EQ(a[0][1], 4.0f);
    EXPECT_EQ(a[3][0], 7.0f);
    EXPECT_EQ(a[3][1], 9.0f);
    EXPECT_EQ(a[3][2], 11.0f);
    EXPECT_EQ(a[3][3], 1.0f);
}

}  // namespace
