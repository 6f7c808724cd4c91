#pragma once
#include <gtest/gtest.h>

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
class CountingHeap final : public qel::fnd::IAllocator {
public:
    ~CountingHeap() override {
        for (void* block : live_) std::free(block);
    }
    void* Alloc(uint64_t size, int32_t alignment) override {
        const uint64_t a = alignment < 16 ? 16 : static_cast<uint64_t>(alignment);
        void* block = std::aligned_alloc(a, (size + a - 1) / a * a);
        std::lock_guard<std::mutex> lock(mutex_);
        live_.insert(block);
        ++allocations_;
        return block;
    }
    void Free(void* block) override {
        if (block == nullptr) return;
        std::lock_guard<std::mutex> lock(mutex_);
        EXPECT_EQ(live_.erase(block), 1u) << "freed a block this heap never gave";
        std::free(block);
    }
    size_t Live() {
        std::lock_guard<std::mutex> lock(mutex_);
        return live_.size();
    }
    uint64_t Allocations() {
        std::lock_guard<std::mutex> lock(mutex_);
        return allocations_;
    }

private:
    std::mutex mutex_;
    std::set<void*> live_;
    uint64_t allocations_ = 0;
};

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
        EXPECT_EQ(heap.Live(), 0u) << "something was not given back";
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
