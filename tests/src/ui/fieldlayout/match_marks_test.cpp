// The marks a match shows over its fields, on their real layouts: the disabled-button mark, hidden
// until a refused key plays it, and the charge warning, which comes in, loops and goes out.
#include "src/overlay/gumo2p/effect/charge_warning_effect_task.h"
#include "src/overlay/gumo2p/disable_button_obj.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/orvanite/cast.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/mode/gumo_game_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/graphic/layout/orvanite_layer_ref.h"
#include "src/overlay/gumo2p/effect/effect_2p.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/system/task_manager.h"
#include "tests/src/ui/cutin/effect_layout_pack.h"

namespace cutin_test {
namespace {

using Gumo::P2P::ChargeWarningEffectTask;
using Gumo::P2P::cDisableButtonObj;

int32_t IconOf(OrvaniteScenePlayer* mark) {
    const OrvaniteCastRef icon = mark->GetLayer(cDisableButtonObj::kLayer).GetCast(cDisableButtonObj::kIconCast);
    return icon.IsNull() ? -2 : icon.Get()->GetCropIndex(0);
}

class MatchMarksTest : public EffectLayoutPackTest {
protected:
    // A match of the kind drawn through the test's game, stepped until play has begun.
    void StartMatch(int32_t gameKind) {
        GameState::Reset();
        Gumo::P2P::HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.seed = 5;
        setup.displays = true;
        setup.partMakers.uiGame = world_.Game();
        match_ = std::make_unique<Gumo::P2P::HeadlessMatch>(setup);
        ASSERT_NE(match_->GetScene(), nullptr);
        for (int i = 0; i < 400 && match_->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) match_->Step();
        ASSERT_EQ(match_->GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    }

    void ReleaseLayouts() override {
        match_.reset();
        TaskManager::KillGroup(cDisableButtonObj::kTaskGroup);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }

    std::unique_ptr<Gumo::P2P::HeadlessMatch> match_;
};

// Outside a match there is no seat player: a hidden mark shows with the key's icon, a shown
// one is left to finish, and its step hides it since nothing is being played.
TEST_F(MatchMarksTest, AHiddenMarkShowsTheRefusedKeyAndHidesWhenNothingIsPlayed) {
    auto* task = new cDisableButtonObj(nullptr, 0, world_.Game());
    OrvaniteScenePlayer* mark = task->GetPlayer();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->IsHidden());
    EXPECT_EQ(mark->GetPriority(), cDisableButtonObj::kDrawPriority);
    EXPECT_TRUE(task->Play(1));
    EXPECT_FALSE(mark->IsHidden());
    EXPECT_EQ(IconOf(mark), 1);
    EXPECT_FALSE(task->Play(0)) << "no person in the seat: the running mark is left alone";
    EXPECT_EQ(IconOf(mark), 1);
    task->Update();
    EXPECT_TRUE(mark->IsHidden());
    task->Update();
    EXPECT_TRUE(mark->IsHidden()) << "a hidden mark stays hidden";
}

// The boss battle's fields make a mark per display slot through the game mode, which then
// shows a person's refused key over the piece and stays quiet for a slot without a field.
TEST_F(MatchMarksTest, TheBossBattlesModeMarksARefusedKeyOfItsFields) {
    StartMatch(Gumo::kKindSkillBattleBoss);
    Gumo::MatchContextScope scope(&match_->GetContext());
    Gumo::GameMode::Base* mode = Gumo::GameMode::Base::GetCurrent();
    ASSERT_NE(mode, nullptr);
    cDisableButtonObj* marks[2] = {};
    for (TaskBase* t = mode->GetFirstChild(); t != nullptr; t = t->GetNextSibling()) {
        if (auto* mark = dynamic_cast<cDisableButtonObj*>(t); mark != nullptr && mark->GetSeat() < 2) {
            marks[mark->GetSeat()] = mark;
        }
    }
    ASSERT_NE(marks[0], nullptr);
    ASSERT_NE(marks[1], nullptr);
    EXPECT_TRUE(mode->ShowDisabledButton(0, 1, 3.0f, 5.0f));
    OrvaniteScenePlayer* shown = marks[0]->GetPlayer();
    EXPECT_FALSE(shown->IsHidden());
    EXPECT_EQ(IconOf(shown), 1);
    EXPECT_NE(shown->position[0], 0.0f) << "placed over the piece, off the screen's centre";
    EXPECT_TRUE(mode->ShowDisabledButton(0, 0, 3.0f, 5.0f)) << "a person's mark restarts with the new key";
    EXPECT_EQ(IconOf(shown), 0);
    EXPECT_TRUE(mode->ShowDisabledButton(1, 0, 3.0f, 5.0f));
    EXPECT_FALSE(marks[1]->GetPlayer()->IsHidden());
    EXPECT_FALSE(mode->ShowDisabledButton(2, 0, 3.0f, 5.0f));
    EXPECT_FALSE(mode->ShowDisabledButton(9, 0, 3.0f, 5.0f));
    // The key is usable again (no rotation lock): the next step hides the mark.
    marks[0]->Update();
    EXPECT_TRUE(shown->IsHidden());
}

TEST(ChargeWarningPlacingTest, EachKindPlacesTheWarningOnItsOwnLayoutBySide) {
    const struct {
        int32_t kind;
        uint32_t side;
        const char* scene;
        const char* layer;
    } cases[] = {
        {Gumo::kKindNormal, 1, "Layout_classic_2p", "classic_2p_1p"},
        {Gumo::kKindFever, 2, "Layout_classic_2p", "classic_2p_2p"},
        {Gumo::kKindParty, 2, "Layout_party_2p", "party_2p_2p"},
        {Gumo::kKindSkillBattle, 1, "Layout_ability_duel_2p", "ability_duel_2p_1p"},
        {Gumo::kKindSkillBattleBoss, 2, "Layout_ability_duel_2p", "ability_duel_2p_2p"},
    };
    for (const auto& c : cases) {
        const ChargeWarningEffectTask::Placing placing = ChargeWarningEffectTask::PlacingOf(c.kind, c.side);
        EXPECT_EQ(placing.scene, c.scene) << c.kind;
        EXPECT_EQ(placing.layer, c.layer) << c.kind;
    }
}

// The effect manager makes the warning under the player's display at its side's place; it comes
// in, loops until it is taken out, then hides until it is started again.
TEST_F(MatchMarksTest, TheChargeWarningComesInLoopsAndGoesOut) {
    StartMatch(Gumo::kKindNormal);
    Gumo::MatchContextScope scope(&match_->GetContext());
    Gumo::P2P::Effect2P* effect = match_->GetScene()->GetEffect();
    ASSERT_NE(effect, nullptr);
    auto* left = static_cast<ChargeWarningEffectTask*>(effect->RequestChargeWarning(0));
    auto* right = static_cast<ChargeWarningEffectTask*>(effect->RequestChargeWarning(1));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(match_->GetScene()->GetField(0)->GetFirstChild(), left) << "the newest child of its display";
    OrvaniteScenePlayer* mark = right->GetPlayer();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->IsHidden());
    EXPECT_GT(mark->position[0], left->GetPlayer()->position[0]) << "the second player's side stands to the right";
    right->Start(ChargeWarningEffectTask::kIn);
    EXPECT_FALSE(mark->IsHidden());
    int frames = 0;
    while (right->GetPhase() == ChargeWarningEffectTask::kIn && frames < 200) {
        right->Update();
        ++frames;
    }
    EXPECT_EQ(right->GetPhase(), ChargeWarningEffectTask::kLoop);
    for (int i = 0; i < 200; ++i) right->Update();
    EXPECT_EQ(right->GetPhase(), ChargeWarningEffectTask::kLoop) << "the loop runs until the warning is taken out";
    EXPECT_FALSE(mark->IsHidden());
    right->Start(ChargeWarningEffectTask::kOut);
    for (int i = 0; i < 200 && right->IsActive(); ++i) right->Update();
    EXPECT_FALSE(right->IsActive());
    EXPECT_TRUE(mark->IsHidden());
    right->Update();
    EXPECT_TRUE(mark->IsHidden()) << "hidden until the next start";
}

}  // namespace
}  // namespace cutin_test
