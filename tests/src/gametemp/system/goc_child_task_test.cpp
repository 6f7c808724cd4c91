#include "src/gametemp/system/goc_child_task.h"

#include <gtest/gtest.h>

#include "tests/src/system/support/game_world.h"

namespace {

class GOCChildTaskTest : public app_test::GameWorldTest {
protected:
    // The object goes away: its components are told they are detached.
    void RemoveObject(rk::game::GameObject* object) {
        object->Kill();
        manager->RemoveKilledObjects();
    }
};

TEST_F(GOCChildTaskTest, DetachKillsEveryReferencedTaskBeyondTheInlineRoom) {
    rk::game::GameObject* object = AddObject();
    TaskBase* tasks[3];
    for (TaskBase*& task : tasks) {
        task = new TaskBase(6, nullptr);
        ASSERT_NE(app::GOCChildTask::AddTaskTo(object, task), nullptr);
    }
    auto* component = static_cast<app::GOCChildTask*>(
        object->GetComponent(app::GOCChildTask::GetClassRecordStatic()));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetTaskCount(), 3u);
    RemoveObject(object);
    for (TaskBase* task : tasks) EXPECT_TRUE(task->IsDead());
}

TEST_F(GOCChildTaskTest, TaskKilledEarlierLeavesAClearedReference) {
    rk::game::GameObject* object = AddObject();
    auto* early = new TaskBase(6, nullptr);
    auto* late = new TaskBase(6, nullptr);
    TaskRef* earlyRef = app::GOCChildTask::AddTaskTo(object, early);
    app::GOCChildTask::AddTaskTo(object, late);
    TaskBase::Kill(early);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();  // the early task is gone for good
    EXPECT_TRUE(earlyRef->IsEmpty());
    RemoveObject(object);
    EXPECT_TRUE(late->IsDead());
}

TEST_F(GOCChildTaskTest, ParentTaskIsMadeOnceAndDiesWithItsChildren) {
    rk::game::GameObject* object = AddObject();
    TaskBase* parent = app::GOCChildTask::GetParentTask(object);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetGroup(), 1);
    EXPECT_EQ(app::GOCChildTask::GetParentTask(object), parent);
    auto* child = new TaskBase(8, parent);
    RemoveObject(object);
    EXPECT_TRUE(parent->IsDead());
    EXPECT_TRUE(child->IsDead());
}

TEST_F(GOCChildTaskTest, ParentTaskKilledElsewhereIsMadeAgain) {
    rk::game::GameObject* object = AddObject();
    TaskBase* parent = app::GOCChildTask::GetParentTask(object);
    TaskBase::Kill(parent);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    TaskBase* again = app::GOCChildTask::GetParentTask(object);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(TaskBase::IsValid(again));
    EXPECT_FALSE(again->IsDead());
}

}  // namespace
