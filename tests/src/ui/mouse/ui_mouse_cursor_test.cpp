#include "src/ui/mouse/ui_mouse_cursor.h"

#include <gtest/gtest.h>

#include "engine/framework/game/goc_tiny_fsm2.h"
#include "src/system/task_manager.h"
#include "src/ui/mouse/mouse_cursor_task.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

CursorPointer g_pointer;
CursorPointer ReadTestPointer() { return g_pointer; }

class MouseCursorTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        TaskManager::Init();
        g_pointer = {};
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }
};

// The cursor fades in over ten frames while the pointer shows and out over ten once it does
// not; it follows the pointer except while told to hold its place.
TEST_F(MouseCursorTest, TheCursorFadesOverTenFramesAndFollowsThePointer) {
    MouseCursorTask task(&ReadTestPointer);
    CursorObj& cursor = *task.GetCursor();
    g_pointer = {true, false, 300.0f, 200.0f};
    for (int i = 0; i < 9; ++i) task.Update();
    EXPECT_LT(cursor.GetOpacity(), 1.0f);
    EXPECT_GT(cursor.GetOpacity(), 0.8f);
    task.Update();
    EXPECT_FLOAT_EQ(cursor.GetOpacity(), 1.0f);
    task.Update();
    EXPECT_FLOAT_EQ(cursor.GetOpacity(), 1.0f) << "held at full";
    EXPECT_EQ(cursor.GetX(), 300.0f);
    EXPECT_EQ(cursor.GetY(), 200.0f);

    g_pointer = {false, true, 900.0f, 700.0f};
    for (int i = 0; i < 9; ++i) task.Update();
    EXPECT_GT(cursor.GetOpacity(), 0.0f);
    task.Update();
    EXPECT_FLOAT_EQ(cursor.GetOpacity(), 0.0f);
    EXPECT_EQ(cursor.GetX(), 300.0f) << "held in place";

    g_pointer.holdPosition = false;
    task.Update();
    EXPECT_FLOAT_EQ(cursor.GetOpacity(), 0.0f) << "never below nothing";
    EXPECT_EQ(cursor.GetX(), 900.0f);
    EXPECT_EQ(cursor.GetY(), 700.0f);
}

// Added to the game, the object makes its cursor task once its package is there (without a
// resource manager at once) and goes idle; it takes the task with it when it goes.
TEST_F(MouseCursorTest, TheObjectStartsItsCursorTaskOnceAndTakesItAlong) {
    auto* object = static_cast<UIMouseCursor*>(UIMouseCursor::Create(&heap_));
    object->SetPointerReader(&ReadTestPointer);
    game_->AddGameObject(object);
    EXPECT_EQ(FindMouseCursor(game_), object);
    auto* machine = static_cast<rk::game::GOCTinyFsm2*>(object->GetComponent(rk::game::GOCTinyFsm2::GetStaticClass()));
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(object->GetTask(), nullptr);
    const rk::game::StepTiming timing{1.0f / 60.0f};
    machine->Update(0, timing);
    MouseCursorTask* task = object->GetTask();
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(object->IsIdle());
    machine->Update(0, timing);
    EXPECT_EQ(object->GetTask(), task) << "one task";

    g_pointer.visible = true;
    task->Update();
    EXPECT_GT(task->GetCursor()->GetOpacity(), 0.0f) << "reads the pointer it was given";

    object->Kill();
    game_->RemoveKilledObjects();
    EXPECT_TRUE(task->IsDead());
    EXPECT_EQ(FindMouseCursor(game_), nullptr);
}

}  // namespace
}  // namespace app::ui
