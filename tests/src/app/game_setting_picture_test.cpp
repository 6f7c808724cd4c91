// The pre-game settings screen on the game image's layouts, with the program's texts and fonts:
// the words its rows show follow the values a key steps, and the handicap page places each
// person's balloon and arrows on the player's anchor; the page is compared with its golden:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='GameSettingPicture*'
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/orvanite/layer.h"
#include "src/game/color_universal_manager.h"
#include "src/game/state/game_state.h"
#include "src/game/param/adventure_common_param.h"
#include "src/overlay/adventure/adventure_params.h"
#include "src/overlay/adventure/adventure_scenes.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/graphic/layout/orvanite_layer_ref.h"
#include "src/system/task_manager.h"
#include "src/ui/gamesetting/adventure_stage_lookups.h"
#include "src/ui/gamesetting/outgameobjgamesetting.h"
#include "src/ui/outgame_context.h"
#include "tests/src/app/game_setting_screen.h"
#include "tests/src/app/layout_screen_picture.h"

namespace game_setting_picture {

using app::ui::OutgameObjGameSetting;
using app::ui::PreGameSetting::PageButtons;

class GameSettingPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        app::ui::OutgameContext::Current().gameSettingResetPending = 0;
        LayoutScreenPicture::SetUp();
        TaskManager::Init();
    }

    // The screen kills its layouts' task when it goes; the task goes before the game does.
    void TearDown() override {
        screen_ = nullptr;
        if (world_.Game() != nullptr) {
            world_.Game()->KillAllGameObjects();
            world_.Game()->RemoveKilledObjects();
        }
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        LayoutScreenPicture::TearDown();
    }

    void Open() {
        screen_ = static_cast<OutgameObjGameSetting*>(OutgameObjGameSetting::Create(&heap_));
        screen_->SetServices(&services_);
        Add(screen_);
        RunUntilInput();
    }

    // The screen's frame, its compositions, then the legacy tasks that play its layouts.
    void Frame(uint32_t mask = 0) {
        services_.input.pressed = mask;
        Frames(1);
        services_.input.pressed = 0;
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }

    void RunUntilInput() {
        for (int i = 0; i < 120 && screen_->GetState() != OutgameObjGameSetting::kStateInput; ++i) Frame();
        ASSERT_EQ(screen_->GetState(), OutgameObjGameSetting::kStateInput);
    }

    void OpenPage(uint32_t rightPresses, uint32_t page) {
        for (uint32_t i = 0; i < rightPresses; ++i) Frame(PageButtons::kRight);
        Frame(PageButtons::kDecide);
        RunUntilInput();
        ASSERT_EQ(screen_->GetPage(), page);
    }

    std::string DrawAndMatch(const char* golden) {
        for (int i = 0; i < kSettled; ++i) Frame();
        DrawFrame();
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
        return Match(golden);
    }

    static constexpr int kSettled = 30;
    app_picture::QuietSettingServices services_;
    OutgameObjGameSetting* screen_ = nullptr;
};

// The key whose words a text element shows ("" for literal words).
std::string ShownKey(app::ui::PreGameSetting::MessageTextControl& text) {
    rk::ui::UITextElement* element = text.GetElement();
    return element != nullptr ? element->GetTextObject().GetKey() : "<no element>";
}

TEST_F(GameSettingPicture, ARuleValueSteppedByAKeyChangesTheWordsShown) {
    app_picture::SetTwoSettingPlayers(false);
    Open();
    OpenPage(2, OutgameObjGameSetting::kPageRules);
    ASSERT_EQ(screen_->GetItems()[2].itemId, 9) << "row 2 is the all-clear switch of this set";
    // Each copied row has words of its own.
    EXPECT_EQ(ShownKey(screen_->GetRuleRow(0).GetName()), "gamesettings_name00");
    EXPECT_EQ(ShownKey(screen_->GetRuleRow(2).GetName()), "gamesettings_name03");

    for (int i = 0; i < 3; ++i) Frame(PageButtons::kDown);
    ASSERT_EQ(screen_->GetCursor(), 2u);
    auto& value = screen_->GetRuleRow(2).GetValueText();
    const std::string before = ShownKey(value);
    Frame(PageButtons::kRight);
    const std::string after = ShownKey(value);
    EXPECT_NE(after, before);
    EXPECT_EQ((std::vector<std::string>{before, after}),
              (std::vector<std::string>{"gamesettings_select05", "gamesettings_select04"}));

    // A number is shown as literal words.
    Frame(PageButtons::kUp);
    Frame(PageButtons::kUp);
    ASSERT_EQ(screen_->GetCursor(), 0u);
    Frame(PageButtons::kRight);
    auto& wins = screen_->GetRuleRow(0).GetValueText();
    EXPECT_TRUE(wins.IsLiteral());
    EXPECT_EQ(wins.GetText(), std::to_string(static_cast<int16_t>(screen_->GetValues()[0])));
    ASSERT_NE(wins.GetElement(), nullptr);
    EXPECT_EQ(wins.GetElement()->GetTextObject().GetKey(), "");
    EXPECT_EQ(DrawAndMatch("game_setting_rules_stepped"), "");
}

// Two people: each balloon and its arrows stand on the player's anchor, the second player's
// on the layer the two-player layout gives it, with the level stepped once by player 0.
TEST_F(GameSettingPicture, TheHandicapPageShowsEachPersonsBalloon) {
    app_picture::SetTwoSettingPlayers(true);
    Open();
    OpenPage(1, OutgameObjGameSetting::kPageHandicap);
    Frame(PageButtons::kDown);
    auto* first = screen_->GetBalloon(0);
    auto* second = screen_->GetBalloon(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetLayer().Get()->GetName(), std::string("handset_2p_3p_4p"));
    EXPECT_TRUE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
    EXPECT_EQ(first->GetLevel(), 1);
    EXPECT_EQ(ShownKey(first->GetLevelName()), "gamesettings_handicap01");
    EXPECT_EQ(ShownKey(second->GetLevelName()), "gamesettings_handicap00");
    EXPECT_EQ(DrawAndMatch("game_setting_handicap"), "");
}

struct LayoutRect {
    float left, top, right, bottom;
};

// The rectangle an image cast hung from its centre covers on its scene.
LayoutRect CoveredBy(const OrvaniteCastRef& cast) {
    float position[2] = {0.0f, 0.0f};
    float scale[2] = {1.0f, 1.0f};
    float size[2] = {0.0f, 0.0f};
    cast.GetWorldTransform(position, scale);
    cast.GetSize(size);
    const float halfWidth = std::fabs(size[0] * scale[0]) / 2.0f;
    const float halfHeight = std::fabs(size[1] * scale[1]) / 2.0f;
    return {position[0] - halfWidth, position[1] - halfHeight, position[0] + halfWidth, position[1] + halfHeight};
}

bool Overlaps(const LayoutRect& a, const LayoutRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class GameSettingHandicapWindowTest : public GameSettingPicture, public ::testing::WithParamInterface<uint32_t> {};

// The player cards show each level as it changes, so the handicap window stands beside them:
// whatever the player count, it covers no card of a seat in the match.
TEST_P(GameSettingHandicapWindowTest, TheHandicapWindowLeavesEveryPlayerCardInView) {
    const uint32_t players = GetParam();
    app_picture::SetSoloSettingPlayers(players);
    Open();
    OpenPage(1, OutgameObjGameSetting::kPageHandicap);
    for (int i = 0; i < kSettled; ++i) Frame();
    const OrvaniteCastRef window = screen_->GetHandicapSet().GetLayer().GetCast("handset_panel");
    ASSERT_FALSE(window.IsNull());
    const LayoutRect covered = CoveredBy(window);
    const OrvaniteLayerRef& cards = screen_->GetPlayerPanel().GetLayer();
    for (uint32_t p = 0; p < players; ++p) {
        const OrvaniteCastRef card = cards.GetCast("bg_" + std::to_string(p + 1) + "p");
        ASSERT_FALSE(card.IsNull()) << "card " << p + 1;
        EXPECT_TRUE(card.IsVisible()) << "card " << p + 1;
        EXPECT_FALSE(Overlaps(covered, CoveredBy(card))) << "card " << p + 1 << " of " << players;
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerCounts, GameSettingHandicapWindowTest, ::testing::Values(2u, 3u, 4u));

// One person against two computers on the four-seat cards: the empty fourth seat shows
// nothing, and each card's pips show its player's handicap level.
TEST_F(GameSettingPicture, ThreePlayersLeaveTheFourthSeatEmpty) {
    app_picture::SetSoloSettingPlayers(3);
    Open();
    ASSERT_EQ(screen_->GetLayoutKind(), 2u);
    const OrvaniteLayerRef& cards = screen_->GetPlayerPanel().GetLayer();
    for (const char* cast : {"bg_4p", "chara_4p", "chara_img_4p", "style_4p", "hand_pip_4p_1", "hand_pip_4p_5"}) {
        EXPECT_FALSE(cards.GetCast(cast).IsVisible()) << cast;
    }
    EXPECT_TRUE(cards.GetCast("hand_pip_3p_5").IsVisible());
    EXPECT_EQ(DrawAndMatch("game_setting_three_players"), "");
}

struct PortraitCase {
    uint32_t players;
    uint32_t layoutKind;
};
class GameSettingPortraitTest : public GameSettingPicture, public ::testing::WithParamInterface<PortraitCase> {};

// Every seat's card shows the portrait of the character its player chose, on the cards of
// each player count; the seats beyond the players show none.
TEST_P(GameSettingPortraitTest, EachCardShowsItsPlayersCharacter) {
    const PortraitCase& c = GetParam();
    app_picture::SetSoloSettingPlayers(c.players);
    constexpr uint8_t kCharacters[] = {7, 0, 30, 41};
    for (uint32_t p = 0; p < c.players; ++p) GetPlayerSetup(&p)->characterId = kCharacters[p];
    Open();
    ASSERT_EQ(screen_->GetLayoutKind(), c.layoutKind);
    const auto& panel = screen_->GetPlayerPanel();
    for (uint32_t p = 0; p < panel.GetPlayerCapacity(); ++p) {
        const std::string cast = "chara_img_" + std::to_string(p + 1) + "p";
        const bool seated = p < c.players;
        EXPECT_EQ(panel.GetCharacterPicture(p), seated ? kCharacters[p] : -1) << cast;
        EXPECT_EQ(panel.GetLayer().GetCast(cast).IsVisible(), seated) << cast;
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerCounts, GameSettingPortraitTest,
                         ::testing::Values(PortraitCase{2, 1}, PortraitCase{3, 2}, PortraitCase{4, 2}));

// The rules page lights only what has the cursor: a row takes it from the OK button (which goes
// out) and brings the side arrows; back on a button the arrows leave.
TEST_F(GameSettingPicture, OnTheRulesPageOnlyWhatHasTheCursorIsLit) {
    app_picture::SetTwoSettingPlayers(false);
    Open();
    OpenPage(2, OutgameObjGameSetting::kPageRules);
    struct Step {
        uint32_t keys;
        uint32_t cursor;
        bool confirmOn;
        bool resetOn;
        bool arrowShown;
    };
    const Step steps[] = {
        {0, 10, true, false, false},
        {PageButtons::kDown, 0, false, false, true},
        {PageButtons::kDown, 1, false, false, true},
        {PageButtons::kUp, 0, false, false, true},
        {PageButtons::kUp, 10, true, false, false},
        {PageButtons::kLeft, 9, false, true, false},
        {PageButtons::kUp, 8, false, false, true},
    };
    for (const Step& step : steps) {
        Frame(step.keys);
        for (int i = 0; i < 12; ++i) Frame();
        EXPECT_EQ(screen_->GetCursor(), step.cursor);
        EXPECT_EQ(screen_->GetConfirmButton().IsOn(), step.confirmOn) << "cursor " << step.cursor;
        EXPECT_EQ(screen_->GetResetButton().IsOn(), step.resetOn) << "cursor " << step.cursor;
        EXPECT_EQ(screen_->GetPageArrow().IsVisible(), step.arrowShown) << "cursor " << step.cursor;
    }
}

bool IsPlaying(const app::ui::PreGameSetting::LayerControlBase& control, const char* animation) {
    const auto& layer = control.GetLayer();
    return !layer.IsNull() && layer.GetCurrentAnimation() == layer.FindAnimation(animation);
}

// The main page's rule rows make way for the handicap panel and come back when it closes.
TEST_F(GameSettingPicture, TheRuleSummaryMakesWayForTheHandicapPanel) {
    app_picture::SetTwoSettingPlayers(true);
    Open();
    OpenPage(1, OutgameObjGameSetting::kPageHandicap);
    for (uint32_t row = 0; row < 9; ++row) {
        if (!screen_->GetMainItem(row).IsVisible()) continue;
        EXPECT_TRUE(IsPlaying(screen_->GetMainItem(row), "in_hande")) << row;
    }
    // Cancel on the first player closes the page without confirming.
    Frame(PageButtons::kCancel);
    RunUntilInput();
    ASSERT_EQ(screen_->GetPage(), OutgameObjGameSetting::kPageMainAfterHandicap);
    uint32_t shown = 0;
    for (uint32_t row = 0; row < 9; ++row) {
        if (!screen_->GetMainItem(row).IsVisible()) continue;
        EXPECT_TRUE(IsPlaying(screen_->GetMainItem(row), "out_hande")) << row;
        ++shown;
    }
    EXPECT_GT(shown, 0u);
}

struct ControlTypeCase {
    int32_t playContext;
    bool controlTypesShown;
};
class GameSettingCardTest : public GameSettingPicture, public ::testing::WithParamInterface<ControlTypeCase> {};

// The control type shows where people pick one for a versus game, beside the play style that
// every card of a game with styles names; a local game shows the style alone.
TEST_P(GameSettingCardTest, TheCardsNameThePeoplesControlTypesInAVersusGame) {
    const ControlTypeCase& c = GetParam();
    app_picture::SetTwoSettingPlayers(true);
    GetGameState()->playContext = c.playContext;
    for (uint32_t p = 0; p < 2; ++p) GetPlayerSetup(&p)->teamVoice = static_cast<uint8_t>(3 + 2 * p);
    Open();
    const auto& panel = screen_->GetPlayerPanel();
    for (uint32_t p = 0; p < 2; ++p) {
        const std::string card = std::to_string(p + 1) + "p";
        EXPECT_EQ(panel.GetDifficulty(p).GetText(), "mydata_keyconfig_text0" + std::to_string(3 + 2 * p));
        EXPECT_EQ(panel.GetLayer().GetCast("sysf_difficulty_" + card).IsVisible(), c.controlTypesShown) << card;
        EXPECT_TRUE(panel.GetLayer().GetCast("cnt_gumoklot_" + card).IsVisible()) << card;
        EXPECT_EQ(panel.GetRuleSide(p).GetText(), "title_other_text02") << card;
        EXPECT_TRUE(panel.GetLayer().GetCast("color_" + card).IsVisible()) << "two people: name frames";
    }
    if (c.controlTypesShown) {
        EXPECT_EQ(DrawAndMatch("game_setting_versus_cards"), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, GameSettingCardTest,
                         ::testing::Values(ControlTypeCase{1, true}, ControlTypeCase{0, false}));

// The colour filter is off for the first player and on for the second: only the second card
// shows the filter's icon.
TEST_F(GameSettingPicture, OnlyTheCardOfAPlayerWithTheFilterOnShowsItsIcon) {
    ColorUniversalManager* colours = ColorUniversalManager::Create();
    colours->SetSettings(true, 1, 10);
    colours->Refresh();
    colours->SetContext(0, 1, 0);
    ColorFilterToggleInput first;
    first.keyPressed[0] = true;
    ASSERT_TRUE(colours->TestToggleInput(first));
    app_picture::SetTwoSettingPlayers(true);
    Open();
    EXPECT_EQ(DrawAndMatch("game_setting_colour_icon"), "");
    ColorUniversalManager::Destroy();
}

// The background row puts the picture of its stage beside the rows (the layout's
// picture cast holds the pictures of the first two entries of the background table).
TEST_F(GameSettingPicture, TheBackgroundRowShowsThePictureOfItsStage) {
    namespace pgs = app::ui::PreGameSetting;
    app_picture::SetTwoSettingPlayers(false);
    Open();
    OpenPage(3, OutgameObjGameSetting::kPageOptions);
    ASSERT_EQ(screen_->GetOptionRows()[0], pgs::kCategoryBackground);
    const Orvanite::Cast* picture = screen_->GetOptionPreviews().GetLayer().GetCast("pic_bg").Get();
    ASSERT_NE(picture, nullptr);
    Frame(PageButtons::kDown);
    ASSERT_EQ(screen_->GetCursor(), 0u);
    const auto entryShown = [this] {
        const int32_t index = screen_->GetOptionIndices().index[pgs::kCategoryBackground];
        return pgs::FindBackgroundTableEntry(
            pgs::OptionListValueAt(screen_->GetOptionLists(), pgs::kCategoryBackground, index));
    };
    for (int32_t steps = screen_->GetOptionIndices().index[pgs::kCategoryBackground]; steps > 0; --steps) {
        Frame(PageButtons::kLeft);
    }
    // The first stage of the table is locked on a new save: the list starts at the second.
    ASSERT_EQ(entryShown(), 1);
    EXPECT_EQ(picture->GetCropIndex(0), 1);
}

// Through the program's registration the story page reads the stage being played from the
// story: a session that names the first stage of the second chapter, whose chapter is not
// loaded yet, shows that stage's condition key and the condition rows of its record in the
// story parameters.
TEST_F(GameSettingPicture, TheStoryPageShowsTheStageTheStoryIsPlaying) {
    const app::rfl::AdventureCommonParam* story = app::adventure::FindAdventureCommonParam();
    ASSERT_NE(story, nullptr) << "the story parameters are in the game image";
    const app::rfl::AdventureStageParam* record = nullptr;
    for (const app::rfl::AdventureStageParam& candidate : story->chapterParam[1].stageParam) {
        if (candidate.stageNo == 1 && candidate.stageType == 0) record = &candidate;
    }
    ASSERT_NE(record, nullptr);
    app::adventure::RegisterAdventureScenes();
    GameState::MatchSettings settings = *GetGameState();
    settings.playContext = Gumo::kContextStory;
    SetMatchSettings(&settings);
    GameState::AdventureSession* session = GetAdventureSession();
    ASSERT_NE(session, nullptr);
    // The session goes back to the empty one the program starts with, whatever the test saw:
    // later tests in this program play story matches with no stage chosen.
    struct EmptySessionAfter {
        GameState::AdventureSession* session;
        ~EmptySessionAfter() { session->Construct(); }
    } emptyAfter{session};
    std::fill(std::begin(session->bytes), std::end(session->bytes), uint8_t{0});
    session->bytes[0] = 10;
    Open();
    app::ui::SetAdventureStageLookups(nullptr);
    ASSERT_EQ(screen_->GetPage(), OutgameObjGameSetting::kPageAdventure);
    const app::ui::PreGameSetting::LayerControlMainAdv& panel = screen_->GetAdventurePanel();
    EXPECT_EQ(panel.GetConditionText(), "ADV_CLEAR_CONDITON_2_1");
    bool anyCondition = false;
    for (uint32_t row = 0; row < app::ui::PreGameSetting::kConditionRowCount; ++row) {
        const bool plain = record->clearNorma[row] == 0;
        anyCondition = anyCondition || !plain;
        EXPECT_EQ(panel.GetConditionRow(row).GetText() == "ADV_INGAME_CLEAR_CONDITION", plain) << row;
    }
    EXPECT_TRUE(anyCondition) << "the stage's record has a condition value";
}

}  // namespace game_setting_picture
