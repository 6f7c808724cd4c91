#pragma once
#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"

#include <cstdlib>
#include <mutex>
#include <set>

#include "engine/core/memory/global_allocator.h"
#include "engine/core/message/message_manager.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_system.h"

namespace app::test {

// Counts live blocks so that a test sees everything come back.
using LiveBlockHeap = test_support::CountingAllocator;

// A default allocator, the message manager, the game-object system and a game manager, as
// the framework makes them; services are made on the same heap.
class ServiceWorld : public ::testing::Test {
protected:
    void SetUp() override {
        previousHolder_ = rk::fnd::GetGlobalAllocatorHolder();
        holder_ = &heap;
        rk::fnd::SetGlobalAllocatorHolder(&holder_);
        rk::fnd::MessageManager::GetSingletonNode().instance = rk::fnd::MessageManager::Create();
        ASSERT_NE(rk::fnd::MessageManager::GetInstance(), nullptr);
        rk::game::GameObjectSystemDesc desc;
        desc.objectHeapSize = 1 << 20;
        desc.componentHandleCount = 256;
        rk::game::GameObjectSystem::SetDescription(desc);
        ASSERT_NE(rk::game::GameObjectSystem::Create(&heap), nullptr);
        manager = new (&heap) rk::game::GameManager(&heap, nullptr);
        manager->AddRef();
    }
    void TearDown() override {
        if (manager != nullptr) manager->Release();
        manager = nullptr;
        rk::game::GameObjectSystem::Destroy();
        qel::fnd::SingletonNode& node = rk::fnd::MessageManager::GetSingletonNode();
        node.destroy(node.instance);
        node.instance = nullptr;
        rk::fnd::SetGlobalAllocatorHolder(previousHolder_);
    }

    LiveBlockHeap heap;
    rk::game::GameManager* manager = nullptr;

private:
    rk::fnd::AllocatorHolder holder_ = nullptr;
    rk::fnd::AllocatorHolder* previousHolder_ = nullptr;
};

}  // namespace app::test
