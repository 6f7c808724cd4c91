#include "src/ui/newrecord/obj_new_record_update_popup.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/framework/game/game_manager.h"
#include "engine/ui/collision/ui_pointer_message.h"

#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace new_record_update_popup_test {

using Popup = ObjNewRecordUpdatePopup;
constexpr uint32_t Slot(uint32_t slot) { return 1u << slot; }

// The pop-up runs without its layout here, so every animation counts as ended at once.
class NewRecordUpdatePopupTest : public rk::ui::test::UiGameWorld {
protected:
    Popup* Make(uint32_t player) {
        auto* popup = static_cast<Popup*>(Popup::Create(&heap_));
        popup->StoreSetupU32(player);
        game_->AddGameObject(popup);
        return popup;
    }
    static void Frame(Popup* popup) { popup->Update(rk::game::StepTiming{1.0f / 60.0f}, 1); }
    static void Open(Popup* popup) {
        Frame(popup);
        Frame(popup);
        ASSERT_EQ(popup->GetPhase(), Popup::Phase::kOpen);
    }
    static void RunToClosed(Popup* popup) {
        Frame(popup);
        Frame(popup);
    }
};

struct AnswerCase {
    const char* name;
    uint32_t slots;
    uint32_t selection;
};

class NewRecordAnswerTest : public NewRecordUpdatePopupTest, public ::testing::WithParamInterface<AnswerCase> {};

// Every way out is an answer: a cancel, even with "yes" selected, answers "no".
TEST_P(NewRecordAnswerTest, EveryWayOutAnswers) {
    const AnswerCase& c = GetParam();
    Popup* popup = Make(0);
    Open(popup);
    EXPECT_EQ(popup->GetSelection(), Popup::kNo) << "no is selected first";
    popup->HandleInput(c.slots);
    RunToClosed(popup);
    EXPECT_TRUE(popup->IsClosed());
    EXPECT_TRUE(popup->IsAnswered());
    EXPECT_EQ(popup->GetSelection(), c.selection);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NewRecordAnswerTest,
    ::testing::Values(AnswerCase{"DecideAtOnceSaysNo", Slot(Popup::kSlotDecide), Popup::kNo},
                      AnswerCase{"RightThenDecideSaysYes", Slot(Popup::kSlotRight) | Slot(Popup::kSlotDecide), Popup::kYes},
                      AnswerCase{"CancelSaysNo", Slot(Popup::kSlotCancel), Popup::kNo},
                      AnswerCase{"CancelWithYesSelectedSaysNo", Slot(Popup::kSlotRight) | Slot(Popup::kSlotCancel),
                                 Popup::kNo}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(NewRecordUpdatePopupTest, TheBackdropsClickAnswersNo) {
    Popup* popup = Make(1);
    Open(popup);
    popup->HandleInput(Slot(Popup::kSlotRight));
    popup->HandlePointer(rk::ui::UIPointerMessage::kTapped, Popup::kShapeBackdrop);
    RunToClosed(popup);
    EXPECT_TRUE(popup->IsAnswered());
    EXPECT_EQ(popup->GetSelection(), Popup::kNo);
}

// The match polls the question through its port; deleting the port takes the pop-up away,
// and a pop-up gone without the port's say holds the results up no longer.
TEST_F(NewRecordUpdatePopupTest, ThePortFollowsThePopupAndRemovesIt) {
    std::unique_ptr<Gumo::P2P::RecordQuestionPort> question = MakeNewRecordQuestion(game_, 3);
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(question->IsClosed());
    EXPECT_FALSE(question->IsAnswered());
    EXPECT_EQ(MakeNewRecordQuestion(game_, Popup::kMostPlayers), nullptr) << "only four players have a question";
    question.reset();
    game_->RemoveKilledObjects();
    EXPECT_EQ(game_->GetObjects().Count(), 0u);
}

}  // namespace new_record_update_popup_test
}  // namespace app::ui
