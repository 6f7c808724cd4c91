#include "src/ui/teamselect/obj_team_select_panel.h"
#include "src/ui/teamselect/obj_team_select_panel_multi.h"

#include <gtest/gtest.h>

#include "engine/framework/game/game_manager.h"
#include "src/game/state/game_state.h"
#include "src/ui/teamselect/team_setup.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui::teamselect {
namespace {

using PanelState = ObjTeamSelectPanel::State;

// A card of one effect kind, valid or not, with or without its bonus flag.
ItemCardData Card(uint8_t effect, bool bonus, uint8_t grade = 1) {
    ItemCardData card;
    card.Clear();
    card.cardId = 1;
    card.level = 1;
    card.categoryType = grade;
    card.bonusFlag = bonus ? 1 : 0;
    card.skills[0].skillType = effect;
    return card;
}

TEST(TeamEffectLookTest, EffectsAndTheBonusGiveThePatternAndTheIconCrops) {
    struct Case {
        const char* what;
        std::array<ItemCardData, 4> cards;
        uint32_t pattern;
        std::vector<uint32_t> crops;
    };
    const ItemCardData none = [] {
        ItemCardData c;
        c.Clear();
        return c;
    }();
    const Case cases[] = {
        {"no cards", {none, none, none, none}, 0, {}},
        {"kinds 7 and 25", {Card(7, false), Card(25, false), none, none}, 2, {0, 18}},
        {"the bonus flag on one card only", {Card(7, true), none, none, none}, 1, {0}},
        {"the bonus flag on two cards", {Card(7, true), Card(9, true), none, none}, 3, {0, 2, 19}},
        {"a card past the grades counts for nothing", {Card(8, false, 6), none, none, none}, 0, {}},
    };
    for (const Case& c : cases) {
        TeamData team;
        std::copy(c.cards.begin(), c.cards.end(), team.itemCards);
        const ObjTeamSelectPanelBase::TeamEffectLook look = ObjTeamSelectPanelBase::ComputeTeamEffects(team);
        EXPECT_EQ(look.pattern, c.pattern) << c.what;
        ASSERT_EQ(look.iconCount, c.crops.size()) << c.what;
        for (size_t i = 0; i < c.crops.size(); ++i) EXPECT_EQ(look.iconCrops[i], c.crops[i]) << c.what << " icon " << i;
    }
    // Fifteen or more icons show the first pattern and none.
    TeamData many;
    for (uint32_t k = 0; k < 4; ++k) {
        many.itemCards[k] = Card(static_cast<uint8_t>(7 + k), true);
        for (uint32_t s = 1; s < 5; ++s) many.itemCards[k].skills[s].skillType = static_cast<uint8_t>(11 + 4 * k + s - 1);
    }
    const ObjTeamSelectPanelBase::TeamEffectLook crowded = ObjTeamSelectPanelBase::ComputeTeamEffects(many);
    EXPECT_EQ(crowded.pattern, 0u);
    EXPECT_EQ(crowded.iconCount, 0u);
}

TEST(TeamSkillLookTest, ASkillPastTheTableIsOff) {
    TeamData team;
    team.extras[0].style = 0;
    team.extras[1].style = 37;
    team.extras[2].style = 38;
    EXPECT_TRUE(ObjTeamSelectPanelBase::IsSkillOn(team, 0));
    EXPECT_TRUE(ObjTeamSelectPanelBase::IsSkillOn(team, 1));
    EXPECT_FALSE(ObjTeamSelectPanelBase::IsSkillOn(team, 2));
}

// The panel without its layout: every animation ends at once, so each request shows in the
// states it passes through step by step.
class ObjTeamSelectPanelTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        InitNewSaveData(GetPrimarySaveMain());
        panel_ = static_cast<ObjTeamSelectPanel*>(ObjTeamSelectPanel::Create(&heap_));
        PanelSetupDesc desc;
        desc.team = 0;
        panel_->Configure(desc);
        game_->AddGameObject(panel_);
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) panel_->Step();
    }
    // Steps until the panel is in the state, at most `count` steps.
    bool StepTo(PanelState state, int count = 6) {
        for (int i = 0; i < count && panel_->GetState() != state; ++i) panel_->Step();
        return panel_->GetState() == state;
    }
    ObjTeamSelectPanel* panel_ = nullptr;
};

TEST_F(ObjTeamSelectPanelTest, ArrowsInAndOutInOneStepTakeTheInFirstAndTheOutNext) {
    panel_->Open();
    ASSERT_TRUE(StepTo(PanelState::kShown));
    panel_->HideArrows(0);
    Steps(2);
    ASSERT_FALSE(panel_->AreArrowsShown());
    panel_->ShowArrows(0);
    panel_->HideArrows(0);
    panel_->Step();
    EXPECT_TRUE(panel_->AreArrowsShown()) << "only the in request is handled";
    EXPECT_TRUE(panel_->IsArrowsOutRequested()) << "the out request waits";
    panel_->Step();
    EXPECT_FALSE(panel_->AreArrowsShown());
    EXPECT_FALSE(panel_->IsArrowsOutRequested());
}

TEST_F(ObjTeamSelectPanelTest, ADecisionWhileOpeningComesAfterTheOpeningAndAWithdrawalPassesDecided) {
    panel_->Open();
    ASSERT_TRUE(StepTo(PanelState::kOpening, 2));
    panel_->Decide(0);
    EXPECT_FALSE(panel_->IsSettled());
    ASSERT_TRUE(StepTo(PanelState::kShown));
    ASSERT_TRUE(StepTo(PanelState::kDeciding, 2));
    EXPECT_EQ(panel_->GetVoiceCount(), 1u) << "the decide voice plays as the mark comes in";
    panel_->Undecide(0, 0);
    ASSERT_TRUE(StepTo(PanelState::kDecided, 2)) << "the mark's in finishes first";
    ASSERT_TRUE(StepTo(PanelState::kUndeciding, 2));
    EXPECT_TRUE(StepTo(PanelState::kShown, 2));
    EXPECT_TRUE(panel_->IsSettled());
}

TEST_F(ObjTeamSelectPanelTest, ClosingWhileDecidedGoesOutAndSettlesClosed) {
    panel_->Open();
    ASSERT_TRUE(StepTo(PanelState::kShown));
    panel_->Decide(0);
    ASSERT_TRUE(StepTo(PanelState::kDecided));
    Steps(3);
    EXPECT_EQ(panel_->GetState(), PanelState::kDecided) << "decided and open, it stays";
    panel_->Close();
    ASSERT_TRUE(StepTo(PanelState::kClosing, 2));
    ASSERT_TRUE(StepTo(PanelState::kClosed, 3));
    EXPECT_TRUE(panel_->IsSettled());
}

TEST_F(ObjTeamSelectPanelTest, ATeamPastTheSavedSlotsAndTheStoryTeamDrawsNothing) {
    panel_->Open();
    ASSERT_TRUE(StepTo(PanelState::kShown));
    const uint32_t drawn = panel_->GetDrawCount();
    panel_->SetTeam(0, 11);
    panel_->Step();
    EXPECT_EQ(panel_->GetDrawCount(), drawn);
    panel_->SetTeam(0, 9);
    panel_->Step();
    EXPECT_EQ(panel_->GetDrawCount(), drawn + 1);
}

}  // namespace
}  // namespace app::ui::teamselect

namespace app::ui::teamselect {
namespace {

TEST(MultiPanelDeviceTest, TheInputManagersValueWinsOverTheMessagesDeviceKind) {
    struct Case {
        uint32_t kind;
        uint32_t value;
        uint32_t shown;
    };
    for (const Case c : {Case{0, 0xFFFFFFFFu, 0}, Case{1, 0xFFFFFFFFu, 1}, Case{0, 2, 1}, Case{1, 3, 0}, Case{1, 4, 1}}) {
        EXPECT_EQ(ObjTeamSelectPanelMulti::DeviceKindOf(c.kind, c.value), c.shown) << c.kind << " " << c.value;
    }
    EXPECT_STREQ(ObjTeamSelectPanelBase::DevicePatternName(ObjTeamSelectPanelMulti::DeviceKindOf(0, 2)), "PRM_keyboard");
    EXPECT_STREQ(ObjTeamSelectPanelBase::DevicePatternName(ObjTeamSelectPanelMulti::DeviceKindOf(1, 3)), "PRM_gamepad");
}

class MultiPanelTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        InitNewSaveData(GetPrimarySaveMain());
        panel_ = static_cast<ObjTeamSelectPanelMulti*>(ObjTeamSelectPanelMulti::Create(&heap_));
        PanelSetupDesc desc;
        desc.side = 1;
        desc.player = 1;
        panel_->Configure(desc);
        game_->AddGameObject(panel_);
    }
    bool StepTo(ObjTeamSelectPanelMulti::State state, int count = 6) {
        for (int i = 0; i < count && panel_->GetState() != state; ++i) panel_->Step();
        return panel_->GetState() == state;
    }
    ObjTeamSelectPanelMulti* panel_ = nullptr;
};

using MultiState = ObjTeamSelectPanelMulti::State;

TEST_F(MultiPanelTest, TheControlTypeStepComesAfterTheTeamAndWithdrawalsGoBackAStep) {
    panel_->Open();
    ASSERT_TRUE(StepTo(MultiState::kChoosing));
    EXPECT_TRUE(panel_->AreTeamPartsOn());
    EXPECT_FALSE(panel_->AreControlPartsOn());
    panel_->Decide(1);
    ASSERT_TRUE(StepTo(MultiState::kControlTypeIn, 2));
    EXPECT_TRUE(panel_->IsSettled()) << "settled while the selector comes in";
    ASSERT_TRUE(StepTo(MultiState::kControlType, 2));
    EXPECT_FALSE(panel_->AreTeamPartsOn());
    EXPECT_TRUE(panel_->AreControlPartsOn());
    panel_->SelectControlType(1, 4, 0);
    panel_->Step();
    EXPECT_STREQ(panel_->GetLastPress(), "control_select_press_l");
    // Touch on again: the team's parts come back, the control type's go until it is entered anew.
    panel_->SetTouchEnabled(1);
    EXPECT_TRUE(panel_->AreTeamPartsOn());
    EXPECT_FALSE(panel_->AreControlPartsOn());
    panel_->ConfirmControlType(1);
    ASSERT_TRUE(StepTo(MultiState::kConfirming, 2));
    ASSERT_TRUE(StepTo(MultiState::kDecided, 3));
    panel_->CancelControlType(1);
    ASSERT_TRUE(StepTo(MultiState::kReselecting, 2));
    ASSERT_TRUE(StepTo(MultiState::kControlType, 4)) << "withdrawing the confirmation brings the selector back";
    panel_->Undecide(1, 0);
    EXPECT_TRUE(StepTo(MultiState::kChoosing, 3)) << "withdrawing the team takes the selector out";
}

}  // namespace
}  // namespace app::ui::teamselect
