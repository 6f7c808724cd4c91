#pragma once
#include <cstdint>

#include "engine/core/heap/tlsf_heap_allocator.h"

namespace rk::fnd {
class HandleManager;
}

namespace rk::game {

class RecordRegistry;

// How the application wants the game-object system set up; copied into a static before the
// world is created.
struct GameObjectSystemDesc {
    uint64_t objectHeapSize = 0x2000000;  // 32 MiB
    uint32_t reserved = 4096;
    uint32_t componentHandleCount = 16384;
    uint32_t heapOption = 16384;  // non-zero: the heap is set up with its option flag on
};

// Owner of the memory and the handle table game objects and components live in, and of the
// registries the object model shares. One exists while the game world does.
class GameObjectSystem {
public:
    static void SetDescription(const GameObjectSystemDesc& desc);
    [[nodiscard]] static const GameObjectSystemDesc& GetDescription();

    // Makes the system from `allocator` (destroying an existing one first) and publishes
    // it; null when the allocator cannot supply it.
    static GameObjectSystem* Create(qel::fnd::IAllocator* allocator);
    static void Destroy();
    [[nodiscard]] static GameObjectSystem* GetInstance();

    GameObjectSystem(const GameObjectSystem&) = delete;
    GameObjectSystem& operator=(const GameObjectSystem&) = delete;

    // The allocator of game objects and components: the "object" heap, or null when its
    // memory could not be had.
    [[nodiscard]] qel::fnd::IAllocator* GetObjectAllocator() const { return objectAllocator_; }
    [[nodiscard]] qel::fnd::IAllocator* GetAllocator() const { return allocator_; }
    [[nodiscard]] RecordRegistry* GetFirstRegistry() const { return firstRegistry_; }
    [[nodiscard]] RecordRegistry* GetWorldObjectRegistry() const { return worldObjectRegistry_; }
    [[nodiscard]] rk::fnd::HandleManager* GetComponentHandleTable() const { return handleTable_; }

private:
    explicit GameObjectSystem(qel::fnd::IAllocator* allocator);
    ~GameObjectSystem();

    qel::fnd::IAllocator* allocator_;
    qel::fnd::IAllocator* objectAllocator_ = nullptr;
    rk::fnd::ThreadSafeTlsfHeapAllocator objectHeap_;
    rk::fnd::HandleManager* handleTable_ = nullptr;
    RecordRegistry* firstRegistry_ = nullptr;
    RecordRegistry* worldObjectRegistry_ = nullptr;
};

}  // namespace rk::game
