// The disabled-button mark on its real layout: hidden until a refused key plays it, the key's
// icon chosen, and hidden again when play is not running.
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
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/headless_match.h"
#include "src/system/task_manager.h"
#include "tests/src/ui/cutinview/effect_layout_pack.h"

namespace cutin_test {
namespace {

using Gumo::P2P::cDisableButtonObj;

int32_t IconOf(OrvaniteScenePlayer* mark) {
    const OrvaniteCastRef icon = mark->GetLayer(cDisableButtonObj::kLayer).GetCast(cDisableButtonObj::kIconCast);
    return icon.IsNull() ? -2 : icon.Get()->GetCropIndex(0);
}

class DisableButtonObjTest : public EffectLayoutPackTest {
protected:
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
TEST_F(DisableButtonObjTest, AHiddenMarkShowsTheRefusedKeyAndHidesWhenNothingIsPlayed) {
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
TEST_F(DisableButtonObjTest, TheBossBattlesModeMarksARefusedKeyOfItsFields) {
    GameState::Reset();
    Gumo::P2P::HeadlessMatch::Setup setup;
    setup.gameKind = Gumo::kKindSkillBattleBoss;
    setup.seed = 5;
    setup.displays = true;
    setup.partMakers.uiGame = world_.Game();
    match_ = std::make_unique<Gumo::P2P::HeadlessMatch>(setup);
    ASSERT_NE(match_->GetScene(), nullptr);
    for (int i = 0; i < 400 && match_->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) match_->Step();
    ASSERT_EQ(match_->GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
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

}  // namespace
}  // namespace cutin_test
