// The settings screen driven frame by frame without a display: where it leaves to, what it
// stores, and what it accepts from the other members of an online match.
#include "src/ui/gamesetting/outgameobjgamesetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/game/game_object_class.h"
#include "src/ui/gamesetting/one_point_tutorial_window.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "platform/input/dik_key.h"
#include "src/game/match_setup_presets.h"
#include "src/game/mode/mode_context.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/ui/gamesetting/player_setup_fields.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/trick_disp.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/system/input_test_support.h"
#include "tests/src/ui/gamesetting/fixture_adventure_stage_lookups.h"

namespace app::ui {
namespace {

using PreGameSetting::PageButtons;

// Buttons pressed on the next frame, per player.
class ScriptedInput final : public CommonInput {
public:
    uint32_t GetTrigger(uint32_t player) override { return player < 8 ? pressed[player] : 0; }
    uint32_t GetRepeat(uint32_t player) override { return player < 8 ? pressed[player] : 0; }
    uint32_t GetHold(uint32_t player) override { return player < 8 ? (pressed[player] | held[player]) : 0; }
    std::array<uint32_t, 8> pressed{};
    std::array<uint32_t, 8> held{};
};

class FakeServices final : public GameSettingServices {
public:
    void PlaySe(const char* cue) override { cues.emplace_back(cue); }
    float GetBrightness() override { return 0.0f; }
    void SetBrightness(float /*value*/) override {}
    bool StepToNormal(uint16_t /*frames*/) override { return true; }
    bool StepToBlack(uint16_t /*frames*/) override { return true; }
    bool StepToWhite(uint16_t /*frames*/) override { return true; }
    void ChangeScene(uint32_t scene) override { scenes.push_back(scene); }
    uint32_t GetPreviousScene() override { return 8; }
    void FadeOutBgm(uint32_t /*frames*/) override {}
    void PlayTune(int32_t id) override { tunes.push_back(id); }
    void StopTune() override { tunes.push_back(-1); }
    bool WriteMainSave() override {
        ++saves;
        return true;
    }
    CommonInput& Input() override { return input; }
    bool DrawsScreen() override { return false; }
    void PlaySeId(uint32_t id) override { seIds.push_back(id); }
    bool IsKeyPressed(uint32_t key) override { return key == keyThisFrame; }
    bool IsPlayerFree(uint32_t player) override { return player < 8 && freeSeats[player]; }
    bool HasTrickDisplay() override { return trickDisplay; }
    void ShowTrickCommand(int32_t command) override { trickTexts.push_back(command); }

    ScriptedInput input;
    uint32_t keyThisFrame = 0;
    std::array<bool, 8> freeSeats{true};
    bool trickDisplay = true;
    std::vector<uint32_t> seIds;
    std::vector<int32_t> trickTexts;
    std::vector<std::string> cues;
    std::vector<uint32_t> scenes;
    std::vector<int32_t> tunes;
    int saves = 0;
};

// Two members in slots 0 and 1; the lobby owner's slot is chosen by the test.
class FakeLink final : public GameSettingOnlineLink {
public:
    bool IsHost() const override { return own == host; }
    int32_t GetOwnSlot() const override { return own; }
    int32_t GetHostSlot() const override { return host; }
    uint32_t GetSlotCount() const override { return slots; }
    const uint8_t* GetShareRecord(int32_t slot) const override {
        auto found = records.find(slot);
        return found != records.end() ? found->second.data() : nullptr;
    }
    uint8_t* GetLocalShareRecord() override { return local.data(); }
    bool IsShareDataReady() const override { return true; }
    bool WaitSyncStep(uint32_t /*step*/) override { return true; }
    void SetWaitingState(uint32_t /*state*/) override {}
    void NotifyTimeout() override { ++timeouts; }

    int32_t own = 0;
    int32_t host = 0;
    uint32_t slots = 2;
    std::map<int32_t, std::array<uint8_t, 64>> records;
    std::array<uint8_t, 64> local{};
    int timeouts = 0;
};

class GameSettingScreenTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        Gumo::GameMode::Gumo2KlotanMode::ResetRuleSettings();
        OutgameContext::Current().gameSettingResetPending = 0;
        SetAdventureStageLookups(&test::kFixtureAdventureStageLookups);
    }
    void TearDown() override {
        screen_ = nullptr;
        UiGameWorld::TearDown();
        SetAdventureStageLookups(nullptr);
    }

    void Open(GameSettingOnlineLink* link = nullptr) {
        screen_ = static_cast<OutgameObjGameSetting*>(OutgameObjGameSetting::Create(&heap_));
        screen_->SetServices(&services_);
        screen_->SetOnlineLink(link);
        game_->AddGameObject(screen_);
        RunUntilInput();
    }
    void Frame(uint32_t mask = 0, uint32_t player = 0) {
        services_.input.pressed = {};
        services_.input.pressed[player] = mask;
        screen_->Step();
        services_.input.pressed = {};
    }
    void RunUntilInput() {
        for (int i = 0; i < 100 && screen_->GetState() != OutgameObjGameSetting::kStateInput; ++i) Frame();
        ASSERT_EQ(screen_->GetState(), OutgameObjGameSetting::kStateInput);
    }
    void RunUntilDone() {
        for (int i = 0; i < 200 && screen_->GetState() != OutgameObjGameSetting::kStateDone; ++i) Frame();
    }
    void KeyFrame(uint32_t key) {
        services_.keyThisFrame = key;
        Frame();
        services_.keyThisFrame = 0;
    }
    bool Cued(const char* cue) const {
        for (const std::string& c : services_.cues) {
            if (c == cue) return true;
        }
        return false;
    }

    FakeServices services_;
    FakeLink link;  // outlives the screen, which keeps a pointer to it
    OutgameObjGameSetting* screen_ = nullptr;
};

struct BackCase {
    int32_t gameKind;
    uint32_t scene;
};
class GameSettingBackTest : public GameSettingScreenTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(GameSettingBackTest, GoingBackPlaysCancelAndChangesToTheScreenBefore) {
    MatchSetupPresets::SetLocalMatchSetup(GetParam().gameKind, 2, nullptr);
    Open();
    Frame(PageButtons::kCancel);
    RunUntilDone();
    EXPECT_TRUE(Cued("se_sys03_cancel"));
    EXPECT_EQ(services_.scenes, (std::vector<uint32_t>{GetParam().scene}));
}

INSTANTIATE_TEST_SUITE_P(Table, GameSettingBackTest,
                         ::testing::Values(BackCase{1, 8}, BackCase{5, 9}, BackCase{6, 11}));

TEST_F(GameSettingScreenTest, TheFooterBackButtonAlsoGoesBack) {
    MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    Open();
    MsgObjReturnTellButtonWasTouched touched(0);
    EXPECT_TRUE(screen_->DispatchMessage(touched));
    Frame();
    RunUntilDone();
    EXPECT_EQ(services_.scenes, (std::vector<uint32_t>{8}));
}

TEST_F(GameSettingScreenTest, StartChoosesTheMatchSceneOfThePlayerCount) {
    MatchSetupPresets::SetLocalMatchSetup(1, 3, nullptr);
    Open();
    Frame(PageButtons::kStart);
    RunUntilDone();
    EXPECT_TRUE(Cued("se_sys02_decide"));
    EXPECT_EQ(services_.scenes, (std::vector<uint32_t>{32}));
}

TEST_F(GameSettingScreenTest, WithoutASettingsSetTheRulesButtonStaysHidden) {
    MatchSetupPresets::SetLocalMatchSetup(7, 2, nullptr);
    Open();
    EXPECT_EQ(screen_->GetSetId(), PreGameSetting::kNoSet);
    EXPECT_FALSE(screen_->GetButtonVisibility()[PreGameSetting::kButtonRules]);
    // Stepping right from start skips the hidden rules button.
    Frame(PageButtons::kRight);
    Frame(PageButtons::kRight);
    EXPECT_EQ(screen_->GetCursor(), PreGameSetting::kButtonOptions);
}

// The fever endless game has no rules to set: its summary rows show neither the layout's
// label nor a value.
TEST_F(GameSettingScreenTest, AKindWithoutRulesShowsEmptySummaryRows) {
    MatchSetupPresets::SetMatchSetupKind1(Gumo::kKindFever, 1, 0, nullptr);
    GameState::Get().matchSettings.playContext = Gumo::kContextSpecialScene;
    Open();
    ASSERT_EQ(screen_->GetSetId(), PreGameSetting::kNoSet);
    constexpr uint32_t kSummaryRows = 9;
    for (uint32_t row = 0; row < kSummaryRows; ++row) {
        EXPECT_FALSE(screen_->GetMainItem(row).GetName().IsVisible()) << row;
        EXPECT_FALSE(screen_->GetMainItem(row).GetValueText().IsVisible()) << row;
    }
}

// What the pointer's messages do on the main and rules pages: a hover moves the cursor, a tap
// on a button decides it, a tap on an arrow side steps the row with the cursor, and a kind the
// page does not know changes nothing.
struct PointerCase {
    const char* name;
    uint32_t page;
    uint32_t message;
    uint32_t kind;
    uint32_t cursor;
    uint32_t state;
    int32_t valueStep;  // of row 0, which has the cursor on the rules page before the message
};
class GameSettingPointerTest : public GameSettingScreenTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(GameSettingPointerTest, MessagesMoveTheCursorDecideAndStep) {
    using rk::ui::UIPointerMessage;
    const PointerCase& c = GetParam();
    MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    Open();
    if (c.page == OutgameObjGameSetting::kPageRules) {
        Frame(PageButtons::kRight);
        Frame(PageButtons::kRight);
        Frame(PageButtons::kDecide);
        RunUntilInput();
        Frame(PageButtons::kDown);
        ASSERT_EQ(screen_->GetCursor(), 0u);
    }
    const uint16_t before = screen_->GetValues()[0];
    rk::ui::PolygonShape shape(nullptr, 0);
    shape.SetKindId(c.kind);
    UIPointerMessage message(c.message, shape);
    EXPECT_TRUE(screen_->DispatchMessage(message));
    Frame();
    EXPECT_EQ(screen_->GetCursor(), c.cursor);
    EXPECT_EQ(screen_->GetState(), c.state);
    const PreGameSetting::SettingItemDef& row = screen_->GetItems()[0];
    const uint16_t expected = c.valueStep > 0   ? PreGameSetting::StepValueRight(row, before)
                              : c.valueStep < 0 ? PreGameSetting::StepValueLeft(row, before)
                                                : before;
    EXPECT_EQ(screen_->GetValues()[0], expected);
    // The hover or tap counted once: a further frame changes nothing.
    Frame();
    EXPECT_EQ(screen_->GetValues()[0], expected);
}

constexpr uint32_t kMain = OutgameObjGameSetting::kPageMain;
constexpr uint32_t kRules = OutgameObjGameSetting::kPageRules;
constexpr uint32_t kEntered = rk::ui::UIPointerMessage::kEntered;
constexpr uint32_t kTapped = rk::ui::UIPointerMessage::kTapped;
constexpr uint32_t kInput = OutgameObjGameSetting::kStateInput;
constexpr uint32_t kOut = OutgameObjGameSetting::kStatePageOut;

INSTANTIATE_TEST_SUITE_P(
    Table, GameSettingPointerTest,
    ::testing::Values(PointerCase{"MainHover", kMain, kEntered, 3, 3, kInput, 0},
                      PointerCase{"MainTap", kMain, kTapped, 2, 2, kOut, 0},
                      PointerCase{"MainUnknownKind", kMain, kTapped, 43, 0, kInput, 0},
                      PointerCase{"RulesHoverRow", kRules, kEntered, OutgameObjGameSetting::kShapeRuleRow + 1, 1, kInput, 0},
                      PointerCase{"RulesTapRow", kRules, kTapped, OutgameObjGameSetting::kShapeRuleRow + 2, 2, kInput, 0},
                      PointerCase{"RulesHoverReset", kRules, kEntered, OutgameObjGameSetting::kShapeReset, 9, kInput, 0},
                      PointerCase{"RulesTapOk", kRules, kTapped, OutgameObjGameSetting::kShapeConfirm, 10, kOut, 0},
                      PointerCase{"RulesHoverArrow", kRules, kEntered, OutgameObjGameSetting::kShapeArrowRight, 0, kInput, 0},
                      PointerCase{"RulesTapRightArrow", kRules, kTapped, OutgameObjGameSetting::kShapeArrowRight, 0, kInput, 1},
                      PointerCase{"RulesTapLeftArrow", kRules, kTapped, OutgameObjGameSetting::kShapeArrowLeft, 0, kInput, -1},
                      PointerCase{"RulesOptionRowKind", kRules, kTapped, OutgameObjGameSetting::kShapeOptionRow + 4, 0, kInput, 0}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

TEST_F(GameSettingScreenTest, CancelOnTheRulesPageDiscardsTheEdits) {
    MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    Open();
    Frame(PageButtons::kRight);
    Frame(PageButtons::kRight);
    ASSERT_EQ(screen_->GetCursor(), PreGameSetting::kButtonRules);
    Frame(PageButtons::kDecide);
    RunUntilInput();
    ASSERT_EQ(screen_->GetPage(), OutgameObjGameSetting::kPageRules);
    Frame(PageButtons::kDown);  // row 0
    const uint16_t stored = screen_->GetValues()[0];
    Frame(PageButtons::kRight);
    EXPECT_NE(screen_->GetValues()[0], stored);
    Frame(PageButtons::kCancel);
    RunUntilInput();
    EXPECT_EQ(screen_->GetPage(), OutgameObjGameSetting::kPageMain);
    EXPECT_EQ(Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings()->pointsToWin, 1);
    EXPECT_EQ(screen_->GetValues()[0], stored);
}

TEST_F(GameSettingScreenTest, ConfirmingTheRulesPageStoresTheEdits) {
    MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    Open();
    Frame(PageButtons::kRight);
    Frame(PageButtons::kRight);
    Frame(PageButtons::kDecide);
    RunUntilInput();
    Frame(PageButtons::kDown);
    Frame(PageButtons::kRight);  // -1 (stored as 1) steps to 2
    Frame(PageButtons::kRight);
    Frame(PageButtons::kStart);
    RunUntilInput();
    EXPECT_EQ(Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings()->pointsToWin, 3);
    EXPECT_EQ(screen_->GetCursor(), PreGameSetting::kButtonRules) << "the main page returns to the rules button";
}

TEST_F(GameSettingScreenTest, APendingResetPutsTheRulesBackToTheirDefaults) {
    MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings()->pointsToWin = 9;
    OutgameContext::Current().gameSettingResetPending = 1;
    Open();
    EXPECT_EQ(OutgameContext::Current().gameSettingResetPending, 0);
    EXPECT_EQ(Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings()->pointsToWin, 1);
    EXPECT_EQ(screen_->GetValues()[0], PreGameSetting::kValueNone);
}

TEST_F(GameSettingScreenTest, HandicapsAreWrittenOnlyOnceEveryoneConfirmed) {
    MatchSetupPresets::SetLocalMatchSetup(3, 2, nullptr);
    for (uint32_t p = 0; p < 2; ++p) GetPlayerSetup(&p)->control &= static_cast<uint16_t>(~0x7u);
    Open();
    Frame(PageButtons::kRight);
    ASSERT_EQ(screen_->GetCursor(), PreGameSetting::kButtonHandicap);
    Frame(PageButtons::kDecide);
    RunUntilInput();
    ASSERT_EQ(screen_->GetPage(), OutgameObjGameSetting::kPageHandicap);
    Frame(PageButtons::kDown);
    Frame(PageButtons::kDecide);
    uint32_t second = 1;
    EXPECT_EQ(GetPlayerSetup(&second)->control & 0x7, 0) << "nothing is written while a player is open";
    Frame(PageButtons::kDown);
    Frame(PageButtons::kDown);
    Frame(PageButtons::kDecide);
    RunUntilInput();
    uint32_t first = 0;
    EXPECT_EQ(GetPlayerSetup(&first)->control & 0x7, 1);
    EXPECT_EQ(GetPlayerSetup(&second)->control & 0x7, 2);
    EXPECT_EQ(screen_->GetPage(), OutgameObjGameSetting::kPageMainAfterHandicap);
}

// A tap on a handicap arrow edits the player whose arrow it is: in the eight-player layout the
// arrows are the second array's, so the fifth arrow's down side is player 0's.
// Stands for the story's one-point tutorial window: it keeps what it was asked and closes when
// the test says so.
bool g_tutorialClosesAtOnce = true;
class KeptTutorial final : public rk::game::GameObject, public OnePointTutorialWindow {
public:
    explicit KeptTutorial(qel::fnd::IAllocator* allocator) : GameObject(allocator) {}
    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator) { return new (allocator) KeptTutorial(allocator); }
    void SetTutorialId(uint32_t id) override { tutorialId = id; }
    void RequestOpen() override {
        ++requests;
        closed = g_tutorialClosesAtOnce;
    }
    bool IsClosed() const override { return closed; }
    uint32_t GetTutorialId() const override { return tutorialId; }
    uint32_t tutorialId = 6;
    int requests = 0;
    bool closed = true;
};
const rk::game::GameObjectClass kKeptTutorialClass("UIOnePointTutorial", sizeof(KeptTutorial), &KeptTutorial::Create);

// Registers the stand-in tutorial window for a test and takes it away after.
class TutorialClassScope {
public:
    explicit TutorialClassScope(bool closesAtOnce) {
        g_tutorialClosesAtOnce = closesAtOnce;
        SetOnePointTutorialClass(&kKeptTutorialClass);
        // The save outlives a game state reset: every rule's tutorial is still to be seen.
        if (uint8_t* profile = GetPrimarySaveProfile()) std::fill(profile + 12, profile + 16, uint8_t{0});
    }
    ~TutorialClassScope() { SetOnePointTutorialClass(nullptr); }
};

// A story stage's first visit of a game kind asks for that kind's one-point tutorial once.
TEST_F(GameSettingScreenTest, TheStoryPageAsksForTheKindsTutorialOnTheFirstVisitOnly) {
    const TutorialClassScope scope(true);
    MatchSetupPresets::SetLocalMatchSetup(3, 1, nullptr);
    GameState::MatchSettings match = *GetGameState();
    match.playContext = Gumo::kContextStory;
    SetMatchSettings(&match);
    Open();
    ASSERT_EQ(screen_->GetPage(), OutgameObjGameSetting::kPageAdventure);
    auto* tutorial = dynamic_cast<KeptTutorial*>(screen_->GetTutorial());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->requests, 1);
    EXPECT_EQ(tutorial->GetTutorialId(), 3u);
    Frame(PageButtons::kDecide);
    EXPECT_TRUE(Cued("se_sys02_decide")) << "the finished tutorial gives the input back";

    game_->KillAllGameObjects();
    game_->RemoveKilledObjects();
    Open();
    EXPECT_EQ(screen_->GetTutorial(), nullptr);
}

// While the tutorial window is open the story page takes no decide; once it has closed the
// page takes it again. Without the story's window the page goes on at once.
TEST_F(GameSettingScreenTest, TheStoryPageWaitsForTheTutorialToClose) {
    {
        const TutorialClassScope scope(false);
        MatchSetupPresets::SetLocalMatchSetup(3, 1, nullptr);
        GameState::MatchSettings match = *GetGameState();
        match.playContext = Gumo::kContextStory;
        SetMatchSettings(&match);
        Open();
        auto* tutorial = dynamic_cast<KeptTutorial*>(screen_->GetTutorial());
        ASSERT_NE(tutorial, nullptr);
        services_.cues.clear();
        Frame(PageButtons::kDecide);
        EXPECT_FALSE(Cued("se_sys02_decide")) << "the open tutorial holds the input";
        tutorial->closed = true;
        Frame(PageButtons::kDecide);
        EXPECT_TRUE(Cued("se_sys02_decide"));
    }
    game_->KillAllGameObjects();
    game_->RemoveKilledObjects();
    if (uint8_t* profile = GetPrimarySaveProfile()) std::fill(profile + 12, profile + 16, uint8_t{0});
    Open();
    EXPECT_EQ(screen_->GetTutorial(), nullptr) << "no window registered";
    services_.cues.clear();
    Frame(PageButtons::kDecide);
    EXPECT_TRUE(Cued("se_sys02_decide"));
}

struct HandicapTapCase {
    const char* name;
    bool eightPlayer;
    uint32_t kind;
};
class GameSettingHandicapTapTest : public GameSettingScreenTest,
                                   public ::testing::WithParamInterface<HandicapTapCase> {};

TEST_P(GameSettingHandicapTapTest, ATapOnAnArrowStepsItsPlayer) {
    const HandicapTapCase& c = GetParam();
    MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    for (uint32_t p = 0; p < 2; ++p) GetPlayerSetup(&p)->control &= static_cast<uint16_t>(~0x7u);
    if (c.eightPlayer) {
        GameState::MatchSettings match = *GetGameState();
        match.playContext = Gumo::kContextTournament;
        SetMatchSettings(&match);
        GameState::GameSetting8P eight = *GetGameSetting8P();
        eight.playerCount = 2;
        SetGameSetting8P(&eight);
        for (uint32_t p = 0; p < 2; ++p) GetPlayerSetup8P(&p)->control = 0;
    }
    Open();
    Frame(PageButtons::kRight);
    ASSERT_EQ(screen_->GetCursor(), PreGameSetting::kButtonHandicap);
    Frame(PageButtons::kDecide);
    RunUntilInput();
    ASSERT_EQ(screen_->GetPage(), OutgameObjGameSetting::kPageHandicap);
    ASSERT_EQ(screen_->GetHandicapEditor()->GetLevel(0), 0);
    rk::ui::PolygonShape shape(nullptr, 0);
    shape.SetKindId(c.kind);
    rk::ui::UIPointerMessage tap(rk::ui::UIPointerMessage::kTapped, shape);
    EXPECT_TRUE(screen_->DispatchMessage(tap));
    Frame();
    EXPECT_EQ(screen_->GetHandicapEditor()->GetLevel(0), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, GameSettingHandicapTapTest,
                         ::testing::Values(HandicapTapCase{"FirstArray", false, OutgameObjGameSetting::kShapeArrowLeft + 1},
                                           HandicapTapCase{"EightPlayers", true, OutgameObjGameSetting::kShapeArrowLeft + 9}),
                         [](const ::testing::TestParamInfo<HandicapTapCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GameSettingScreenTest, AGuestsStartOnlyMarksItReadyUntilTheHostSendsGo) {
    MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    link.own = 1;
    link.host = 0;
    Open(&link);
    EXPECT_FALSE(screen_->IsBackAllowed());
    Frame(PageButtons::kStart);
    RunUntilInput();
    EXPECT_EQ(screen_->GetPage(), OutgameObjGameSetting::kPageReady);
    Frame();
    EXPECT_EQ(screen_->GetReadyMask() & 0x2, 0x2);
    EXPECT_EQ(link.local[3] & 0x1, 0x1) << "the guest tells the others it is ready";
    EXPECT_EQ(link.local[1], PreGameSetting::kSenderGuest);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_TRUE(services_.scenes.empty()) << "a guest never starts on its own";

    std::array<uint8_t, 64> hostRecord{};
    PreGameSetting::WriteShareRecord(true, 0, true, true, screen_->GetValues(), hostRecord.data());
    link.records[0] = hostRecord;
    RunUntilDone();
    EXPECT_EQ(services_.scenes, (std::vector<uint32_t>{16}));
}

TEST_F(GameSettingScreenTest, AGoFlagFromAMemberWhoIsNotTheLobbyOwnerIsIgnored) {
    MatchSetupPresets::SetLocalMatchSetup(1, 3, nullptr);
    link.own = 1;
    link.host = 2;
    link.slots = 3;
    Open(&link);
    PreGameSetting::SettingValueArray forged = screen_->GetValues();
    forged[1] = 7;
    std::array<uint8_t, 64> record{};
    PreGameSetting::WriteShareRecord(true, 0, true, true, forged, record.data());
    link.records[0] = record;  // slot 0 claims to be the host
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(screen_->IsGoFlagSet());
    EXPECT_TRUE(services_.scenes.empty());
    EXPECT_NE(screen_->GetValues()[1], 7);
    EXPECT_NE(Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings()->setsToWin, 7);

    link.records[2] = record;  // the lobby owner says the same
    RunUntilDone();
    EXPECT_EQ(Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings()->setsToWin, 7);
    EXPECT_EQ(services_.scenes, (std::vector<uint32_t>{32}));
}

TEST_F(GameSettingScreenTest, RecordsOfSlotsBeyondTheMatchsSeatsTouchNoSetup) {
    MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    for (uint32_t p = 0; p < 2; ++p) GetPlayerSetup(&p)->control &= static_cast<uint16_t>(~0x7u);
    link.own = 0;
    link.host = 0;
    link.slots = 6;
    std::array<uint8_t, 64> stray{};
    PreGameSetting::WriteShareRecord(false, 4, true, false, {}, stray.data());
    link.records[5] = stray;
    Open(&link);
    for (int i = 0; i < 5; ++i) Frame();
    for (uint32_t p = 0; p < 2; ++p) EXPECT_EQ(GetPlayerSetup(&p)->control & 0x7, 0) << p;
    EXPECT_EQ(screen_->GetReadyMask() & 0x20, 0);
}

TEST_F(GameSettingScreenTest, TheHostStartsOnceEveryMemberIsReady) {
    MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    Open(&link);
    Frame(PageButtons::kStart);
    RunUntilInput();
    ASSERT_EQ(screen_->GetPage(), OutgameObjGameSetting::kPageReady);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(screen_->IsGoFlagSet());
    std::array<uint8_t, 64> guest{};
    PreGameSetting::WriteShareRecord(false, 0, true, false, {}, guest.data());
    link.records[1] = guest;
    Frame();
    EXPECT_TRUE(screen_->IsGoFlagSet());
    EXPECT_EQ(link.local[3] & 0x2, 0x2) << "the host sends the go flag";
    RunUntilDone();
    EXPECT_EQ(services_.scenes, (std::vector<uint32_t>{16}));
}

TEST_F(GameSettingScreenTest, ChangedOptionsAreStoredAndSavedWhenLeaving) {
    MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    Open();
    for (int i = 0; i < 3; ++i) Frame(PageButtons::kRight);
    ASSERT_EQ(screen_->GetCursor(), PreGameSetting::kButtonOptions);
    Frame(PageButtons::kDecide);
    RunUntilInput();
    ASSERT_EQ(screen_->GetPage(), OutgameObjGameSetting::kPageOptions);
    Frame(PageButtons::kDown);  // the background row
    Frame(PageButtons::kDown);  // the blob skin row
    ASSERT_EQ(screen_->GetOptionRows()[1], PreGameSetting::kCategoryBlobSkin);
    Frame(PageButtons::kRight);
    const int32_t chosen = screen_->GetOptionIndices().index[PreGameSetting::kCategoryBlobSkin];
    Frame(PageButtons::kStart);
    RunUntilInput();
    EXPECT_TRUE(screen_->IsSaveChanged());
    EXPECT_EQ(GetGameKindSelection()->reserved4,
              PreGameSetting::OptionListValueAt(screen_->GetOptionLists(), PreGameSetting::kCategoryBlobSkin, chosen));
    Frame(PageButtons::kStart);
    RunUntilDone();
    EXPECT_EQ(services_.saves, 1);
}

// --- Hidden commands ------------------------------------------------------------------------

struct ShoulderCase {
    const char* name;
    PreGameSetting::TrickFlags before;
    uint32_t held;
    bool seatFree;
    PreGameSetting::TrickFlags after;
};
class ShoulderTrickTest : public ::testing::TestWithParam<ShoulderCase> {};

// A taken seat only gains flags; a free seat toggles them; the left shoulder alone does
// nothing.
TEST_P(ShoulderTrickTest, HeldShouldersSetOrToggleTheSeatFlags) {
    const ShoulderCase& c = GetParam();
    const PreGameSetting::TrickFlags flags = PreGameSetting::FlagsAfterShoulders(c.before, c.held, c.seatFree);
    EXPECT_EQ(flags.computer, c.after.computer);
    EXPECT_EQ(flags.strongest, c.after.strongest);
}

constexpr uint32_t kRight = PreGameSetting::kRightShoulder;
constexpr uint32_t kLeft = PreGameSetting::kLeftShoulder;
INSTANTIATE_TEST_SUITE_P(
    Table, ShoulderTrickTest,
    ::testing::Values(ShoulderCase{"TakenRight", {}, kRight, false, {true, false}},
                      ShoulderCase{"TakenBoth", {}, kRight | kLeft, false, {true, true}},
                      ShoulderCase{"TakenKeepsFlags", {true, true}, kRight, false, {true, true}},
                      ShoulderCase{"LeftAloneNothing", {}, kLeft, false, {false, false}},
                      ShoulderCase{"FreeRightToggles", {true, false}, kRight, true, {false, false}},
                      ShoulderCase{"FreeBothToggles", {false, true}, kRight | kLeft, true, {true, false}},
                      ShoulderCase{"FreeNothingHeld", {true, true}, 0, true, {true, true}}),
    [](const ::testing::TestParamInfo<ShoulderCase>& info) { return std::string(info.param.name); });

// F3 and F4 mark the last free seat; starting seats it with computer number seat + 1 at the
// strongest levels and takes the mark off the seats without it.
TEST_F(GameSettingScreenTest, TrickKeysSeatTheLastFreeSeatWithTheStrongestComputer) {
    MatchSetupPresets::SetLocalMatchSetup(1, 3, nullptr);
    services_.freeSeats = {true, true, false};
    uint32_t seat0 = 0;
    GameState::PlayerSetup marked = *GetPlayerSetup(&seat0);
    marked.teamVoice = static_cast<uint8_t>(marked.teamVoice | 0x80);
    SetPlayerSetup(&seat0, &marked);
    Open();
    KeyFrame(PreGameSetting::kKeyComputerSeat);
    KeyFrame(PreGameSetting::kKeyStrongestLevel);
    EXPECT_TRUE(screen_->GetTrickFlags(1).computer);
    EXPECT_TRUE(screen_->GetTrickFlags(1).strongest);
    EXPECT_FALSE(screen_->GetTrickFlags(0).computer);
    EXPECT_EQ(services_.trickTexts, (std::vector<int32_t>{9, 10}));
    EXPECT_EQ(services_.seIds, (std::vector<uint32_t>{107, 107}));
    Frame(PageButtons::kStart);
    RunUntilDone();
    uint32_t seat1 = 1;
    const GameState::PlayerSetup& seat = *GetPlayerSetup(&seat1);
    EXPECT_EQ(seat.teamVoice & 0x80, 0x80);
    EXPECT_EQ(PreGameSetting::GetComputerId(seat), 2);
    EXPECT_EQ((seat.gumoLevel >> 2) & 0xF, 9);
    EXPECT_EQ(seat.klotLevel & 0x3FFF & ~0x0009, 0);
    EXPECT_EQ(seat.klotLevel & 0x9, 9);
    EXPECT_EQ(GetPlayerSetup(&seat0)->teamVoice & 0x80, 0);
}

TEST_F(GameSettingScreenTest, TrickKeysToggleAndNeedTheCommandDisplay) {
    MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    services_.trickDisplay = false;
    Open();
    KeyFrame(PreGameSetting::kKeyComputerSeat);
    EXPECT_FALSE(screen_->GetTrickFlags(0).computer);
    services_.trickDisplay = true;
    KeyFrame(PreGameSetting::kKeyComputerSeat);
    KeyFrame(PreGameSetting::kKeyComputerSeat);
    EXPECT_FALSE(screen_->GetTrickFlags(0).computer);
    EXPECT_EQ(services_.trickTexts, (std::vector<int32_t>{9, 12}));
}

// In the special point scene of the blob endless kinds only the speed command answers; the
// seat keys do nothing there.
TEST_F(GameSettingScreenTest, TheSpeedCommandStartsEverySeatAtTheHighestSpeed) {
    MatchSetupPresets::SetMatchSetupKind5(0, 2, 0);
    Open();
    KeyFrame(PreGameSetting::kKeyComputerSeat);
    EXPECT_FALSE(screen_->GetTrickFlags(0).computer);
    KeyFrame(PreGameSetting::kKeyMaxSpeed);
    EXPECT_TRUE(screen_->IsMaxSpeedTrickOn());
    Frame(PageButtons::kStart);
    RunUntilDone();
    for (uint32_t seat = 0; seat < 2; ++seat) EXPECT_EQ(GetPlayerSetup(&seat)->gumoLevel & 0x2, 0x2) << seat;
    EXPECT_EQ(services_.trickTexts, (std::vector<int32_t>{6, 5}));
}

// Holding the shoulders as the match starts: a taken seat becomes a computer; the left
// shoulder of the first pad toggles the speed in the special point scene.
TEST_F(GameSettingScreenTest, ShouldersHeldAtTheStartSeatComputersOrSetTheSpeed) {
    MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    services_.freeSeats = {false, false};
    Open();
    services_.input.held[1] = kRight | kLeft;
    Frame(PageButtons::kStart);
    RunUntilDone();
    uint32_t seat1 = 1;
    EXPECT_EQ(GetPlayerSetup(&seat1)->teamVoice & 0x80, 0x80);
    EXPECT_EQ(PreGameSetting::GetComputerId(*GetPlayerSetup(&seat1)), 2);
    uint32_t seat0 = 0;
    EXPECT_EQ(GetPlayerSetup(&seat0)->teamVoice & 0x80, 0);
}

TEST_F(GameSettingScreenTest, TheLeftShoulderAtTheStartSetsTheSpeed) {
    MatchSetupPresets::SetMatchSetupKind5(10, 1, 0);
    Open();
    services_.input.held[0] = kLeft;
    Frame(PageButtons::kStart);
    RunUntilDone();
    uint32_t seat0 = 0;
    EXPECT_EQ(GetPlayerSetup(&seat0)->gumoLevel & 0x2, 0x2);
    EXPECT_EQ(services_.trickTexts, (std::vector<int32_t>{5}));
}

// --- The commands through the program's keyboard and command message ----------------------

// The program's own key, free-seat and command-message services over the application's input
// and a message display in the game; only the screen's fades, scenes, sounds and pads stay
// quiet.
class KeyboardServices final : public GameSettingServices {
public:
    void PlaySe(const char* /*cue*/) override {}
    float GetBrightness() override { return 0.0f; }
    void SetBrightness(float /*value*/) override {}
    bool StepToNormal(uint16_t /*frames*/) override { return true; }
    bool StepToBlack(uint16_t /*frames*/) override { return true; }
    bool StepToWhite(uint16_t /*frames*/) override { return true; }
    void ChangeScene(uint32_t /*scene*/) override {}
    void FadeOutBgm(uint32_t /*frames*/) override {}
    void PlayTune(int32_t /*id*/) override {}
    void StopTune() override {}
    bool WriteMainSave() override { return true; }
    CommonInput& Input() override { return pads; }
    bool DrawsScreen() override { return false; }
    void PlaySeId(uint32_t /*id*/) override {}

    ScriptedInput pads;
};

struct CommandKeyCase {
    const char* name;
    bool endless;  // the blob endless game of the special point scene, else a local versus
    uint32_t key;
    uint32_t presses;
    int32_t shown;  // the command the message shows after the presses, or none
};
class CommandKeyTest : public GameSettingScreenTest, public ::testing::WithParamInterface<CommandKeyCase> {
protected:
    void TearDown() override {
        TrickDisp::Destroy();
        GameSettingScreenTest::TearDown();
    }
    void PressKey(uint32_t key) {
        input_.hid.backend.SetKey(key, true);
        input_.Frame();
        screen_->Step();
        input_.hid.backend.SetKey(key, false);
        input_.Frame();
        screen_->Step();
    }

    ::test::AppInputFixture input_;
    KeyboardServices keyboard_;
};

// A key on the keyboard reaches the main page as the program reads it and the command message
// the game holds shows what it turned on or off.
TEST_P(CommandKeyTest, TheKeyShowsItsTextOnTheGamesMessage) {
    const CommandKeyCase& c = GetParam();
    if (c.endless) {
        MatchSetupPresets::SetMatchSetupKind5(Gumo::kKindNormal, 1, 0);
    } else {
        MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    }
    TrickDisp* display = TrickDisp::Create(game_, &heap_);
    ASSERT_NE(display, nullptr);
    screen_ = static_cast<OutgameObjGameSetting*>(OutgameObjGameSetting::Create(&heap_));
    screen_->SetServices(&keyboard_);
    game_->AddGameObject(screen_);
    for (int i = 0; i < 100 && screen_->GetState() != OutgameObjGameSetting::kStateInput; ++i) screen_->Step();
    ASSERT_EQ(screen_->GetState(), OutgameObjGameSetting::kStateInput);
    for (uint32_t i = 0; i < c.presses; ++i) PressKey(c.key);
    EXPECT_EQ(display->GetPendingCommand(), c.shown);
}
INSTANTIATE_TEST_SUITE_P(
    Table, CommandKeyTest,
    ::testing::Values(
        CommandKeyCase{"ComputerSeatOn", false, platform::input::dik::kF3, 1, PreGameSetting::kTrickTextComputerOn},
        CommandKeyCase{"ComputerSeatOff", false, platform::input::dik::kF3, 2, PreGameSetting::kTrickTextComputerOff},
        CommandKeyCase{"StrongestOn", false, platform::input::dik::kF4, 1, PreGameSetting::kTrickTextStrongestOn},
        CommandKeyCase{"StrongestOff", false, platform::input::dik::kF4, 2, PreGameSetting::kTrickTextStrongestOff},
        CommandKeyCase{"SpeedNotInVersus", false, platform::input::dik::kF6, 1, TrickDisp::kNoCommand},
        CommandKeyCase{"CharacterKeyNotHere", false, platform::input::dik::kF2, 1, TrickDisp::kNoCommand},
        CommandKeyCase{"SpeedOn", true, platform::input::dik::kF6, 1, PreGameSetting::kTrickTextMaxSpeedOn},
        CommandKeyCase{"SpeedOff", true, platform::input::dik::kF6, 2, PreGameSetting::kTrickTextMaxSpeedOff},
        CommandKeyCase{"SeatNotInEndless", true, platform::input::dik::kF3, 1, TrickDisp::kNoCommand}),
    [](const ::testing::TestParamInfo<CommandKeyCase>& info) { return std::string(info.param.name); });

// --- Story page -----------------------------------------------------------------------------

struct StoryPageCase {
    uint16_t stageCode;
    int32_t stageType;
    const char* condition;
    bool newRule;
};
class StoryPageScreenTest : public GameSettingScreenTest, public ::testing::WithParamInterface<StoryPageCase> {};

// The story page names the stage's clear condition (practice and secret stages dashed, routes
// lettered, the code clamped at the last stage) and shows the badge of the stages with a new
// rule.
TEST_P(StoryPageScreenTest, ShowsTheStagesConditionAndItsNewRuleBadge) {
    const StoryPageCase& c = GetParam();
    MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    GameState::MatchSettings settings = *GetGameState();
    settings.playContext = Gumo::kContextStory;
    SetMatchSettings(&settings);
    uint8_t* session = GetAdventureSession()->bytes;
    session[0] = static_cast<uint8_t>(c.stageCode);
    session[1] = static_cast<uint8_t>(c.stageCode >> 8);
    for (int i = 0; i < 4; ++i) session[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(c.stageType) >> (8 * i));
    Open();
    ASSERT_EQ(screen_->GetPage(), OutgameObjGameSetting::kPageAdventure);
    EXPECT_EQ(screen_->GetAdventurePanel().GetConditionText(), c.condition);
    EXPECT_EQ(screen_->IsNewRuleBadgeShown(), c.newRule);
}

INSTANTIATE_TEST_SUITE_P(Table, StoryPageScreenTest,
                         ::testing::Values(StoryPageCase{1, 0, "ADV_CLEAR_CONDITON_1_2", true},
                                           StoryPageCase{2, 0, "ADV_CLEAR_CONDITON_1_3", false},
                                           StoryPageCase{13, 1, "ADV_CLEAR_CONDITON_2-P4", true},
                                           StoryPageCase{14, 2, "ADV_CLEAR_CONDITON_2-S5", true},
                                           StoryPageCase{30, 5, "ADV_CLEAR_CONDITON_4_1B", true},
                                           StoryPageCase{84, 3, "ADV_CLEAR_CONDITON_9_5", false},
                                           StoryPageCase{600, 0, "ADV_CLEAR_CONDITON_15_10", false}));

// A stage record in the story parameters gives the page its clear kind and the condition
// rows; a value of 0 is the plain condition.
TEST_F(GameSettingScreenTest, TheStoryPageShowsTheStageRecordsConditionRows) {
    auto story = std::make_unique<rfl::AdventureCommonParam>();
    rfl::AdventureStageParam& record = story->chapterParam[1].stageParam[7];
    record.stageNo = 4;
    record.stageType = 1;
    record.rankType = 1;
    std::copy_n(std::array<int32_t, 4>{95, 0, 600, 3}.begin(), 4, record.clearNorma);
    Gumo::ModeContext& modes = Gumo::ModeContext::Current();
    const rfl::AdventureCommonParam* before = modes.adventureParams;
    modes.adventureParams = story.get();
    MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    GameState::MatchSettings settings = *GetGameState();
    settings.playContext = Gumo::kContextStory;
    SetMatchSettings(&settings);
    uint8_t* session = GetAdventureSession()->bytes;
    session[0] = 13;
    session[1] = 0;
    session[4] = 1;
    Open();
    modes.adventureParams = before;
    ASSERT_EQ(screen_->GetPage(), OutgameObjGameSetting::kPageAdventure);
    const PreGameSetting::LayerControlMainAdv& panel = screen_->GetAdventurePanel();
    const std::array<std::pair<const char*, const char*>, 4> expected = {{{"ADV_INGAME_NORMA_RANK_TIME", "1:35.00"},
                                                                          {"ADV_INGAME_CLEAR_CONDITION", ""},
                                                                          {"ADV_INGAME_NORMA_RANK_TIME", "10:00.00"},
                                                                          {"ADV_INGAME_NORMA_RANK_TIME", "0:03.00"}}};
    for (uint32_t row = 0; row < expected.size(); ++row) {
        EXPECT_EQ(panel.GetConditionRow(row).GetText(), expected[row].first) << row;
        EXPECT_EQ(panel.GetConditionRow(row).GetVariableValue(), expected[row].second) << row;
    }
}

struct ConditionRowCase {
    uint32_t kind;
    uint32_t value;
    const char* key;
    const char* variable;
    const char* text;
};
class ConditionRowTest : public ::testing::TestWithParam<ConditionRowCase> {};

TEST_P(ConditionRowTest, FormatsTheValueByTheClearKind) {
    const ConditionRowCase& c = GetParam();
    const PreGameSetting::ConditionRowText row = PreGameSetting::FormatConditionRow(c.kind, c.value);
    EXPECT_STREQ(row.key, c.key);
    EXPECT_STREQ(row.variable, c.variable);
    EXPECT_EQ(row.value, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConditionRowTest,
    ::testing::Values(ConditionRowCase{0, 0, "ADV_INGAME_CLEAR_CONDITION", "", ""},
                      ConditionRowCase{1, 0, "ADV_INGAME_CLEAR_CONDITION", "", ""},
                      ConditionRowCase{0, 120000, "ADV_INGAME_NORMA_RANK_SCORE", "ingame_CLEAR_RANK_SCORE", "120000"},
                      ConditionRowCase{0, 3000000000u, "ADV_INGAME_NORMA_RANK_SCORE", "ingame_CLEAR_RANK_SCORE",
                                       "3000000000"},
                      ConditionRowCase{1, 59, "ADV_INGAME_NORMA_RANK_TIME", "ingame_CLEAR_RANK_TIME", "0:59.00"},
                      ConditionRowCase{1, 3725, "ADV_INGAME_NORMA_RANK_TIME", "ingame_CLEAR_RANK_TIME", "62:05.00"},
                      ConditionRowCase{2, 7, "ADV_INGAME_CLEAR_RANK_LEVEL", "ingame_CLEAR_RANK_LEVEL", "7"}));

}  // namespace
}  // namespace app::ui
