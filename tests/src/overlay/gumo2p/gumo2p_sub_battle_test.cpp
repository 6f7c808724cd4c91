#include "src/overlay/gumo2p/gumo2p_sub_battle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/system/task_manager.h"

namespace Gumo::P2P {
namespace gumo2p_sub_battle_test {

using CutIn = SubCutIn2P_New;

class FakeMatch final : public SubBattleMatch {
public:
    bool IsCutInHidden(uint32_t player) const override { return hidden[player]; }
    uint32_t GetSide(uint32_t player) const override { return player; }
    uint32_t GetStage(uint32_t player) const override { return stage[player]; }
    void ClearStage(uint32_t player) override {
        // The rules never lower a posted loss below itself.
        if (stage[player] < CutIn::kLost) stage[player] = 0;
    }
    float GetSpeed() const override { return 1.0f; }
    int32_t GetChainCount(uint32_t player) const override { return chain[player]; }
    int32_t GetPredictedChain(uint32_t player) const override { return predicted[player]; }
    uint32_t GetExpressionLevel(uint32_t player) const override { return level[player]; }
    bool HasPlayer(uint32_t) const override { return true; }
    bool IsFinished(uint32_t) const override { return false; }
    bool AreEndSequencesDone() const override { return endsDone; }

    bool hidden[2] = {};
    uint32_t level[2] = {};
    uint32_t stage[2] = {};
    int32_t chain[2] = {};
    int32_t predicted[2] = {};
    bool endsDone = false;
};

class SubBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        scope_ = std::make_unique<TaskManager::TreeScope>(&tree_);
        TaskManager::Init();
        display_ = new SubBattle2P(nullptr, &match_);
    }
    void TearDown() override {
        TaskManager::KillAll();
        scope_.reset();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) TaskManager::Execute();
    }
    // Both cut-ins made and settled in their places.
    void Enter() {
        display_->CreateCutIn(0);
        display_->CreateCutIn(1);
        Frames(40);
        ASSERT_EQ(display_->GetCutIn(0)->GetPhase(), CutIn::kActive);
        ASSERT_EQ(display_->GetCutIn(1)->GetPhase(), CutIn::kActive);
    }

    TaskManager::Tree tree_;
    std::unique_ptr<TaskManager::TreeScope> scope_;
    FakeMatch match_;
    SubBattle2P* display_ = nullptr;
};

TEST_F(SubBattleTest, AHiddenPlayerGetsNoCutInAndReleasingLeavesTheDisplayIdle) {
    match_.hidden[1] = true;
    display_->CreateCutIn(0);
    display_->CreateCutIn(1);
    EXPECT_NE(display_->GetCutIn(0), nullptr);
    EXPECT_EQ(display_->GetCutIn(1), nullptr);
    EXPECT_TRUE(display_->IsCutInIdle(1));
    EXPECT_FALSE(display_->IsCutInIdle(0));
    display_->ReleaseCutInUnlessHidden(1);
    display_->ReleaseCutIn(0);
    EXPECT_EQ(display_->GetCutIn(0), nullptr);
    EXPECT_TRUE(display_->IsCutInIdle(0));
    Frames(2);
}

TEST_F(SubBattleTest, ACutInSlidesInFromItsSideToItsPlace) {
    display_->CreateCutIn(0);
    display_->CreateCutIn(1);
    const CutIn* left = display_->GetCutIn(0);
    const CutIn* right = display_->GetCutIn(1);
    EXPECT_EQ(left->GetSlideOffset(), -160.0f);
    EXPECT_EQ(right->GetSlideOffset(), 160.0f);
    EXPECT_EQ(left->GetX(), 80.0f - 960.0f);
    EXPECT_EQ(right->GetX(), 240.0f - 960.0f);
    EXPECT_EQ(left->GetY(), -360.0f);
    Frames(40);
    EXPECT_EQ(left->GetPhase(), CutIn::kActive);
    EXPECT_EQ(left->GetSlideOffset(), 0.0f);
}

TEST_F(SubBattleTest, AnAttackNeedsAnOpponentThatCanBeStruck) {
    struct Case {
        bool opponentMade;
        bool opponentEntered;
        uint32_t expected;
    };
    const Case cases[] = {{false, false, CutIn::kChainHop}, {true, false, CutIn::kChainHop}, {true, true, CutIn::kAttack}};
    for (const Case& c : cases) {
        display_->ReleaseCutIn(0);
        display_->ReleaseCutIn(1);
        display_->CreateCutIn(0);
        if (c.opponentMade) display_->CreateCutIn(1);
        if (c.opponentEntered) Frames(40);
        CutIn* attacker = display_->GetCutIn(0);
        attacker->SetState(CutIn::kAttack);
        EXPECT_EQ(attacker->GetState(), c.expected) << c.opponentMade << c.opponentEntered;
        EXPECT_EQ(attacker->GetWantedFace(), c.expected == CutIn::kAttack ? 3u : 4u);
    }
}

TEST_F(SubBattleTest, PostedRequestsAreTakenOnceAndALossStaysPosted) {
    Enter();
    CutIn* left = display_->GetCutIn(0);
    match_.stage[0] = CutIn::kShaken;
    Frames(1);
    EXPECT_EQ(left->GetState(), CutIn::kShaken);
    EXPECT_EQ(match_.stage[0], 0u) << "the request was taken";
    Frames(80);
    EXPECT_EQ(left->GetState(), CutIn::kIdle) << "the shake ends after a second";
    match_.stage[0] = CutIn::kLost;
    Frames(1);
    EXPECT_EQ(left->GetState(), CutIn::kLost);
    EXPECT_EQ(left->GetPhase(), CutIn::kWaitingForEnd);
    left->SetState(CutIn::kLost);
    EXPECT_EQ(left->GetPhase(), CutIn::kWaitingForEnd) << "a repeated loss changes nothing";
    match_.stage[0] = CutIn::kDropOut;
    Frames(1);
    EXPECT_EQ(left->GetState(), CutIn::kDropOut);
    for (int i = 0; i < 200 && left->GetPhase() != CutIn::kGone; ++i) Frames(1);
    EXPECT_EQ(left->GetPhase(), CutIn::kGone) << "it dropped out of view";
    EXPECT_TRUE(display_->IsCutInIdle(0));
}

TEST_F(SubBattleTest, TheFinalStrikeKnocksALostOpponentOutAndOthersOnlyPushIt) {
    Enter();
    CutIn* left = display_->GetCutIn(0);
    CutIn* right = display_->GetCutIn(1);
    match_.chain[0] = 2;
    match_.predicted[0] = 4;
    const float rightPlace = right->GetX();
    left->SetState(CutIn::kAttack);
    Frames(2);
    EXPECT_EQ(left->GetStrikes(), 1u);
    EXPECT_FLOAT_EQ(right->GetPush(), 7.5f) << "pushed by (chain x 2 + 2) x 1.25";
    Frames(3);
    EXPECT_GT(right->GetX(), rightPlace) << "away from the striker";
    EXPECT_EQ(right->GetPhase(), CutIn::kActive) << "a strike mid-chain only pushes";
    Frames(60);

    match_.chain[0] = 9;
    match_.predicted[0] = 9;
    right->SetState(CutIn::kLost);
    ASSERT_EQ(right->GetPhase(), CutIn::kWaitingForEnd);
    left->SetState(CutIn::kAttack);
    Frames(2);
    EXPECT_EQ(left->GetStrikes(), 2u);
    EXPECT_EQ(right->GetPhase(), CutIn::kKnockedOut);
    for (int i = 0; i < 200 && right->GetPhase() != CutIn::kGone; ++i) Frames(1);
    EXPECT_EQ(right->GetPhase(), CutIn::kGone) << "knocked out of view";
}

// Puts idle blobs into a field, rows from the bottom: R, G, B, Y or P a colour, anything else
// empty.
void LoadBlobRows(Field::GumoFieldBase* field, const std::vector<std::string>& rowsBottomUp) {
    const int32_t width = static_cast<int32_t>(field->GetColumnCount()) - 2;
    const int32_t rows = static_cast<int32_t>(field->GetRowCount()) - field->GetFirstVisibleRow();
    std::vector<uint32_t> codes(static_cast<size_t>(width * rows), 0);
    const std::string colours = "RGBYP";
    for (size_t i = 0; i < rowsBottomUp.size(); ++i) {
        const int32_t r = static_cast<int32_t>(field->GetRowCount()) - 4 - static_cast<int32_t>(i);
        for (int32_t c = 0; c < width && c < static_cast<int32_t>(rowsBottomUp[i].size()); ++c) {
            const size_t colour = colours.find(rowsBottomUp[i][static_cast<size_t>(c)]);
            if (colour != std::string::npos && r >= 0 && r < rows) {
                codes[static_cast<size_t>(r * width + c)] = static_cast<uint32_t>(colour + 1);
            }
        }
    }
    field->LoadPattern(codes.data());
}

// The program's match reads the chain length the field's chain simulation predicts, so a cut-in
// bounces on through a chain and only its last step knocks a lost opponent out.
TEST(ManagerSubBattleMatchTest, TheChainLengthIsTheFieldsPredictionAndNeverBelowTheRunningChain) {
    HeadlessMatch match{HeadlessMatch::Setup{}};
    for (int i = 0; i < 600 && (Manager::GetCurrent() == nullptr || !Manager::GetCurrent()->IsPlaying()); ++i) match.Step();
    ASSERT_NE(Manager::GetCurrent(), nullptr);
    Player::GumoPlayerBase* seat = Manager::GetCurrent()->GetPlayer(0, 0);
    ASSERT_NE(seat, nullptr);
    Field::GumoFieldBase* field = seat->GetField();
    ASSERT_NE(field, nullptr);
    // Four reds standing under a green that falls onto three more greens: two steps.
    LoadBlobRows(field, {"RG", "RG", "RG", "R", "G"});
    field->RunChainSimulator();
    ASSERT_EQ(field->GetSimulatedChain(), 2u);
    ManagerSubBattleMatch reader;
    EXPECT_EQ(reader.GetPredictedChain(0), 2);
    field->SetChainCount(3);
    EXPECT_EQ(reader.GetPredictedChain(0), 3) << "a chain already past the prediction";
}

}  // namespace gumo2p_sub_battle_test
}  // namespace Gumo::P2P
