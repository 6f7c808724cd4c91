// The tournament's bracket drawn from its layouts in the game image, by the UI manager in the
// main pipeline's HUD group at 640 x 360, and compared with golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='TournamentPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/game/game_object_layer.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/tournament/tournament_header.h"
#include "src/overlay/tournament/tournament_task.h"
#include "src/system/input.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/common_input.h"
#include "tests/src/app/layout_screen_picture.h"

namespace tournament_picture {

using app::ui::TournamentControl;
using app::ui::TournamentTask;

// The first player's buttons for the next frame, pressed once.
class TournamentPictureInput final : public app::ui::CommonInput {
public:
    bool IsPressed(uint32_t player, uint32_t mask) override { return player == 0 && (pressed & mask) != 0; }
    bool IsRepeated(uint32_t player, uint32_t mask) override { return IsPressed(player, mask); }
    bool IsHold(uint32_t player, uint32_t mask) override { return IsPressed(player, mask); }
    bool IsMouseActive() override { return mouse; }
    void GetPointerPosition(float out[2]) override {
        out[0] = pointer[0];
        out[1] = pointer[1];
    }

    uint32_t pressed = 0;
    bool mouse = false;
    // On the 1920 x 1080 virtual picture.
    float pointer[2] = {0.0f, 0.0f};
};

// A point of the screen (0 to 1 across and down) where `hit` answers `wanted`, looked for on a
// grid; false when there is none.
template <typename Hit>
bool FindScreenPoint(Hit&& hit, int8_t wanted, float* x, float* y) {
    constexpr int kColumns = 160;
    constexpr int kRows = 90;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const float px = (static_cast<float>(column) + 0.5f) / kColumns;
            const float py = (static_cast<float>(row) + 0.5f) / kRows;
            if (hit(px, py) != wanted) continue;
            *x = px;
            *y = py;
            return true;
        }
    }
    return false;
}

class TournamentPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        InitNewSaveData(GetPrimarySaveMain());
        LayoutScreenPicture::SetUp();
        TaskManager::Init();
        ScreenFade::SetBrightness(0, 0.0f);
    }
    void TearDown() override {
        if (task_ != nullptr && TaskBase::IsValid(task_)) TaskBase::Kill(task_);
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        LayoutScreenPicture::TearDown();
    }

    // What the together menu's tournament set-up writes: eight entrants, all computers, with
    // the match for third place; each entrant a character of its own.
    static void SetUpEightComputers() {
        GameState& state = GameState::Get();
        app::ui::TournamentHeader header{};
        header.entrantCount = 8;
        header.comCount = 8;
        header.thirdPlaceEnabled = 1;
        app::ui::WriteTournamentHeaderBytes(header, &state.gameSetting8P);
        for (uint8_t e = 0; e < 8; ++e) state.gameSetting8P.setups[e].characterId = static_cast<uint8_t>(e * 3 + 1);
    }

    // A frame as the program runs it: the task, then every object of the game with its
    // sprites and compositions.
    void Frame() {
        task_->Update();
        modules_.GetFonts()->Update();
        const rk::game::StepTiming timing{kFrame};
        for (int32_t layer = 0; layer < rk::game::GameManager::kLayerCount; ++layer) {
            rk::game::GameObjectLayer* objects = world_.Game()->GetLayer(layer);
            if (objects == nullptr) continue;
            for (uint64_t i = 0; i < objects->GetObjects().Count(); ++i) {
                rk::game::GameObject* object = objects->GetObjects()[i];
                if (object->IsKilled()) continue;
                object->Update(timing, 1);
                for (rk::game::GOComponent* component : object->GetComponentList()) {
                    if (auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component)) sprite->Step(kFrame);
                    if (auto* composition = dynamic_cast<rk::ui::GOCUIComposition*>(component)) {
                        composition->Update(rk::ui::GOCUIComposition::kUpdatePhase, timing);
                    }
                }
            }
        }
        rk::fnd::MessageManager::GetInstance()->DispatchMessages();
    }
    // A person at the screen: the first answer of every question (skip the computers' match),
    // else a decide every few frames, which hurries the animations on.
    void HurriedFrame(int frame) {
        input_.pressed = 0;
        if (task_->IsQuestionOpen()) {
            input_.pressed = task_->QuestionCursor() == 0 ? Input::button::kDecide : Input::button::kLeft;
        } else if (frame % 7 == 0) {
            input_.pressed = Input::button::kDecide;
        }
        Frame();
        input_.pressed = 0;
    }

    std::string DrawAndMatch(const char* golden) {
        DrawFrame();
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
        return Match(golden);
    }

    TournamentPictureInput input_;
    TournamentTask* task_ = nullptr;
};

// The first round is over: four winners stand one round up with their scores, the losers'
// places are dimmed, and the first semi-final's lines have met under the versus mark.
TEST_F(TournamentPicture, TheFirstSemiFinalAfterTheFirstRound) {
    SetUpEightComputers();
    task_ = new TournamentTask(nullptr, &input_, false, world_.Game());
    int frame = 0;
    for (; frame < 20000; ++frame) {
        if (task_->Bracket().currentRound == 2 && task_->Flow().Step() == 10) break;
        HurriedFrame(frame);
    }
    ASSERT_EQ(task_->Flow().Step(), 10);
    ASSERT_TRUE(task_->Screen().IsBuilt());
    for (int i = 0; i < 200 && task_->Control().GetState() != TournamentControl::kVersusHold; ++i) Frame();
    ASSERT_EQ(task_->Control().GetState(), TournamentControl::kVersusHold);
    for (int i = 0; i < 20; ++i) Frame();
    for (uint8_t node = 8; node < 12; ++node) EXPECT_TRUE(task_->Control().Node(node).visible) << int(node);
    EXPECT_TRUE(task_->Control().VersusVisible());
    EXPECT_EQ(DrawAndMatch("tournament_semi_final"), "");
}

}  // namespace tournament_picture

namespace tournament_picture {

// Two people and two computers: the first person's match is announced and the screen asks
// the person on the left for a controller.
TEST_F(TournamentPicture, TheFirstMatchAsksThePersonForAController) {
    GameState& state = GameState::Get();
    app::ui::TournamentHeader header{};
    header.entrantCount = 4;
    header.comCount = 2;
    app::ui::WriteTournamentHeaderBytes(header, &state.gameSetting8P);
    for (uint8_t e = 0; e < 4; ++e) state.gameSetting8P.setups[e].characterId = static_cast<uint8_t>(e * 5 + 2);
    task_ = new TournamentTask(nullptr, &input_, false, world_.Game());
    int frame = 0;
    for (; frame < 5000 && task_->Flow().Step() != 14; ++frame) HurriedFrame(frame);
    ASSERT_EQ(task_->Flow().Step(), 14);
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_TRUE(task_->Control().ControllerScreenVisible());
    EXPECT_EQ(task_->Control().Side(0).mark, "loop");
    EXPECT_EQ(task_->Control().Side(0).comNumber, 0);
    EXPECT_EQ(DrawAndMatch("tournament_controller"), "");
}

// The champion of eight computers on the winner's window over the finished bracket.
TEST_F(TournamentPicture, TheChampionOverTheFinishedBracket) {
    SetUpEightComputers();
    task_ = new TournamentTask(nullptr, &input_, false, world_.Game());
    int frame = 0;
    for (; frame < 30000 && task_->Flow().Step() != 24; ++frame) HurriedFrame(frame);
    ASSERT_EQ(task_->Flow().Step(), 24);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_TRUE(task_->Control().ChampionVisible());
    EXPECT_EQ(DrawAndMatch("tournament_champion"), "");
}

// The question before the first match, over the bracket with every computer revealed.
TEST_F(TournamentPicture, TheStartQuestionOverTheRevealedComputers) {
    SetUpEightComputers();
    task_ = new TournamentTask(nullptr, &input_, false, world_.Game());
    for (int frame = 0; frame < 5000 && !task_->IsQuestionOpen(); ++frame) HurriedFrame(frame);
    ASSERT_TRUE(task_->IsQuestionOpen());
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(DrawAndMatch("tournament_start_question"), "");
}

// The pause menu over the bracket, its first item chosen.
TEST_F(TournamentPicture, ThePauseMenuOverTheBracket) {
    SetUpEightComputers();
    task_ = new TournamentTask(nullptr, &input_, false, world_.Game());
    for (int frame = 0; frame < 5000 && task_->Flow().Step() != 10; ++frame) HurriedFrame(frame);
    ASSERT_EQ(task_->Flow().Step(), 10);
    input_.pressed = Input::button::kStart;
    Frame();
    input_.pressed = 0;
    ASSERT_TRUE(task_->Flow().IsPauseOpen());
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(DrawAndMatch("tournament_pause"), "");
}

}  // namespace tournament_picture

namespace tournament_picture {

// After the semi-finals the two losers meet for third place: both stand in the third-place
// area beside the final under the versus mark.
TEST_F(TournamentPicture, TheMatchForThirdPlaceInItsArea) {
    SetUpEightComputers();
    task_ = new TournamentTask(nullptr, &input_, false, world_.Game());
    for (int frame = 0; frame < 30000 && task_->Flow().Step() != 12; ++frame) HurriedFrame(frame);
    ASSERT_EQ(task_->Flow().Step(), 12);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_TRUE(task_->Control().ThirdArea());
    EXPECT_EQ(DrawAndMatch("tournament_third_place"), "");
}

// With the mouse in use the pointer over a free place takes the cursor there and a click
// places the person; the start question's answer and the pause menu's item under it are
// chosen, and a click answers the question.
TEST_F(TournamentPicture, ThePointerChoosesThePlaceAndThePauseItem) {
    GameState& state = GameState::Get();
    app::ui::TournamentHeader header{};
    header.entrantCount = 4;
    header.comCount = 3;
    app::ui::WriteTournamentHeaderBytes(header, &state.gameSetting8P);
    for (uint8_t e = 0; e < 4; ++e) state.gameSetting8P.setups[e].characterId = static_cast<uint8_t>(e * 3 + 1);
    task_ = new TournamentTask(nullptr, &input_, false, world_.Game());
    for (int i = 0; i < 200 && task_->Flow().Step() != 3; ++i) Frame();
    ASSERT_EQ(task_->Flow().Step(), 3);
    for (int i = 0; i < 30; ++i) Frame();
    const auto& screen = task_->Screen();
    const auto slotAt = [&](float x, float y) { return screen.SlotAt(x, y); };
    float x = 0.0f;
    float y = 0.0f;
    constexpr int8_t kTarget = 2;
    ASSERT_TRUE(FindScreenPoint(slotAt, kTarget, &x, &y)) << "place 3's picture is on the screen";
    input_.mouse = true;
    input_.pointer[0] = x * 1920.0f;
    input_.pointer[1] = y * 1080.0f;
    Frame();
    EXPECT_EQ(task_->Bracket().cursorSlot, kTarget);
    EXPECT_EQ(task_->Bracket().placedCount, 0) << "resting on a place takes nothing";
    input_.pressed = Input::button::kMouseDecide;
    Frame();
    input_.pressed = 0;
    EXPECT_EQ(task_->Bracket().placedCount, 1);
    EXPECT_TRUE(task_->Bracket().slots[kTarget].placed);

    // The start question: the answer under the pointer takes the cursor, a click answers it.
    for (int i = 0; i < 2000 && !task_->IsQuestionOpen(); ++i) Frame();
    ASSERT_TRUE(task_->IsQuestionOpen());
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_EQ(task_->QuestionCursor(), 1) << "the question opens on its second answer";
    const auto answerAt = [&](float px, float py) { return screen.AnswerAt(px, py); };
    ASSERT_TRUE(FindScreenPoint(answerAt, 0, &x, &y)) << "the first answer is on the screen";
    input_.pointer[0] = x * 1920.0f;
    input_.pointer[1] = y * 1080.0f;
    Frame();
    EXPECT_EQ(task_->QuestionCursor(), 0);
    input_.pressed = Input::button::kMouseDecide;
    Frame();
    input_.pressed = 0;
    EXPECT_FALSE(task_->IsQuestionOpen());
    input_.mouse = false;

    for (int frame = 0; frame < 5000 && task_->Flow().Step() != 10; ++frame) HurriedFrame(frame);
    ASSERT_EQ(task_->Flow().Step(), 10);
    input_.pressed = Input::button::kStart;
    Frame();
    input_.pressed = 0;
    ASSERT_TRUE(task_->Flow().IsPauseOpen());
    for (int i = 0; i < 30; ++i) Frame();
    const auto itemAt = [&](float px, float py) { return screen.PauseItemAt(px, py); };
    ASSERT_TRUE(FindScreenPoint(itemAt, 1, &x, &y)) << "the second item is on the screen";
    input_.mouse = true;
    input_.pointer[0] = x * 1920.0f;
    input_.pointer[1] = y * 1080.0f;
    Frame();
    EXPECT_EQ(task_->Control().PauseSelection(), 1);
    EXPECT_TRUE(task_->Flow().IsPauseOpen());
}

}  // namespace tournament_picture
