#pragma once
#include <gtest/gtest.h>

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
class LiveBlockHeap final : public qel::fnd::IAllocator {
public:
    ~LiveBlockHeap() override {
        for (void* block : live_) std::free(block);
    }
    void* Alloc(uint64_t size, int32_t alignment) override {
        const uint64_t a = alignment < 16 ? 16 : static_cast<uint64_t>(alignment);
        void* block = std::aligned_alloc(a, (size + a - 1) / a * a + a);
        std::lock_guard<std::mutex> lock(mutex_);
        if (block != nullptr) live_.insert(block);
        return block;
    }
    void Free(void* block) override {
        if (block == nullptr) return;
        std::lock_guard<std::mutex> lock(mutex_);
        if (live_.erase(block) == 1) std::free(block);
    }
    size_t Live() {
        std::lock_guard<std::mutex> lock(mutex_);
        return live_.size();
    }

private:
    std::mutex mutex_;
    std::set<void*> live_;
};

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
