#pragma once
#include <gtest/gtest.h>

#include "engine/core/memory/global_allocator.h"
#include "engine/core/message/message_manager.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_system.h"
#include "tests/support/counting_allocator.h"

namespace rk::ui::test {

// A game for the UI's components: the message queue, the object system and a manager, all
// on one counting heap that must be empty again when the test ends. Derived fixtures add
// their services after SetUp and remove them in TearDown before calling it.
class UiGameWorld : public ::testing::Test {
protected:
    void SetUp() override {
        previousHolder_ = rk::fnd::GetGlobalAllocatorHolder();
        holder_ = &heap_;
        rk::fnd::SetGlobalAllocatorHolder(&holder_);
        rk::fnd::MessageManager::GetSingletonNode().instance = rk::fnd::MessageManager::Create();
        ASSERT_NE(rk::fnd::MessageManager::GetInstance(), nullptr);
        rk::game::GameObjectSystemDesc desc;
        desc.objectHeapSize = 1 << 20;
        desc.componentHandleCount = 256;
        rk::game::GameObjectSystem::SetDescription(desc);
        ASSERT_NE(rk::game::GameObjectSystem::Create(&heap_), nullptr);
        game_ = new (&heap_) rk::game::GameManager(&heap_, nullptr);
        game_->AddRef();
    }

    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        game_->Release();
        rk::game::GameObjectSystem::Destroy();
        qel::fnd::SingletonNode& node = rk::fnd::MessageManager::GetSingletonNode();
        node.destroy(node.instance);
        node.instance = nullptr;
        rk::fnd::SetGlobalAllocatorHolder(previousHolder_);
        EXPECT_EQ(heap_.LiveBlocks(), 0u) << "something was not given back";
    }

    test_support::CountingAllocator heap_;
    rk::game::GameManager* game_ = nullptr;

private:
    rk::fnd::AllocatorHolder holder_ = nullptr;
    rk::fnd::AllocatorHolder* previousHolder_ = nullptr;
};

}  // namespace rk::ui::test
