#include "engine/framework/game/game_service.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/framework/game/game_service_class.h"

namespace rk::game {

const ClassNode GameService::kClassNode{&rk::fnd::Messenger::ClassRecord};

GameService::GameService(qel::fnd::IAllocator* allocator) : Messenger(allocator) {}

GameService::~GameService() = default;

const void* GameService::GetClass() const { return &kClassNode; }

void GameService::OnAddedToGame() {}

void GameService::OnRemovedFromGame() {}

void GameService::UpdateService(const StepTiming& /*timing*/) {}

GameService* GameServiceClass::Instantiate(const GameServiceClass* record,
                                           qel::fnd::IAllocator* allocator) {
    if (record == nullptr || record->factory_ == nullptr) {
        return nullptr;
    }
    GameService* service = record->factory_(allocator);
    if (service != nullptr) {
        service->classRecord_ = record;
    }
    return service;
}

GameService* GameServiceClass::InstantiateDefault(const GameServiceClass* record,
                                                  qel::fnd::IAllocator* allocator) {
    return Instantiate(record, allocator != nullptr ? allocator : rk::fnd::GetGlobalAllocator());
}

bool GameServiceClass::IsA(const GameServiceClass* record) const {
    for (const GameServiceClass* r = this; r != nullptr; r = r->parent_) {
        if (r == record) {
            return true;
        }
    }
    return false;
}

}  // namespace rk::game
