#include "src/ui/topmenu/obj_connect_internet_popup.h"

#include <gtest/gtest.h>

#include "engine/framework/game/game_update_queue.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace two_button_popup_test {

using Popup = TwoButtonPopup;
constexpr uint32_t kEntered = rk::ui::UIPointerMessage::kEntered;
constexpr uint32_t kTapped = rk::ui::UIPointerMessage::kTapped;
constexpr uint32_t Slot(uint32_t slot) { return 1u << slot; }

// The pop-ups run without their layouts here, so every animation counts as ended at once.
class TwoButtonPopupTest : public rk::ui::test::UiGameWorld {
protected:
    template <typename T>
    T* Make() {
        auto* popup = static_cast<T*>(T::Create(&heap_));
        game_->AddGameObject(popup);
        return popup;
    }
    static void Frame(Popup* popup) { popup->Update(rk::game::StepTiming{1.0f / 60.0f}, 1); }
    // Open request, opening, open.
    static void Open(Popup* popup) {
        Frame(popup);
        Frame(popup);
        ASSERT_EQ(popup->GetPhase(), Popup::Phase::kOpen);
    }
    // The close request is taken on the next frame and the closed bit the frame after.
    static void RunToClosed(Popup* popup) {
        Frame(popup);
        Frame(popup);
    }
};

struct AnswerCase {
    const char* name;
    uint32_t slots;
    bool answered;
    uint32_t selection;
};

class ConnectAnswerTest : public TwoButtonPopupTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ConnectAnswerTest, OneFrameOfInput) {
    const AnswerCase& c = GetParam();
    auto* popup = Make<ObjConnectInternetPopup>();
    Open(popup);
    popup->HandleInput(c.slots);
    RunToClosed(popup);
    EXPECT_TRUE(popup->IsClosed());
    EXPECT_EQ(popup->IsAnswered(), c.answered);
    EXPECT_EQ(popup->GetSelection(), c.selection);
    EXPECT_EQ(popup->GetPhase(), Popup::Phase::kClosed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConnectAnswerTest,
    ::testing::Values(AnswerCase{"DecideTakesTheSecondButton", Slot(Popup::kSlotDecide), true, 1},
                      AnswerCase{"CancelClosesWithoutAnAnswer", Slot(Popup::kSlotCancel), false, 1},
                      AnswerCase{"DecideAndCancelTogetherCountAsAnswered",
                                 Slot(Popup::kSlotDecide) | Slot(Popup::kSlotCancel), true, 1},
                      AnswerCase{"RightWrapsToTheFirstButtonBeforeTheDecide",
                                 Slot(Popup::kSlotRight) | Slot(Popup::kSlotDecide), true, 0},
                      AnswerCase{"LeftFromTheSecondButtonReachesTheFirst",
                                 Slot(Popup::kSlotLeft) | Slot(Popup::kSlotDecide), true, 0}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(TwoButtonPopupTest, MovesWrapOverTheTwoButtons) {
    auto* popup = Make<ObjConnectInternetPopup>();
    Open(popup);
    for (uint32_t expected : {0u, 1u, 0u}) {
        popup->HandleInput(Slot(Popup::kSlotRight));
        EXPECT_EQ(popup->GetSelection(), expected);
    }
    popup->HandleInput(Slot(Popup::kSlotLeft));
    EXPECT_EQ(popup->GetSelection(), 1u);
    EXPECT_EQ(popup->GetSounds().cursor, 4u);
}

TEST_F(TwoButtonPopupTest, PointerIsIgnoredUntilOpenAndAfterTheCloseRequest) {
    auto* popup = Make<ObjConnectInternetPopup>();
    popup->HandlePointer(kTapped, Popup::kShapeFirstButton);
    Frame(popup);
    ASSERT_EQ(popup->GetPhase(), Popup::Phase::kOpening);
    popup->HandlePointer(kTapped, Popup::kShapeFirstButton);
    EXPECT_EQ(popup->GetFlags() & (Popup::kFlagAnswered | Popup::kFlagCloseRequest), 0);
    Frame(popup);
    popup->HandlePointer(kTapped, Popup::kShapeBackdrop);
    Frame(popup);
    ASSERT_EQ(popup->GetPhase(), Popup::Phase::kClosing);
    popup->HandlePointer(kTapped, Popup::kShapeFirstButton);
    EXPECT_FALSE(popup->IsAnswered());
}

TEST_F(TwoButtonPopupTest, HoveringTheSelectedButtonChangesNothing) {
    auto* popup = Make<ObjConnectInternetPopup>();
    Open(popup);
    popup->HandlePointer(kEntered, Popup::kShapeSecondButton);
    EXPECT_EQ(popup->GetSelection(), 1u);
    EXPECT_EQ(popup->GetSounds().cursor, 0u);
    popup->HandlePointer(kEntered, Popup::kShapeFirstButton);
    EXPECT_EQ(popup->GetSelection(), 0u);
    EXPECT_EQ(popup->GetSounds().cursor, 1u);
}

TEST_F(TwoButtonPopupTest, ClicksSelectThenDecideAndTheBackdropCancels) {
    auto* popup = Make<ObjConnectInternetPopup>();
    Open(popup);
    popup->HandlePointer(kTapped, Popup::kShapeWindow);
    EXPECT_EQ(popup->GetFlags(), 0);
    popup->HandlePointer(kTapped, Popup::kShapeFirstButton);
    EXPECT_TRUE(popup->IsAnswered());
    EXPECT_EQ(popup->GetSelection(), 0u);

    auto* other = Make<ObjConnectInternetPopup>();
    Open(other);
    other->HandlePointer(kTapped, Popup::kShapeBackdrop);
    RunToClosed(other);
    EXPECT_TRUE(other->IsClosed());
    EXPECT_FALSE(other->IsAnswered());
}

TEST_F(TwoButtonPopupTest, ReopeningAsksAgainFromTheSecondButton) {
    auto* popup = Make<ObjConnectInternetPopup>();
    Open(popup);
    popup->HandleInput(Slot(Popup::kSlotLeft) | Slot(Popup::kSlotDecide));
    RunToClosed(popup);
    ASSERT_TRUE(popup->IsClosed());
    popup->StoreSetupU32(ObjConnectInternetPopup::kModeConnect);
    popup->Reopen();
    EXPECT_EQ(popup->GetFlags(), Popup::kFlagOpenRequest);
    EXPECT_EQ(popup->GetSelection(), 1u);
    Open(popup);
    popup->HandleInput(Slot(Popup::kSlotDecide));
    RunToClosed(popup);
    EXPECT_TRUE(popup->IsAnswered());
    EXPECT_EQ(popup->GetSelection(), 1u);
}

TEST_F(TwoButtonPopupTest, TheMultiplayerPopupDecidesAClickWithTheHoveredSelection) {
    auto* popup = Make<ObjMinnadePopupNx>();
    Open(popup);
    EXPECT_EQ(popup->GetSelection(), 0u);
    popup->HandlePointer(kTapped, Popup::kShapeSecondButton);
    EXPECT_TRUE(popup->IsAnswered());
    EXPECT_EQ(popup->GetSelection(), 0u);
}

// The game's own step, not a direct call, opens a pop-up: one the game never scheduled would
// wait closed for ever, and the screen that asked with it (the title's quit question shares
// this base).
TEST_F(TwoButtonPopupTest, TheGamesStepOpensTheQuestion) {
    auto* popup = Make<ObjConnectInternetPopup>();
    rk::game::GameUpdateQueue queue(&heap_);
    queue.SetHandler(rk::game::GameUpdateCommand::kKindObject,
                     [](const rk::game::GameUpdateCommand& command, uint32_t phase, const rk::game::StepTiming* timing) {
                         static_cast<rk::game::GameObject*>(command.target)->Update(*timing, phase);
                     });
    const rk::game::StepTiming timing{1.0f / 60.0f};
    for (int32_t frame = 0; frame < 2; ++frame) {
        for (uint32_t phase = 0; phase < rk::game::GameManager::kPhaseCount; ++phase) {
            game_->UpdateLayer(Popup::kLayer, phase, timing, queue);
        }
    }
    EXPECT_EQ(popup->GetPhase(), Popup::Phase::kOpen);
}

}  // namespace two_button_popup_test
}  // namespace app::ui
