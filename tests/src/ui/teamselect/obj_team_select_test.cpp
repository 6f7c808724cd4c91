#include "src/ui/teamselect/obj_team_select.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_layer.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/ui/outgame_context.h"
#include "src/ui/teamselect/obj_team_select_input.h"
#include "src/ui/teamselect/obj_team_select_panel.h"
#include "src/ui/teamselect/obj_team_select_panel_club.h"
#include "src/ui/teamselect/obj_team_select_panel_multi.h"
#include "src/ui/teamselect/obj_team_select_user.h"
#include "src/ui/teamselect/team_setup.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/ui/teamselect/team_select_probe.h"

namespace app::ui::teamselect {
namespace {

using Slot = ObjTeamSelectUser::Slot;
using UserState = ObjTeamSelectUser::State;
using ScreenState = ObjTeamSelect::State;
using PanelState = ObjTeamSelectPanel::State;

TeamSelectKeys Press(Slot slot) { return {1u << slot, 0, 1u << slot}; }
TeamSelectKeys Repeat(Slot slot) { return {0, 1u << slot, 1u << slot}; }

// The screen of one or two people, without its layout (every animation ends at once), run
// frame by frame as the game runs it; the users get the keys the test gives them.
class ObjTeamSelectTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        InitNewSaveData(GetPrimarySaveMain());
        ScreenFade::SetBrightness(0, 0.0f);
        remembered_ = {};
        scope_ = std::make_unique<OutgameContextScope>(&remembered_);
        probe_ = new (&heap_) test::LayerProbe(&heap_);
        game_->AddGameObject(probe_);
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        scope_.reset();
        UiGameWorld::TearDown();
    }
    void Open(uint8_t players, uint8_t computers, TeamSelectKind kind = TeamSelectKind::kNormal) {
        GameState::MatchSettings settings = *GetGameState();
        settings.playerCount = players;
        SetMatchSettings(&settings);
        screen_ = static_cast<ObjTeamSelect*>(ObjTeamSelect::Create(&heap_));
        TeamSelectSetup setup;
        setup.kind = kind;
        setup.playerCount = players;
        setup.computerCount = computers;
        screen_->Configure(setup);
        game_->AddGameObject(screen_);
        ASSERT_TRUE(RunUntil([&] { return screen_->GetState() == ScreenState::kSelect; }, 20));
        Frames(3);
    }
    ObjTeamSelectUser* User(uint32_t player) { return screen_->GetContext().FindUser(player); }
    ObjTeamSelectPanel* Panel(uint32_t side) { return static_cast<ObjTeamSelectPanel*>(screen_->GetPanel(side)); }
    // One frame: the users with their keys, every other object of the layer by its update.
    void Frame(const std::vector<std::pair<uint32_t, TeamSelectKeys>>& keys = {}) {
        const auto& objects = game_->GetLayer(kTeamSelectLayer)->GetObjects();
        rk::game::StepTiming timing;
        timing.deltaTime = 1.0f / 60.0f;
        for (uint64_t i = 0; i < objects.Count(); ++i) {
            rk::game::GameObject* object = objects[i];
            if (object->IsKilled()) continue;
            if (auto* user = dynamic_cast<ObjTeamSelectUser*>(object)) {
                TeamSelectKeys given;
                for (const auto& [player, k] : keys) {
                    if (user->GetPlayer() == static_cast<int16_t>(player)) given = k;
                }
                user->Step(given);
            } else {
                object->Update(timing, 0);
            }
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Give(uint32_t player, TeamSelectKeys keys) {
        Frame({{player, keys}});
        Frames(10);
    }
    template <typename Done>
    bool RunUntil(Done done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Frame();
        return done();
    }

    OutgameContext remembered_;
    std::unique_ptr<OutgameContextScope> scope_;
    test::LayerProbe* probe_ = nullptr;
    ObjTeamSelect* screen_ = nullptr;
};

TEST_F(ObjTeamSelectTest, APersonDecidesHisTeamThenTheComputersAndTheTeamsGoIntoTheSetups) {
    remembered_.teamSelectSingle = 2;
    Open(2, 1);
    ObjTeamSelectUser* user = User(0);
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->Entries().size(), 2u) << "the one person also edits the computer's team";
    EXPECT_EQ(user->Entries()[0].team, 2u) << "the last visit's team comes back";
    EXPECT_EQ(screen_->GetFooterLabel(), 27);
    Give(0, Press(Slot::kAdvance));
    EXPECT_EQ(user->Entries()[0].decided, 1);
    EXPECT_EQ(Panel(0)->GetState(), PanelState::kDecided);
    EXPECT_FALSE(Panel(0)->AreArrowsShown());
    EXPECT_TRUE(Panel(1)->AreArrowsShown()) << "the arrows move on to the computer's side";
    EXPECT_EQ(screen_->GetFooterLabel(), 0);
    // The computer's team: two down from 0.
    Give(0, Press(Slot::kDown));
    Give(0, Press(Slot::kDown));
    EXPECT_EQ(Panel(1)->GetTeam(), 2);
    Give(0, Press(Slot::kAdvance));
    ASSERT_TRUE(RunUntil([&] { return screen_->IsFinished(); }, 30));
    EXPECT_EQ(screen_->GetResult(), ObjTeamSelectBase::kResultDecided);
    EXPECT_EQ(remembered_.teamSelectSingle, 2);
    for (uint32_t p = 0; p < 2; ++p) {
        const GameState::PlayerSetup* setup = GetPlayerSetup(&p);
        EXPECT_EQ(setup->teamData, &GetTeamDataTable()->teams[p]) << p;
        EXPECT_EQ(setup->characterId, GetSkillBattleProgress()[2].members[0].characterId) << p;
    }
}

TEST_F(ObjTeamSelectTest, BackWithNothingDecidedLeavesAndWithATeamDecidedWithdrawsIt) {
    Open(2, 1);
    ObjTeamSelectUser* user = User(0);
    Give(0, Press(Slot::kAdvance));
    ASSERT_EQ(user->Entries()[0].decided, 1);
    Give(0, Press(Slot::kBack));
    EXPECT_EQ(user->Entries()[0].decided, 0) << "the last decided entry is withdrawn";
    EXPECT_FALSE(user->WantsBack());
    EXPECT_EQ(Panel(0)->GetState(), PanelState::kShown);
    EXPECT_EQ(screen_->GetState(), ScreenState::kSelect);
    Give(0, Press(Slot::kBack));
    EXPECT_TRUE(user->WantsBack());
    ASSERT_TRUE(RunUntil([&] { return screen_->IsFinished(); }, 30));
    EXPECT_EQ(screen_->GetResult(), ObjTeamSelectBase::kResultBack);
}

TEST_F(ObjTeamSelectTest, TheTeamCursorWrapsOnAPressAndStopsOnARepeat) {
    Open(2, 1);
    ObjTeamSelectUser* user = User(0);
    struct Step {
        TeamSelectKeys keys;
        uint32_t team;
    };
    const Step steps[] = {
        {Repeat(Slot::kUp), 0}, {Press(Slot::kUp), 9}, {Repeat(Slot::kDown), 9}, {Press(Slot::kDown), 0},
        {Press(Slot::kDown), 1}, {Repeat(Slot::kUp), 0},
    };
    for (const Step& step : steps) {
        Give(0, step.keys);
        EXPECT_EQ(user->GetChosenTeam(), step.team);
        EXPECT_EQ(Panel(0)->GetTeam(), step.team);
    }
    EXPECT_EQ(SavedTeamIndexOf(GetTeamDataTable()->teams[0]), 0) << "the table follows the cursor";
}

TEST_F(ObjTeamSelectTest, TwoPeopleKeepTheirTeamsForTheNextVisitAndOnlyPlayerZeroLeaves) {
    remembered_.teamSelectFirstOffline = 4;
    remembered_.teamSelectSecondOffline = 7;
    Open(2, 0);
    ASSERT_NE(User(1), nullptr);
    EXPECT_EQ(User(0)->Entries()[0].team, 4u);
    EXPECT_EQ(User(1)->Entries()[0].team, 7u);
    Give(1, Press(Slot::kBack));
    EXPECT_FALSE(User(1)->WantsBack()) << "the second player cannot leave the screen";
    EXPECT_EQ(screen_->GetState(), ScreenState::kSelect);
    Give(0, Press(Slot::kDown));
    Give(0, Press(Slot::kAdvance));
    Give(1, Press(Slot::kAdvance));
    // Without a first pad both take the control-type step: right from the saved type, then
    // decide; the panel plays the press to the right.
    ASSERT_EQ(User(0)->GetState(), UserState::kChooseControlType);
    auto* left = static_cast<ObjTeamSelectPanelMulti*>(screen_->GetPanel(0));
    ASSERT_EQ(left->GetState(), ObjTeamSelectPanelMulti::State::kControlType);
    const uint32_t before = left->GetControlType();
    Give(0, Press(Slot::kRight));
    EXPECT_EQ(left->GetControlType(), before == 8 ? 0u : before + 1);
    EXPECT_STREQ(left->GetLastPress(), "control_select_press_r");
    Give(0, Press(Slot::kAdvance));
    EXPECT_EQ(left->GetState(), ObjTeamSelectPanelMulti::State::kDecided);
    EXPECT_FALSE(screen_->IsFinished()) << "the second player has not confirmed";
    Give(1, Press(Slot::kAdvance));
    ASSERT_TRUE(RunUntil([&] { return screen_->IsFinished(); }, 30));
    EXPECT_EQ(ControlTypeOf(GetTeamDataTable()->teams[0]), left->GetControlType());
    EXPECT_EQ(screen_->GetResult(), ObjTeamSelectBase::kResultDecided);
    EXPECT_EQ(remembered_.teamSelectFirstOffline, 5);
    EXPECT_EQ(remembered_.teamSelectSecondOffline, 7);
}

TEST_F(ObjTeamSelectTest, ATouchedArrowMovesTheCursorOnlyForThePlayerWhoseArrowItIs) {
    Open(2, 1);
    // A tap reaches the panel's handler only with touch enabled and the arrows shown.
    ObjTeamSelectPanel* own = Panel(0);
    ASSERT_TRUE(own->IsTouchEnabled());
    own->OnTouchPart(ObjTeamSelectPanelBase::kPartArrowDown);
    Panel(1)->OnTouchPart(ObjTeamSelectPanelBase::kPartArrowDown);
    EXPECT_EQ(probe_->touches, std::vector<uint32_t>{ObjTeamSelectPanelBase::kPartArrowDown})
        << "the computer's side shows no arrows and sends nothing";
}

TEST_F(ObjTeamSelectTest, AnotherMachinesSlotBecomesItsPlayersTeamAndDecision) {
    Open(2, 0, TeamSelectKind::kOnline);
    ObjTeamSelectInput* input = screen_->GetContext().GetInput();
    ASSERT_NE(input, nullptr);
    ObjTeamSelectUser* remote = User(1);
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->GetDevice(), -1) << "the other machine's player has no device here";
    uint8_t slot[kSharedSlotSize] = {};
    input->ApplyRemoteSlot(1, slot);
    EXPECT_TRUE(input->GetQueue().empty()) << "a slot without the team select's code says nothing";
    FillSharedSelection(slot, 6);
    slot[shared_slot::kCharacters + 1] = 60;  // past the last character
    input->ApplyRemoteSlot(1, slot);
    Frames(3);
    const TeamData& entry = GetTeamDataTable()->teams[1];
    EXPECT_EQ(ReceivedOf(entry), 1);
    EXPECT_EQ(SavedTeamIndexOf(entry), 6);
    EXPECT_EQ(entry.heads[0].characterId, GetSkillBattleProgress()[6].members[0].characterId);
    EXPECT_EQ(entry.heads[1].characterId, kNoCharacterId) << "a peer's character past the last is none";
    auto* other = static_cast<ObjTeamSelectPanelClub*>(screen_->GetPanel(1));
    EXPECT_FALSE(other->IsOwn()) << "the other user's panel";
    EXPECT_TRUE(static_cast<ObjTeamSelectPanelClub*>(screen_->GetPanel(0))->IsOwn());
    EXPECT_EQ(other->GetTeam(), 6);
    slot[shared_slot::kFlags] = shared_slot::kFlagDecided;
    input->ApplyRemoteSlot(1, slot);
    Frames(3);
    EXPECT_EQ(remote->Entries()[0].decided, 1);
}

}  // namespace
}  // namespace app::ui::teamselect
