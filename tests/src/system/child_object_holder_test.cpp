#include "src/system/child_object_holder.h"

#include <gtest/gtest.h>

#include "engine/framework/game/game_object_handle.h"
#include "src/system/task_base.h"
#include "tests/src/system/support/game_world.h"

namespace {

using ChildObjectTest = app_test::GameWorldTest;

TEST_F(ChildObjectTest, KillingTheTaskKillsItsObjects) {
    auto* parent = new TaskBase(1, nullptr);
    auto* child = new TaskBase(6, parent);
    rk::game::GameObject* a = AddObject();
    rk::game::GameObject* b = AddObject();
    rk::game::GameObject* untouched = AddObject();
    TaskBase::AddChildObject(parent, a);
    TaskBase::AddChildObject(child, b);
    EXPECT_FALSE(a->IsKilled());
    TaskBase::Kill(parent);
    EXPECT_TRUE(a->IsKilled());
    EXPECT_TRUE(b->IsKilled());
    EXPECT_FALSE(untouched->IsKilled());
    EXPECT_EQ(parent->GetChildObjects(), nullptr);
}

TEST_F(ChildObjectTest, DeadSlotIsReusedAndOnlyLiveObjectsAreKilled) {
    auto* task = new TaskBase(1, nullptr);
    rk::game::GameObject* first = AddObject();
    rk::game::GameObject* second = AddObject();
    TaskBase::AddChildObject(task, first);
    TaskBase::AddChildObject(task, second);
    first->Kill();
    second->Kill();
    manager->RemoveKilledObjects();  // both handles stop resolving
    rk::game::GameObject* fresh = AddObject();
    TaskBase::AddChildObject(task, fresh);
    ChildObjectHolder* holder = task->GetChildObjects();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetCount(), 2u);
    EXPECT_EQ(holder->GetHandle(0), rk::game::GameObjectHandle(fresh).GetValue());
    TaskBase::Kill(task);
    EXPECT_TRUE(fresh->IsKilled());
}

TEST_F(ChildObjectTest, GrowsPastItsInlineRoom) {
    auto* task = new TaskBase(1, nullptr);
    rk::game::GameObject* objects[5];
    for (auto*& object : objects) {
        object = AddObject();
        TaskBase::AddChildObject(task, object);
    }
    EXPECT_EQ(task->GetChildObjects()->GetCount(), 5u);
    TaskBase::Kill(task);
    for (auto* object : objects) EXPECT_TRUE(object->IsKilled());
}

}  // namespace
