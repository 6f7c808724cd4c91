// The team setting driven by its keys: the save flow and its pop-ups, the question before
// changes are dropped, the character select tab and back, and leaving.
#include "src/ui/teamsetting/obj_team_setting.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/framework/game/game_object_handle.h"
#include "engine/framework/game/game_service_class.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/dev_overlay_links.h"
#include "src/game/state/dev_text_line.h"
#include "src/game/state/dev_text_manager.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/outgameobject/obj_footer.h"
#include "src/ui/teamsetting/teamsettingtask.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/ui/teamsetting/team_setting_test_view.h"

namespace app::ui::teamsetting {
namespace {

using test::CountingTeamStore;
using State = ObjTeamSetting::State;

constexpr uint32_t ScreenSlot(uint32_t slot) { return 1u << slot; }

class ObjTeamSettingTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        CountingTeamStore::writes = 0;
        GameState::Reset();
        MenuSelectionState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, 0.0f);
        sequence_ = new MainMenuSeq(nullptr, nullptr, 1);
        sequence_->Update();
        screen_ = static_cast<ObjTeamSetting*>(ObjTeamSetting::Create(&heap_));
        screen_->SetStore({&store_.record, &CountingTeamStore::Count});
        game_->AddGameObject(screen_);
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        TaskBase::Kill(sequence_);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }
    void Press(uint32_t slot) {
        screen_->Step(ScreenSlot(slot));
        screen_->Step(0);
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) screen_->Step(0);
    }
    // Down to the style button and flip it.
    void ChangeTheStyle() {
        Press(ObjTeamSetting::kSlotDown);
        Press(ObjTeamSetting::kSlotRight);
        ASSERT_TRUE(screen_->GetWork().IsChanged());
    }

    CountingTeamStore store_;
    MainMenuSeq* sequence_ = nullptr;
    ObjTeamSetting* screen_ = nullptr;
};

TEST_F(ObjTeamSettingTest, SavingWithoutAChangeWritesNothing) {
    EXPECT_EQ(screen_->GetState(), State::kTeamTab);
    Press(ObjTeamSetting::kSlotUp);
    Press(ObjTeamSetting::kSlotAdvance);
    EXPECT_EQ(screen_->GetState(), State::kNothingToSave);
    EXPECT_EQ(screen_->GetPopup().GetKind(), TeamSettingPopup::kMessage);
    Press(ObjTeamSetting::kSlotAdvance);
    EXPECT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_EQ(screen_->GetTeamTab().GetCursor().area, ObjTeamTab::kSaveButton) << "back on the tab it left";
    EXPECT_EQ(CountingTeamStore::writes, 0);
}

TEST_F(ObjTeamSettingTest, SavingAChangeWritesTheTeamThenSaysSo) {
    ChangeTheStyle();
    for (int i = 0; i < 5; ++i) Press(ObjTeamSetting::kSlotDown);
    ASSERT_EQ(screen_->GetTeamTab().GetCursor().area, ObjTeamTab::kSaveButton);
    Press(ObjTeamSetting::kSlotAdvance);
    EXPECT_EQ(screen_->GetState(), State::kSaving);
    EXPECT_EQ(CountingTeamStore::writes, 1);
    EXPECT_EQ(CountingTeamStore::lastWrittenTeam0.byte56, 1);
    Press(ObjTeamSetting::kSlotAdvance);
    EXPECT_EQ(screen_->GetState(), State::kSaving) << "the saving notice takes no input";
    Idle(TeamSettingPopup::kSavingLeastFrames);
    EXPECT_EQ(screen_->GetState(), State::kSaved);
    Press(ObjTeamSetting::kSlotAdvance);
    EXPECT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_FALSE(screen_->GetWork().IsChanged());
}

TEST_F(ObjTeamSettingTest, TheWarningKeepsChangesUnlessAnsweredYes) {
    ChangeTheStyle();
    for (const uint32_t answer : {ObjTeamSetting::kSlotAdvance, ObjTeamSetting::kSlotBack}) {
        Press(ObjTeamSetting::kSlotUp);
        ASSERT_EQ(screen_->GetState(), State::kResetWarning);
        EXPECT_EQ(screen_->GetPopup().GetCursor(), TeamSettingPopup::kAnswerNo) << "the question opens on no";
        Press(answer);
        EXPECT_EQ(screen_->GetState(), State::kTeamTab);
        EXPECT_TRUE(screen_->GetWork().IsChanged());
        EXPECT_EQ(screen_->GetWork().GetRecord().byte56, 1);
        EXPECT_EQ(screen_->GetTeamTab().GetCursor().area, ObjTeamTab::kStyle);
    }
    Press(ObjTeamSetting::kSlotUp);
    Press(ObjTeamSetting::kSlotRight);
    Press(ObjTeamSetting::kSlotAdvance);
    EXPECT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_FALSE(screen_->GetWork().IsChanged());
    EXPECT_EQ(screen_->GetWork().GetRecord().byte56, 0) << "yes reloads the saved team";
    EXPECT_EQ(screen_->GetTeamTab().GetCursor().area, ObjTeamTab::kTeamRow);
    EXPECT_EQ(CountingTeamStore::writes, 0);
}

TEST_F(ObjTeamSettingTest, TheCharacterTabOpensForAMemberAndComesBack) {
    Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotAdvance);
    ASSERT_EQ(screen_->GetState(), State::kCharacterTab);
    EXPECT_EQ(screen_->GetWork().GetMemberSlot(), 1u);
    EXPECT_EQ(screen_->GetCharaTab().CharacterUnderCursor(), 3);
    Press(ObjTeamSetting::kSlotRight);
    Press(ObjTeamSetting::kSlotAdvance);
    EXPECT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_EQ(screen_->GetWork().GetRecord().members[1].characterId, 2);
    EXPECT_EQ(screen_->GetTeamTab().GetCursor().area, ObjTeamTab::kMember2);
    EXPECT_EQ(store_.record.savedTeams[0].members[1].characterId, 3) << "not saved until the save button";
}

TEST_F(ObjTeamSettingTest, TheVoiceKeyGivesTheDecidedMemberItsOtherVoice) {
    Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotAdvance);
    ASSERT_EQ(screen_->GetState(), State::kCharacterTab);
    Press(ObjTeamSetting::kSlotVoiceChange);
    EXPECT_TRUE(screen_->GetVoiceChange().IsOn(0));
    Press(ObjTeamSetting::kSlotAdvance);
    EXPECT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_EQ(screen_->GetWork().GetRecord().members[0].flags & 1, 1);
    EXPECT_EQ(screen_->GetWork().GetRecord().members[0].characterId, 6);
}

// The discard question: no keeps the cards and the selection, yes throws them away.
TEST_F(ObjTeamSettingTest, CardsAreThrownAwayOnlyAfterYes) {
    store_.record.itemCards[3].cardId = 3;
    store_.record.itemCards[3].categoryType = 2;
    for (int i = 0; i < 5; ++i) Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotDeleteItems);
    ASSERT_EQ(screen_->GetState(), State::kItemTab);
    ASSERT_EQ(screen_->GetItemTab().GetMode(), ObjItemSelectTab::Mode::kDiscard);
    Press(ObjTeamSetting::kSlotAdvance);
    Press(ObjTeamSetting::kSlotDeleteSelected);
    ASSERT_EQ(screen_->GetState(), State::kDiscardQuestion);
    Press(ObjTeamSetting::kSlotAdvance);
    EXPECT_EQ(screen_->GetState(), State::kItemTab);
    EXPECT_EQ(screen_->GetItemTab().GetSelection().size(), 1u);
    EXPECT_EQ(store_.record.itemCards[3].cardId, 3);
    Press(ObjTeamSetting::kSlotDeleteSelected);
    Press(ObjTeamSetting::kSlotRight);
    Press(ObjTeamSetting::kSlotAdvance);
    EXPECT_EQ(screen_->GetState(), State::kItemTab);
    EXPECT_EQ(store_.record.itemCards[3].cardId, 0xFFFF);
    EXPECT_EQ(CountingTeamStore::writes, 1);
    EXPECT_TRUE(screen_->GetItemTab().GetEntries().empty());
}

// The footer's guide follows what the cursor is on and what is open; a pop-up keeps the guide
// of the tab under it.
TEST_F(ObjTeamSettingTest, TheFooterGuideFollowsTheCursorAndTheWindows) {
    store_.record.itemCards[3].cardId = 3;
    store_.record.itemCards[3].categoryType = 2;
    EXPECT_EQ(screen_->GetFooterLabel(), ObjTeamSetting::kFooterPlain) << "the team row";
    Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotDown);
    ASSERT_EQ(screen_->GetTeamTab().GetCursor().area, ObjTeamTab::kMember1);
    EXPECT_EQ(screen_->GetFooterLabel(), ObjTeamSetting::kFooterDetails);
    Press(ObjTeamSetting::kSlotDetails);
    ASSERT_EQ(screen_->GetState(), State::kCharacterWindow);
    EXPECT_EQ(screen_->GetFooterLabel(), ObjTeamSetting::kFooterSkills);
    Press(ObjTeamSetting::kSlotBack);
    Idle(30);
    ASSERT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_EQ(screen_->GetFooterLabel(), ObjTeamSetting::kFooterDetails) << "back to the member's guide";
    Press(ObjTeamSetting::kSlotAdvance);
    ASSERT_EQ(screen_->GetState(), State::kCharacterTab);
    const bool voice = TeamSettingVoiceChange::IsAvailable(screen_->GetCharaTab().CharacterUnderCursor());
    EXPECT_EQ(screen_->GetFooterLabel(), voice ? ObjTeamSetting::kFooterVoice : ObjTeamSetting::kFooterDetails);
    Press(ObjTeamSetting::kSlotBack);
    ASSERT_EQ(screen_->GetState(), State::kTeamTab);
    for (int i = 0; i < 3; ++i) Press(ObjTeamSetting::kSlotDown);
    ASSERT_EQ(screen_->GetTeamTab().GetCursor().area, ObjTeamTab::kCards);
    EXPECT_EQ(screen_->GetFooterLabel(), ObjTeamSetting::kFooterCards);
    Press(ObjTeamSetting::kSlotDeleteItems);
    ASSERT_EQ(screen_->GetItemTab().GetMode(), ObjItemSelectTab::Mode::kDiscard);
    EXPECT_EQ(screen_->GetFooterLabel(), ObjTeamSetting::kFooterDiscard);
    Press(ObjTeamSetting::kSlotBack);
    Idle(30);
    ASSERT_EQ(screen_->GetState(), State::kItemTab);
    ASSERT_EQ(screen_->GetItemTab().GetMode(), ObjItemSelectTab::Mode::kChoose) << "back leaves the discard mode";
    EXPECT_EQ(screen_->GetFooterLabel(), ObjTeamSetting::kFooterChooseCard);
    Press(ObjTeamSetting::kSlotBack);
    Idle(30);
    ASSERT_EQ(screen_->GetState(), State::kTeamTab);
    Press(ObjTeamSetting::kSlotDown);
    ASSERT_EQ(screen_->GetTeamTab().GetCursor().area, ObjTeamTab::kSaveButton);
    EXPECT_EQ(screen_->GetFooterLabel(), ObjTeamSetting::kFooterPlain);
    Press(ObjTeamSetting::kSlotAdvance);
    ASSERT_TRUE(screen_->GetState() == State::kSaving || screen_->GetState() == State::kNothingToSave);
    EXPECT_EQ(screen_->GetFooterLabel(), ObjTeamSetting::kFooterPlain) << "the pop-up keeps the tab's guide";
    for (const int32_t label : {ObjTeamSetting::kFooterCards, ObjTeamSetting::kFooterVoice, ObjTeamSetting::kFooterDetails,
                                ObjTeamSetting::kFooterChooseCard, ObjTeamSetting::kFooterDiscard,
                                ObjTeamSetting::kFooterSkills}) {
        EXPECT_NE(ObjFooter::GetLabelKey(label), nullptr) << label;
    }
}

// The footer's button names do on the team tab and the card list what their keys do there; a
// name a place has no key for is left to the footer.
TEST_F(ObjTeamSettingTest, TheFootersNamesWorkTheCardSlotsAndTheCardList) {
    store_.record.itemCards[3].cardId = 3;
    store_.record.itemCards[3].categoryType = 2;
    auto tap = [this](uint32_t code) {
        const bool taken = screen_->OnFooterButton(code);
        Idle(30);
        return taken;
    };
    for (int i = 0; i < 5; ++i) Press(ObjTeamSetting::kSlotDown);
    ASSERT_EQ(screen_->GetTeamTab().GetCursor().area, ObjTeamTab::kCards);
    EXPECT_FALSE(tap(ObjTeamSetting::kCodeSort)) << "the team tab has no sort";
    EXPECT_EQ(screen_->GetState(), State::kTeamTab);
    ASSERT_TRUE(tap(ObjTeamSetting::kCodeDecide));
    ASSERT_EQ(screen_->GetState(), State::kItemTab);
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeFavourite));
    EXPECT_EQ(CountingTeamStore::writes, 1) << "the favourite is written at once";
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeFavourite));
    EXPECT_EQ(CountingTeamStore::writes, 2) << "and taken off again, so that the card may be thrown away";
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeCardDetails));
    EXPECT_EQ(screen_->GetState(), State::kItemCardWindow);
    EXPECT_FALSE(tap(ObjTeamSetting::kCodeFavourite)) << "the card window closes only";
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeBack));
    ASSERT_EQ(screen_->GetState(), State::kItemTab);
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeSort));
    EXPECT_EQ(screen_->GetState(), State::kSortWindow);
    Press(ObjTeamSetting::kSlotBack);
    ASSERT_EQ(screen_->GetState(), State::kItemTab);
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeDecide));
    ASSERT_EQ(screen_->GetState(), State::kTeamTab);
    ASSERT_EQ(screen_->GetWork().GetRecord().cardIds[0], 3);

    EXPECT_TRUE(tap(ObjTeamSetting::kCodeCardDetails));
    EXPECT_EQ(screen_->GetState(), State::kItemCardWindow);
    EXPECT_EQ(screen_->GetItemCardWindow().GetCard(), 3);
    tap(ObjTeamSetting::kCodeBack);
    ASSERT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeRelease));
    EXPECT_EQ(screen_->GetWork().GetRecord().cardIds[0], ItemCardData::kNoCard);
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeDeleteCards));
    ASSERT_EQ(screen_->GetState(), State::kItemTab);
    ASSERT_EQ(screen_->GetItemTab().GetMode(), ObjItemSelectTab::Mode::kDiscard);
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeDecide));
    EXPECT_EQ(screen_->GetItemTab().GetSelection().size(), 1u);
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeDiscardSelected));
    ASSERT_EQ(screen_->GetState(), State::kDiscardQuestion);
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeBack));
    EXPECT_EQ(screen_->GetState(), State::kItemTab);
    EXPECT_EQ(store_.record.itemCards[3].cardId, 3) << "back answers no";
}

TEST_F(ObjTeamSettingTest, TheFootersNamesWorkTheMembersAndTheCharacterWindow) {
    store_.record.characterProgress[6].level = 19;
    auto tap = [this](uint32_t code) {
        const bool taken = screen_->OnFooterButton(code);
        Idle(30);
        return taken;
    };
    Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotDown);
    ASSERT_EQ(screen_->GetTeamTab().GetCursor().area, ObjTeamTab::kMember1);
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeCharacterDetails));
    ASSERT_EQ(screen_->GetState(), State::kCharacterWindow);
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeExplain));
    EXPECT_TRUE(screen_->GetCharacterWindow().GetSkillPopup().IsOpen());
    tap(ObjTeamSetting::kCodeBack);
    EXPECT_FALSE(screen_->GetCharacterWindow().GetSkillPopup().IsOpen());
    ASSERT_EQ(screen_->GetState(), State::kCharacterWindow);
    tap(ObjTeamSetting::kCodeBack);
    ASSERT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeRelease));
    EXPECT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_FALSE(screen_->GetWork().IsChanged()) << "nothing to release on a member";

    ASSERT_TRUE(tap(ObjTeamSetting::kCodeDecide));
    ASSERT_EQ(screen_->GetState(), State::kCharacterTab);
    const bool voice = TeamSettingVoiceChange::IsAvailable(screen_->GetCharaTab().CharacterUnderCursor());
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeVoice));
    EXPECT_EQ(screen_->GetVoiceChange().IsOn(0), voice);
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeCharacterDetails));
    EXPECT_EQ(screen_->GetState(), State::kCharacterWindow);
    tap(ObjTeamSetting::kCodeBack);
    ASSERT_EQ(screen_->GetState(), State::kCharacterTab);
    EXPECT_TRUE(tap(ObjTeamSetting::kCodeBack));
    EXPECT_EQ(screen_->GetState(), State::kTeamTab);
}

// Every button a guide of the screen names is one the place showing that guide takes, so no
// name on the footer is a dead one.
TEST_F(ObjTeamSettingTest, EveryNameTheGuidesShowIsTakenWhereTheyShow) {
    struct Case {
        int32_t label;
        State state;
    };
    for (const Case& c : {Case{ObjTeamSetting::kFooterPlain, State::kTeamTab}, Case{ObjTeamSetting::kFooterCards, State::kTeamTab},
                          Case{ObjTeamSetting::kFooterDetails, State::kTeamTab},
                          Case{ObjTeamSetting::kFooterDetails, State::kCharacterTab},
                          Case{ObjTeamSetting::kFooterVoice, State::kCharacterTab},
                          Case{ObjTeamSetting::kFooterChooseCard, State::kItemTab},
                          Case{ObjTeamSetting::kFooterDiscard, State::kItemTab},
                          Case{ObjTeamSetting::kFooterSkills, State::kCharacterWindow},
                          Case{ObjTeamSetting::kFooterBackOnly, State::kCharacterWindow},
                          Case{ObjTeamSetting::kFooterBackOnly, State::kItemCardWindow}}) {
        uint32_t named = 0;
        for (const uint32_t code : ObjFooter::GetGuideRow(c.label).codes) {
            if (code == ObjFooter::kNoButton) continue;
            ++named;
            EXPECT_TRUE(ObjTeamSetting::FooterKeyOf(c.state, code, nullptr)) << "label " << c.label << " code " << code;
        }
        EXPECT_GE(named, 1u) << c.label;
    }
    // The guides that name more than decide and back.
    EXPECT_EQ(ObjFooter::GetGuideRow(ObjTeamSetting::kFooterCards).codes[4], 18u);
    EXPECT_EQ(ObjFooter::GetGuideRow(ObjTeamSetting::kFooterChooseCard).codes[5], 18u);
    EXPECT_EQ(ObjFooter::GetGuideRow(ObjTeamSetting::kFooterSkills).codes[2], 37u);
}

// A tap on the footer reaches the screen, which is the footer's receiver while it lives.
TEST_F(ObjTeamSettingTest, TheFooterHandsItsTapsToTheScreen) {
    auto* footer = static_cast<ObjFooter*>(ObjFooter::Create(&heap_));
    game_->AddGameObject(footer);
    auto* screen = static_cast<ObjTeamSetting*>(ObjTeamSetting::Create(&heap_));
    CountingTeamStore store;
    screen->SetStore({&store.record, &CountingTeamStore::Count});
    game_->AddGameObject(screen);
    ASSERT_EQ(footer->GetReceiver(), screen);
    rk::ui::PolygonShape shape(nullptr, 0);
    shape.SetKindId(ObjTeamSetting::kCodeDecide);
    rk::ui::UIPointerMessage tap(rk::ui::UIPointerMessage::kTapped, shape);
    EXPECT_TRUE(footer->DispatchMessage(tap));
    screen->Step(0);
    EXPECT_EQ(screen->GetTeamTab().GetCursor().area, ObjTeamTab::kStyle) << "decide on the team row goes to the style";
    screen->Kill();
    game_->RemoveKilledObjects();
    EXPECT_EQ(footer->GetReceiver(), nullptr);
}

uint32_t g_developerHold = 0;
uint32_t g_developerRepeat = 0;

// The developer card display: with both shoulders and both triggers held, left and right step
// round the four cards shown, and the developer texts show the chosen one's details.
TEST_F(ObjTeamSettingTest, TheDeveloperCardDisplayStepsRoundTheCards) {
    auto* texts = static_cast<app::dbg::DevTextManager*>(
        rk::game::GameServiceClass::Instantiate(app::dbg::DevTextManager::GetClassRecordStatic(), &heap_));
    game_->AddService(texts);
    texts->CreateTexts(16, 0xFFFFFFFFu, 1);
    app::dbg::DevOverlayLinks links;
    links.inputInitialized = [] { return true; };
    links.currentPlayer = [] { return 0u; };
    links.heldButtons = [](uint32_t) { return g_developerHold; };
    links.repeatButtons = [](uint32_t) { return g_developerRepeat; };
    app::dbg::SetDevOverlayLinks(links);
    store_.record.itemCards[3].cardId = 3;
    store_.record.itemCards[3].categoryType = 2;
    store_.record.itemCards[3].level = 6;
    store_.record.savedTeams[0].cardIds[3] = 3;
    auto* screen = static_cast<ObjTeamSetting*>(ObjTeamSetting::Create(&heap_));
    screen->SetStore({&store_.record, &CountingTeamStore::Count});
    game_->AddGameObject(screen);
    auto line = [texts](uint32_t n) {
        auto* writer = static_cast<app::dbg::DevTextLine*>(texts->GetTexts()->GetLine(n));
        return writer != nullptr ? std::string(writer->GetText()) : std::string("<none>");
    };
    struct Step {
        uint32_t hold;
        uint32_t repeat;
        uint32_t card;
    };
    for (const Step& step : {Step{0xC200, 0x20, 0}, Step{0xC300, 0x20, 3}, Step{0xC300, 0x10, 0},
                             Step{0xC300, 0x10, 1}, Step{0xC300, 0x20, 0}, Step{0xC300, 0x20, 3}}) {
        g_developerHold = step.hold;
        g_developerRepeat = step.repeat;
        screen->Update(rk::game::StepTiming{}, 0);
        EXPECT_EQ(screen->GetStatusTab().GetDeveloperCard(), step.card) << std::hex << step.hold << " " << step.repeat;
    }
    EXPECT_EQ(line(0), "カード情報(3)");
    EXPECT_EQ(line(1), "Level : 6");
    EXPECT_EQ(line(2), "Category : MP") << "the fourth card is the team's MP card";
    app::dbg::SetDevOverlayLinks(app::dbg::DevOverlayLinks{});
}

// The pointer's taps reach the pop-up's buttons: yes drops the changes.
TEST_F(ObjTeamSettingTest, ThePopupsButtonsTakeThePointer) {
    ChangeTheStyle();
    Press(ObjTeamSetting::kSlotUp);
    ASSERT_EQ(screen_->GetState(), State::kResetWarning);
    screen_->HandlePointer(rk::ui::UIPointerMessage::kTapped, teamsetting_mouse_area::kPopupYes);
    screen_->Step(0);
    EXPECT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_FALSE(screen_->GetWork().IsChanged());
}

// A click on the pop-up's window does nothing, one on the dark round it cancels: the
// question answers no and the changes stay.
TEST_F(ObjTeamSettingTest, TheSurroundOfThePopupCancelsIt) {
    ChangeTheStyle();
    Press(ObjTeamSetting::kSlotUp);
    ASSERT_EQ(screen_->GetState(), State::kResetWarning);
    screen_->HandlePointer(rk::ui::UIPointerMessage::kTapped, teamsetting_mouse_area::kWindowBody);
    screen_->Step(0);
    EXPECT_EQ(screen_->GetState(), State::kResetWarning);
    screen_->HandlePointer(rk::ui::UIPointerMessage::kTapped, teamsetting_mouse_area::kPopupSurround);
    screen_->Step(0);
    EXPECT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_TRUE(screen_->GetWork().IsChanged());
}

// The sort window opens on its first order whatever the list's is; decide sorts the list again
// with the cursor back on the slot's card, and back changes nothing.
TEST_F(ObjTeamSettingTest, TheSortWindowSortsTheCardList) {
    for (uint16_t id = 0; id < 3; ++id) {
        store_.record.itemCards[id].cardId = id;
        store_.record.itemCards[id].categoryType = static_cast<uint8_t>(3 - id);
    }
    for (int i = 0; i < 5; ++i) Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotAdvance);
    ASSERT_EQ(screen_->GetState(), State::kItemTab);
    Press(ObjTeamSetting::kSlotSortWindow);
    ASSERT_EQ(screen_->GetState(), State::kSortWindow);
    for (int i = 0; i < 7; ++i) Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotAdvance);
    ASSERT_EQ(screen_->GetState(), State::kItemTab);
    EXPECT_EQ(screen_->GetItemTab().GetSortType(), 7u);
    EXPECT_EQ(screen_->GetItemTab().GetEntries().front().id, 2) << "by kind, the first kind first";
    Press(ObjTeamSetting::kSlotSortWindow);
    Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotBack);
    EXPECT_EQ(screen_->GetState(), State::kItemTab);
    EXPECT_EQ(screen_->GetItemTab().GetSortType(), 7u);
}

TEST_F(ObjTeamSettingTest, BackOnTheTeamRowLeaves) {
    Press(ObjTeamSetting::kSlotBack);
    EXPECT_TRUE(screen_->GetState() == State::kOut || screen_->IsFinished());
    Idle(20);
    EXPECT_TRUE(screen_->IsFinished());
    EXPECT_EQ(CountingTeamStore::writes, 0);
}

// The details key on a member opens the character window on the member's character; the tab
// waits while it is up, and a skill decided there goes into the member at once.
TEST_F(ObjTeamSettingTest, TheCharacterWindowChoosesTheMembersSkill) {
    store_.record.characterProgress[6].level = 19;
    Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotDetails);
    ASSERT_EQ(screen_->GetState(), State::kCharacterWindow);
    EXPECT_EQ(screen_->GetCharacterWindow().GetCharacter(), 6);
    Press(ObjTeamSetting::kSlotUp);
    EXPECT_EQ(screen_->GetTeamTab().GetCursor().area, ObjTeamTab::kMember1) << "the tab waits for the window";
    Press(ObjTeamSetting::kSlotUp);
    Press(ObjTeamSetting::kSlotRight);
    Press(ObjTeamSetting::kSlotAdvance);
    ASSERT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_EQ(screen_->GetWork().GetRecord().members[0].specialSlot, 1);
    EXPECT_TRUE(screen_->GetWork().IsChanged());
    Press(ObjTeamSetting::kSlotUp);
    EXPECT_EQ(screen_->GetTeamTab().GetCursor().area, ObjTeamTab::kStyle) << "the tab takes its keys again";
}

// The pointer reaches the windows: a click on a skill row decides it, one round the window
// closes it; while the skill pop-up is up a click round it closes the pop-up only.
TEST_F(ObjTeamSettingTest, ThePointerReachesTheCharacterWindowAndItsPopup) {
    namespace shapes = teamsetting_mouse_area;
    store_.record.characterProgress[6].level = 19;
    Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotDetails);
    ASSERT_EQ(screen_->GetState(), State::kCharacterWindow);
    Press(ObjTeamSetting::kSlotExplainSkill);
    ASSERT_TRUE(screen_->GetCharacterWindow().GetSkillPopup().IsOpen());
    screen_->HandlePointer(rk::ui::UIPointerMessage::kTapped, shapes::kSkillPopupOutside);
    screen_->Step(0);
    EXPECT_FALSE(screen_->GetCharacterWindow().GetSkillPopup().IsOpen());
    EXPECT_EQ(screen_->GetState(), State::kCharacterWindow);
    screen_->HandlePointer(rk::ui::UIPointerMessage::kTapped, shapes::kFirstSkillRow + 1);
    screen_->Step(0);
    ASSERT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_EQ(screen_->GetWork().GetRecord().members[0].specialSlot, 1);
    Press(ObjTeamSetting::kSlotDetails);
    screen_->HandlePointer(rk::ui::UIPointerMessage::kTapped, shapes::kWindowOutside);
    screen_->Step(0);
    EXPECT_EQ(screen_->GetState(), State::kTeamTab);
}

// Back closes the window without a skill; the character select keeps a skill decided in the
// window for the character it decides next, and the card window opens from the card list.
TEST_F(ObjTeamSettingTest, TheWindowsOpenFromTheCharacterAndCardTabs) {
    store_.record.characterProgress[6].level = 39;
    Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotDetails);
    Press(ObjTeamSetting::kSlotBack);
    ASSERT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_FALSE(screen_->GetWork().IsChanged());
    Press(ObjTeamSetting::kSlotAdvance);
    ASSERT_EQ(screen_->GetState(), State::kCharacterTab);
    Press(ObjTeamSetting::kSlotDetails);
    ASSERT_EQ(screen_->GetState(), State::kCharacterWindow);
    Press(ObjTeamSetting::kSlotRight);
    Press(ObjTeamSetting::kSlotRight);
    Press(ObjTeamSetting::kSlotAdvance);
    ASSERT_EQ(screen_->GetState(), State::kCharacterTab);
    Press(ObjTeamSetting::kSlotAdvance);
    ASSERT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_EQ(screen_->GetWork().GetRecord().members[0].specialSlot, 2);

    store_.record.itemCards[5].cardId = 5;
    store_.record.itemCards[5].categoryType = 4;
    for (int i = 0; i < 3; ++i) Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotAdvance);
    ASSERT_EQ(screen_->GetState(), State::kItemTab);
    Press(ObjTeamSetting::kSlotDetails);
    ASSERT_EQ(screen_->GetState(), State::kItemCardWindow);
    EXPECT_EQ(screen_->GetItemCardWindow().GetCard(), 5);
    Press(ObjTeamSetting::kSlotDetails);
    EXPECT_EQ(screen_->GetState(), State::kItemTab);
}

TEST_F(ObjTeamSettingTest, TheItemCardTabChoosesTheSlotsCard) {
    store_.record.itemCards[3].cardId = 3;
    store_.record.itemCards[3].categoryType = 2;
    for (int i = 0; i < 5; ++i) Press(ObjTeamSetting::kSlotDown);
    Press(ObjTeamSetting::kSlotRight);
    Press(ObjTeamSetting::kSlotAdvance);
    ASSERT_EQ(screen_->GetState(), State::kItemTab);
    EXPECT_EQ(screen_->GetItemTab().CardUnderCursor(), 3);
    Press(ObjTeamSetting::kSlotAdvance);
    EXPECT_EQ(screen_->GetState(), State::kTeamTab);
    EXPECT_EQ(screen_->GetWork().GetRecord().cardIds[1], 3);
    EXPECT_EQ(screen_->GetTeamTab().GetCursor(), (ObjTeamTab::Cursor{ObjTeamTab::kCards, 1}));
    EXPECT_GT(screen_->GetStatusTab().GetTeamLevel(), 0);
}

// The task the sequence makes for the team setting's menu id runs the screen and, once it has
// finished, asks for the previous menu.
TEST_F(ObjTeamSettingTest, TheTaskHostsTheScreenUntilItFinishes) {
    auto* task = static_cast<TeamSettingTask*>(TeamSettingTask::Create(nullptr, game_));
    ASSERT_NE(task, nullptr);
    task->Update();
    ASSERT_EQ(task->GetState(), TeamSettingTask::State::kRun);
    auto* screen = static_cast<ObjTeamSetting*>(task->GetScreen());
    ASSERT_NE(screen, nullptr);
    screen->Step(ScreenSlot(ObjTeamSetting::kSlotBack));
    for (int i = 0; i < 20 && !screen->IsFinished(); ++i) screen->Step(0);
    ASSERT_TRUE(screen->IsFinished());
    EXPECT_FALSE(task->CanLeave());
    for (int i = 0; i < 4; ++i) {
        task->Update();
        game_->RemoveKilledObjects();
    }
    EXPECT_EQ(task->GetState(), TeamSettingTask::State::kDone);
    EXPECT_TRUE(task->CanLeave());
    EXPECT_EQ(TeamSettingTask::Create(nullptr, nullptr), nullptr);
    TaskBase::Kill(task);
}

// The live footers of the game.
std::vector<ObjFooter*> FootersOf(rk::game::GameManager* game) {
    std::vector<ObjFooter*> found;
    for (rk::game::GameObject* object : game->GetObjects()) {
        auto* footer = dynamic_cast<ObjFooter*>(object);
        if (footer != nullptr && !footer->IsKilled()) found.push_back(footer);
    }
    return found;
}

// Opened from the menus, where nothing has made the menus' footer, the task makes one before
// the screen: it shows the screen's guide, a tapped button name acts on the screen, and it goes
// with the task. A footer that lives already is the one used.
TEST_F(ObjTeamSettingTest, FromTheMenusTheTaskGivesTheScreenAFooter) {
    ASSERT_TRUE(FootersOf(game_).empty());
    auto* task = static_cast<TeamSettingTask*>(TeamSettingTask::Create(nullptr, game_));
    ASSERT_NE(task, nullptr);
    task->Update();
    auto* screen = static_cast<ObjTeamSetting*>(task->GetScreen());
    ASSERT_NE(screen, nullptr);
    const std::vector<ObjFooter*> footers = FootersOf(game_);
    ASSERT_EQ(footers.size(), 1u);
    ObjFooter* footer = footers[0];
    EXPECT_EQ(footer->GetReceiver(), screen);
    EXPECT_EQ(footer->GetLabel(), ObjTeamSetting::kFooterPlain) << "the team row's guide";
    rk::ui::PolygonShape shape(nullptr, 0);
    shape.SetKindId(ObjTeamSetting::kCodeDecide);
    rk::ui::UIPointerMessage tap(rk::ui::UIPointerMessage::kTapped, shape);
    EXPECT_TRUE(footer->DispatchMessage(tap));
    screen->Step(0);
    EXPECT_EQ(screen->GetTeamTab().GetCursor().area, ObjTeamTab::kStyle) << "the tapped decide acts";

    const rk::game::GameObjectHandle made(footer);
    TaskBase::Kill(task);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    game_->RemoveKilledObjects();
    EXPECT_FALSE(made.IsAlive());

    auto* kept = static_cast<ObjFooter*>(ObjFooter::Create(&heap_));
    game_->AddGameObject(kept);
    auto* second = static_cast<TeamSettingTask*>(TeamSettingTask::Create(nullptr, game_));
    second->Update();
    EXPECT_EQ(FootersOf(game_), std::vector<ObjFooter*>{kept});
    EXPECT_EQ(kept->GetReceiver(), static_cast<ObjFooterTouchListener*>(static_cast<ObjTeamSetting*>(second->GetScreen())));
    TaskBase::Kill(second);
}

// A scene change that ends the menus ends the task, and the screen goes with it.
TEST_F(ObjTeamSettingTest, TheScreenGoesWithItsTask) {
    auto* task = static_cast<TeamSettingTask*>(TeamSettingTask::Create(nullptr, game_));
    ASSERT_NE(task, nullptr);
    task->Update();
    const rk::game::GameObjectHandle screen(task->GetScreen());
    ASSERT_TRUE(screen.IsAlive());
    TaskBase::Kill(task);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    game_->RemoveKilledObjects();
    EXPECT_FALSE(screen.IsAlive());
}

// Opened straight from the team select, the screen fades in, and once left it fades to black
// and goes back to the team select instead of to a menu.
TEST_F(ObjTeamSettingTest, OpenedFromTheTeamSelectItGoesBackThere) {
    ScreenFade::SetBrightness(0, ScreenFade::kBlack);
    auto* task = static_cast<TeamSettingTask*>(TeamSettingTask::CreateAlt(nullptr, game_));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetMode(), TeamSettingTask::Mode::kDirect);
    task->Update();
    EXPECT_EQ(task->GetState(), TeamSettingTask::State::kFadeIn);
    for (int i = 0; i < 20 && task->GetState() == TeamSettingTask::State::kFadeIn; ++i) task->Update();
    ASSERT_EQ(task->GetState(), TeamSettingTask::State::kRun);
    EXPECT_EQ(ScreenFade::GetBrightness(0), 0.0f);
    auto* screen = static_cast<ObjTeamSetting*>(task->GetScreen());
    ASSERT_NE(screen, nullptr);
    screen->Step(ScreenSlot(ObjTeamSetting::kSlotBack));
    for (int i = 0; i < 20 && !screen->IsFinished(); ++i) screen->Step(0);
    ASSERT_TRUE(screen->IsFinished());
    for (int i = 0; i < 30 && task->GetState() != TeamSettingTask::State::kDone; ++i) {
        task->Update();
        game_->RemoveKilledObjects();
    }
    EXPECT_EQ(task->GetState(), TeamSettingTask::State::kDone);
    EXPECT_EQ(ScreenFade::GetBrightness(0), ScreenFade::kBlack);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneTeamSelect);
    TaskBase::Kill(task);
}

// The sequence makes the team setting for its menu id: opened as its first screen (as the
// team select opens it) the task goes back to the team select; asked for from a menu, to the
// menu.
TEST_F(ObjTeamSettingTest, TheSequenceOpensTheTaskInTheModeItWasReachedBy) {
    RegisterTeamSettingScreen();
    auto* first = new MainMenuSeq(nullptr, game_, TeamSettingTask::kMenuId);
    first->Update();
    auto* direct = dynamic_cast<TeamSettingTask*>(first->GetCurrentScreenTask());
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->GetMode(), TeamSettingTask::Mode::kDirect);
    TaskBase::Kill(first);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    game_->RemoveKilledObjects();
    auto* menus = new MainMenuSeq(nullptr, game_, 1);
    menus->Update();
    MainMenuSeq::RequestScreen(TeamSettingTask::kMenuId);
    for (int i = 0; i < 3; ++i) menus->Update();
    auto* fromMenu = dynamic_cast<TeamSettingTask*>(menus->GetCurrentScreenTask());
    ASSERT_NE(fromMenu, nullptr);
    EXPECT_EQ(fromMenu->GetMode(), TeamSettingTask::Mode::kFromMenu);
    TaskBase::Kill(menus);
}

}  // namespace
}  // namespace app::ui::teamsetting
