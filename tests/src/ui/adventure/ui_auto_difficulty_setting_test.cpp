#include "src/ui/adventure/ui_auto_difficulty_setting.h"

#include <gtest/gtest.h>

#include "engine/ui/collision/ui_pointer_message.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

using State = UIAutoDifficultySetting::State;
constexpr uint32_t Slot(uint32_t slot) { return 1u << slot; }
constexpr uint32_t kTap = rk::ui::UIPointerMessage::kTapped;
constexpr uint32_t kEnter = rk::ui::UIPointerMessage::kEntered;

// The window in a game without its layout: it runs its states and answers as it would drawn,
// its animations counting as played at once.
class UIAutoDifficultySettingTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        window_ = static_cast<UIAutoDifficultySetting*>(UIAutoDifficultySetting::Create(&heap_));
        game_->AddGameObject(window_);
    }
    // Requests the window and steps it until it takes its answer.
    void OpenToActive() {
        window_->RequestOpen();
        for (int i = 0; i < 4 && window_->GetState() != State::kActive; ++i) window_->Step();
        ASSERT_EQ(window_->GetState(), State::kActive);
    }
    void StepToClosed() {
        for (int i = 0; i < 8 && !window_->IsClosed(); ++i) window_->Step();
    }
    UIAutoDifficultySetting* window_ = nullptr;
};

TEST_F(UIAutoDifficultySettingTest, AtRestItIsClosedOnNoAndDeaf) {
    EXPECT_EQ(window_->GetState(), State::kWait);
    EXPECT_TRUE(window_->IsClosed());
    EXPECT_EQ(window_->GetSelection(), AutoDifficultyQuestion::kSelectionNo);
    window_->HandleInput(Slot(UIAutoDifficultySetting::kSlotRight) | Slot(UIAutoDifficultySetting::kSlotDecide));
    window_->Step();
    EXPECT_EQ(window_->GetSelection(), AutoDifficultyQuestion::kSelectionNo) << "no request, no input";
    EXPECT_FALSE(window_->IsDecided());
    EXPECT_EQ(window_->GetState(), State::kWait);
}

// Opened on NO, a cursor action moves to YES (and back); decide presses the chosen button and
// the window closes with that answer.
TEST_F(UIAutoDifficultySettingTest, ACursorMoveThenDecideAnswersYes) {
    OpenToActive();
    EXPECT_FALSE(window_->IsClosed());
    EXPECT_TRUE(window_->IsListening());
    window_->HandleInput(Slot(UIAutoDifficultySetting::kSlotLeft));
    EXPECT_EQ(window_->GetSelection(), AutoDifficultyQuestion::kSelectionYes);
    window_->HandleInput(Slot(UIAutoDifficultySetting::kSlotRight));
    EXPECT_EQ(window_->GetSelection(), AutoDifficultyQuestion::kSelectionNo);
    window_->HandleInput(Slot(UIAutoDifficultySetting::kSlotRight));
    EXPECT_EQ(window_->GetSounds().cursor, 3u);
    window_->HandleInput(Slot(UIAutoDifficultySetting::kSlotDecide));
    window_->Step();
    EXPECT_EQ(window_->GetState(), State::kPressed);
    EXPECT_EQ(window_->GetSounds().decide, 1u);
    StepToClosed();
    EXPECT_TRUE(window_->IsClosed());
    EXPECT_FALSE(window_->IsCancelled());
    EXPECT_FALSE(window_->IsOpenRequested());
    EXPECT_FALSE(window_->IsListening());
    EXPECT_EQ(window_->GetSelection(), AutoDifficultyQuestion::kSelectionYes);
}

// A cancel closes without an answer and keeps the selection; the window asks again only once
// it has been rearmed, and opens on the selection it kept.
TEST_F(UIAutoDifficultySettingTest, ACancelKeepsTheSelectionAndNeedsARearm) {
    OpenToActive();
    window_->HandleInput(Slot(UIAutoDifficultySetting::kSlotLeft));
    window_->HandleInput(Slot(UIAutoDifficultySetting::kSlotCancel) | Slot(UIAutoDifficultySetting::kSlotDecide));
    EXPECT_FALSE(window_->IsDecided()) << "cancel wins over decide";
    StepToClosed();
    EXPECT_TRUE(window_->IsClosed());
    EXPECT_TRUE(window_->IsCancelled());
    EXPECT_EQ(window_->GetSounds().cancel, 1u);
    EXPECT_EQ(window_->GetSelection(), AutoDifficultyQuestion::kSelectionYes);
    window_->RequestOpen();
    for (int i = 0; i < 4; ++i) window_->Step();
    EXPECT_EQ(window_->GetState(), State::kClosed) << "not rearmed: the request waits";
    window_->Rearm();
    for (int i = 0; i < 4 && window_->GetState() != State::kActive; ++i) window_->Step();
    EXPECT_EQ(window_->GetState(), State::kActive);
    EXPECT_FALSE(window_->IsCancelled());
    EXPECT_EQ(window_->GetSelection(), AutoDifficultyQuestion::kSelectionYes);
}

// The pointer: a click on a button chooses it, a click outside the window cancels, a click on
// the window does nothing, and the pointer over a button selects it; before the window is
// active the pointer is not heard.
TEST_F(UIAutoDifficultySettingTest, ThePointerChoosesCancelsAndSelects) {
    struct Case {
        uint32_t message;
        uint32_t shape;
        bool decided;
        bool cancelled;
        uint8_t selection;
        uint32_t cursorCues;
    };
    const Case cases[] = {
        {kTap, UIAutoDifficultySetting::kShapeYes, true, false, AutoDifficultyQuestion::kSelectionYes, 1},
        {kTap, UIAutoDifficultySetting::kShapeNo, true, false, AutoDifficultyQuestion::kSelectionNo, 0},
        {kTap, UIAutoDifficultySetting::kShapeOutside, false, true, AutoDifficultyQuestion::kSelectionNo, 0},
        {kTap, UIAutoDifficultySetting::kShapeWindow, false, false, AutoDifficultyQuestion::kSelectionNo, 0},
        {kEnter, UIAutoDifficultySetting::kShapeYes, false, false, AutoDifficultyQuestion::kSelectionYes, 1},
        {kEnter, UIAutoDifficultySetting::kShapeNo, false, false, AutoDifficultyQuestion::kSelectionNo, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << " shape " << c.shape);
        auto* window = static_cast<UIAutoDifficultySetting*>(UIAutoDifficultySetting::Create(&heap_));
        game_->AddGameObject(window);
        window->RequestOpen();
        window->HandlePointer(kTap, UIAutoDifficultySetting::kShapeYes);
        EXPECT_FALSE(window->IsDecided()) << "not active yet";
        for (int i = 0; i < 4 && window->GetState() != State::kActive; ++i) window->Step();
        window->HandlePointer(c.message, c.shape);
        EXPECT_EQ(window->IsDecided(), c.decided);
        EXPECT_EQ(window->IsCancelled(), c.cancelled);
        EXPECT_EQ(window->GetSelection(), c.selection);
        EXPECT_EQ(window->GetSounds().cursor, c.cursorCues);
        window->Kill();
    }
}

}  // namespace
}  // namespace app::ui
