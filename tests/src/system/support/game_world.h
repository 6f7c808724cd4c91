#pragma once
#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"

#include <cstdlib>
#include <mutex>
#include <set>

#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/message/message_manager.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_system.h"
#include "src/system/task_manager.h"

namespace app_test {

// Heap of the test world: counts live blocks so a test sees that everything went back.
using CountingHeap = test_support::CountingAllocator;

// An engine game world (message manager, game-object system, game manager) on a counting
// heap that is also the application's allocator, with a fresh legacy task system.
class GameWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousHolder_ = rk::fnd::GetGlobalAllocatorHolder();
        holder_ = &heap;
        rk::fnd::SetGlobalAllocatorHolder(&holder_);
        rk::fnd::MessageManager::GetSingletonNode().instance = rk::fnd::MessageManager::Create();
        rk::game::GameObjectSystemDesc desc;
        desc.objectHeapSize = 1 << 20;
        desc.componentHandleCount = 1024;
        rk::game::GameObjectSystem::SetDescription(desc);
        ASSERT_NE(rk::game::GameObjectSystem::Create(&heap), nullptr);
        manager = new (&heap) rk::game::GameManager(&heap, nullptr);
        manager->AddRef();
        TaskManager::Init();
    }
    void TearDown() override {
        TaskManager::KillAll();
        manager->KillAllGameObjects();
        manager->RemoveKilledObjects();
        manager->Release();
        manager = nullptr;
        rk::game::GameObjectSystem::Destroy();
        qel::fnd::SingletonNode& node = rk::fnd::MessageManager::GetSingletonNode();
        node.destroy(node.instance);
        node.instance = nullptr;
        rk::fnd::SetGlobalAllocatorHolder(previousHolder_);
        EXPECT_EQ(heap.LiveBlocks(), 0u) << "something was not given back";
        EXPECT_EQ(heap.ForeignFrees(), 0u) << "freed a block this heap never gave, or gave back already";
    }

    rk::game::GameObject* AddObject() {
        auto* object = new (&heap) rk::game::GameObject(&heap);
        manager->AddGameObject(object);
        return object;
    }

    CountingHeap heap;
    rk::game::GameManager* manager = nullptr;

private:
    rk::fnd::AllocatorHolder holder_ = nullptr;
    rk::fnd::AllocatorHolder* previousHolder_ = nullptr;
};

}  // namespace app_test
