#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/color_universal_manager.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"
#include "src/ui/characterselect/ui_character_select.h"
#include "src/ui/characterselect/ui_character_select_icon.h"
#include "src/ui/characterselect/ui_character_select_player.h"
#include "tests/src/ui/characterselect/character_select_fixture.h"

namespace app::ui::test {
namespace marks_test {

namespace button = Input::button;
constexpr int32_t kLocalVersus = 0;
constexpr int32_t kEightPlayers = 4;
constexpr int32_t kKindNoStyle = 0;
constexpr int32_t kPartyKind = 4;

using Player = UICharacterSelectPlayer;
using Icon = UICharacterSelectIcon;

struct SpecialtyCase {
    int32_t gameKind;
    Player::Specialty expected;
};

TEST(CharacterSelectMarksTest, TheSpecialtyMarkFollowsTheGameKind) {
    const SpecialtyCase cases[] = {
        {4, Player::kSpecialtyParty}, {9, Player::kSpecialtyMix}, {10, Player::kSpecialtyEndless},
        {0, Player::kSpecialtyOff},   {1, Player::kSpecialtyOff}, {3, Player::kSpecialtyOff},
        {8, Player::kSpecialtyOff},   {11, Player::kSpecialtyOff}, {-1, Player::kSpecialtyOff},
    };
    for (const SpecialtyCase& c : cases) {
        EXPECT_EQ(Player::SpecialtyOfGameKind(c.gameKind), c.expected) << "game kind " << c.gameKind;
    }
}

// The party words follow the character's item leaning (the low three bits of its flags), the
// leanings 1 and 2 reading each other's words.
TEST(CharacterSelectMarksTest, ThePartyWordsFollowTheCharactersLeaning) {
    const struct {
        uint8_t character;
        const char* key;
    } cases[] = {
        {0, "character_party00"},   // flags 0
        {2, "character_party02"},   // flags 1
        {1, "character_party01"},   // flags 2
        {4, "character_party01"},   // flags 10: the higher bits do not count
        {22, "character_party03"},  // flags 3
        {21, "character_party03"},  // flags 11
        {39, "character_party00"},  // flags 8
    };
    for (const auto& c : cases) {
        const char* key = Player::PartyTextKey(c.character);
        ASSERT_NE(key, nullptr) << "character " << int{c.character};
        EXPECT_STREQ(key, c.key) << "character " << int{c.character};
    }
    EXPECT_EQ(Player::PartyTextKey(kCharacterCount), nullptr);
    EXPECT_EQ(Player::PartyTextKey(kNoCharacter), nullptr);
}

// Each cell's card is framed in its character's group colour; a character of no group, and
// group 0, is red.
TEST(CharacterSelectMarksTest, TheGridsCardsTakeTheirGroupsColour) {
    const struct {
        uint8_t character;
        Icon::GroupColour expected;
    } cases[] = {
        {9, Icon::kGroupGreen},   {36, Icon::kGroupGreen}, {2, Icon::kGroupBlue},    {32, Icon::kGroupBlue},
        {1, Icon::kGroupYellow},  {39, Icon::kGroupYellow}, {4, Icon::kGroupPurple}, {37, Icon::kGroupPurple},
        {0, Icon::kGroupRed},     {3, Icon::kGroupRed},    {15, Icon::kGroupRed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Icon::GroupColourOf(c.character), c.expected) << "character " << int{c.character};
    }
}

class CharacterSelectColourFilterTest : public CharacterSelectFixture {
protected:
    void SetUp() override {
        CharacterSelectFixture::SetUp();
        colours_ = ColorUniversalManager::Create();
        colours_->SetSettings(true, 1, 10);
        colours_->Refresh();
    }
    void TearDown() override {
        CharacterSelectFixture::TearDown();
        ColorUniversalManager::Destroy();
    }
    // One frame of the filter's toggle keys: F8 to F11 toggle players 1 to 4.
    void PressFilterKey(uint32_t player) {
        ColorFilterToggleInput input;
        input.keyPressed[player] = true;
        colours_->Update(input);
    }
    [[nodiscard]] bool IconOn(uint32_t player) const {
        const Player* panel = screen_->GetPanel(player);
        return panel != nullptr && panel->IsColorIconOn();
    }

    ColorUniversalManager* colours_ = nullptr;
};

// The screen puts the filter in the menus' context for its players; each panel's icon shows
// whether its own player has the filter on and follows every toggle.
TEST_F(CharacterSelectColourFilterTest, EachPanelsIconFollowsItsPlayersFilter) {
    SetMatch(kLocalVersus, kKindNoStyle, {false, false, true});
    AddScreen();
    EXPECT_TRUE(colours_->IsEnabled());
    EXPECT_TRUE(colours_->AreIconsOn());
    EXPECT_EQ(colours_->GetContextMode(), GetColorFilterModeIndex());
    RunUntilSelecting();
    for (uint32_t p = 0; p < 3; ++p) EXPECT_TRUE(IconOn(p)) << "player " << p << ": every target is on";

    PressFilterKey(1);
    EXPECT_TRUE(IconOn(0));
    EXPECT_FALSE(IconOn(1)) << "the second player turned it off";
    EXPECT_TRUE(IconOn(2));
    PressFilterKey(1);
    EXPECT_TRUE(IconOn(1)) << "and on again";
}

TEST_F(CharacterSelectColourFilterTest, WithTheFilterOffEveryIconIsOff) {
    colours_->SetSettings(false, 1, 10);
    colours_->Refresh();
    SetMatch(kLocalVersus, kKindNoStyle, {false, true});
    AddScreen();
    RunUntilSelecting();
    EXPECT_FALSE(IconOn(0));
    EXPECT_FALSE(IconOn(1));
}

TEST_F(CharacterSelectColourFilterTest, TheEightPlayerScreenShowsNoIcon) {
    SetMatch(kEightPlayers, kKindNoStyle, {false, true});
    GameState::GameSetting8P eight = *GetGameSetting8P();
    eight.playerCount = 2;
    eight.computerCount = 0;
    SetGameSetting8P(&eight);
    AddScreen();
    RunUntilSelecting();
    ASSERT_NE(screen_->GetPanel(0), nullptr);
    EXPECT_FALSE(IconOn(0));
    PressFilterKey(0);
    PressFilterKey(0);
    EXPECT_FALSE(IconOn(0));
}

// Leaving forwards takes the players' toggle away again; the panels that were told of the
// filter are gone from it with the screen (the sanitizer sees any call on a dead panel).
TEST_F(CharacterSelectColourFilterTest, LeavingForwardsTakesTheToggleAwayAndThePanelsGoFromTheFilter) {
    // Both shoulders pressed and let go toggle the first player's filter where the players may.
    const auto shoulderTap = [this] {
        const uint32_t shoulders = ColorUniversalManager::kLeftShoulder | ColorUniversalManager::kRightShoulder;
        bool changed = colours_->TestToggleInput(ColorFilterToggleInput{shoulders, shoulders, {}});
        changed = colours_->TestToggleInput(ColorFilterToggleInput{}) || changed;
        return changed;
    };
    SetMatch(kLocalVersus, kKindNoStyle, {false, true});
    AddScreen();
    RunUntilSelecting();
    EXPECT_TRUE(shoulderTap()) << "the players may toggle on character select";
    EXPECT_TRUE(shoulderTap());
    for (int i = 0; i < 2; ++i) Press(0, button::kDecide);
    for (int i = 0; i < 60 && screen_->GetState() != UICharacterSelect::StateExit; ++i) Frame();
    ASSERT_EQ(screen_->GetState(), UICharacterSelect::StateExit);
    EXPECT_FALSE(shoulderTap()) << "not once the screen has left forwards";

    screen_->Kill();
    game_->RemoveKilledObjects();
    colours_->ApplyToDisplays();
}

class CharacterSelectPackagesTest : public CharacterSelectFixture {};

// The load state asks for the screen's pack and its stage's, waits for them, and the screen
// lets go of them when it goes.
TEST_F(CharacterSelectPackagesTest, TheStagePackageIsLoadedInTheLoadStateAndReleasedWithTheScreen) {
    SetMatch(kLocalVersus, kPartyKind, {false, true});
    packages_.pending = true;
    AddScreen();
    EXPECT_TRUE(packages_.queued.empty()) << "nothing before the load state";
    Frames(3);
    EXPECT_EQ(screen_->GetState(), UICharacterSelect::StateLoad) << "the screen waits for its packages";
    std::string stagePackage;
    ASSERT_TRUE(Gumo::P2P::FormatStageUiPackage(&stagePackage, screen_->GetStage()));
    EXPECT_EQ(packages_.queued, (std::vector<std::string>{"ui/ui_charaselect", stagePackage}));
    EXPECT_EQ(screen_->GetStageBackground(), nullptr);

    packages_.pending = false;
    RunUntilSelecting();
    EXPECT_NE(screen_->GetStageBackground(), nullptr);
    EXPECT_EQ(packages_.queued.size(), 2u) << "asked for once";
    EXPECT_EQ(packages_.releases, 0u);

    screen_->Kill();
    game_->RemoveKilledObjects();
    EXPECT_EQ(packages_.releases, 1u);
}

TEST_F(CharacterSelectPackagesTest, AStageWithoutAPackageAsksOnlyForTheScreensOwn) {
    EXPECT_EQ(UICharacterSelect::PackagesOf(-1), (std::vector<std::string>{"ui/ui_charaselect"}));
    EXPECT_EQ(UICharacterSelect::PackagesOf(Gumo::P2P::kStageIdCount), (std::vector<std::string>{"ui/ui_charaselect"}));
    EXPECT_EQ(UICharacterSelect::PackagesOf(Gumo::P2P::kPlainBackdropStage),
              (std::vector<std::string>{"ui/ui_charaselect", "ui/ui_button"}));
}

}  // namespace marks_test
}  // namespace app::ui::test
