#include "engine/framework/game/game_object_system.h"

#include <new>

#include "engine/core/handle/handle_manager.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/record_registry.h"

namespace rk::game {
namespace {

GameObjectSystemDesc gDescription;
GameObjectSystem* gInstance = nullptr;

RecordRegistry* MakeRegistry(qel::fnd::IAllocator* allocator) {
    auto* registry = new (allocator) RecordRegistry(allocator);
    if (registry != nullptr) {
        registry->AddRef();
    }
    return registry;
}

}  // namespace

void GameObjectSystem::SetDescription(const GameObjectSystemDesc& desc) { gDescription = desc; }

const GameObjectSystemDesc& GameObjectSystem::GetDescription() { return gDescription; }

GameObjectSystem* GameObjectSystem::GetInstance() { return gInstance; }

GameObjectSystem* GameObjectSystem::Create(qel::fnd::IAllocator* allocator) {
    Destroy();
    if (allocator == nullptr) {
        return nullptr;
    }
    void* storage = allocator->Alloc(sizeof(GameObjectSystem), alignof(GameObjectSystem));
    if (storage == nullptr) {
        return nullptr;
    }
    gInstance = new (storage) GameObjectSystem(allocator);
    return gInstance;
}

void GameObjectSystem::Destroy() {
    GameObjectSystem* system = gInstance;
    if (system == nullptr) {
        return;
    }
    gInstance = nullptr;
    qel::fnd::IAllocator* allocator = system->allocator_;
    system->~GameObjectSystem();
    allocator->Free(system);
}

GameObjectSystem::GameObjectSystem(qel::fnd::IAllocator* allocator)
    : allocator_(allocator), objectHeap_("object") {
    const rk::fnd::HeapSetupInfo setup{gDescription.objectHeapSize,
                                       static_cast<uint8_t>(gDescription.heapOption != 0 ? 1 : 0)};
    if (!objectHeap_.Initialize(allocator, setup)) {
        return;
    }
    objectAllocator_ = &objectHeap_;
    handleTable_ = rk::fnd::HandleManager::Create(objectAllocator_, gDescription.componentHandleCount);
    if (handleTable_ != nullptr) {
        handleTable_->AddRef();
    }
    SetComponentHandleTable(handleTable_);
    firstRegistry_ = MakeRegistry(objectAllocator_);
    worldObjectRegistry_ = MakeRegistry(objectAllocator_);
}

GameObjectSystem::~GameObjectSystem() {
    if (GetComponentHandleTable() == handleTable_) {
        SetComponentHandleTable(nullptr);
    }
    if (handleTable_ != nullptr) {
        handleTable_->Release();
        handleTable_ = nullptr;
    }
    if (worldObjectRegistry_ != nullptr) {
        worldObjectRegistry_->Release();
    }
    if (firstRegistry_ != nullptr) {
        firstRegistry_->Release();
    }
}

}  // namespace rk::game
