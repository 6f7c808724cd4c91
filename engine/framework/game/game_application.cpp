#include "engine/framework/game/game_application.h"

#include <new>

#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_system.h"
#include "engine/framework/game/game_step_runner.h"

namespace rk::game {
namespace {

GameApplication* gInstance = nullptr;

}  // namespace

GameApplication::GameApplication(qel::fnd::IAllocator* allocator) : allocator_(allocator) {
    gInstance = this;
}

GameApplication::~GameApplication() {
    if (gInstance == this) {
        gInstance = nullptr;
    }
    if (runner_ != nullptr) {
        runner_->Release();
        runner_ = nullptr;
    }
    if (manager_ != nullptr) {
        manager_->Release();
        manager_ = nullptr;
    }
}

GameApplication* GameApplication::GetInstance() { return gInstance; }

void GameApplication::CreateGameWorld() {
    (void)GameObjectSystem::Create(allocator_);
    qel::fnd::IAllocator* heap = managerAllocator_ != nullptr ? managerAllocator_ : allocator_;
    auto* manager = new (heap) GameManager(heap, this);
    if (manager != nullptr) {
        manager->AddRef();
    }
    if (manager_ != nullptr) {
        manager_->Release();
    }
    manager_ = manager;
}

void GameApplication::DestroyGameWorld() {
    if (runner_ != nullptr) {
        runner_->Shutdown();
    }
    if (manager_ != nullptr) {
        manager_->Release();
        manager_ = nullptr;
    }
    GameObjectSystem::Destroy();
}

void GameApplication::OnGameStep(const StepTiming& /*timing*/) {}

void GameApplication::SetStepRunner(GameStepRunner* runner) {
    if (runner != nullptr) {
        runner->AddRef();
    }
    if (runner_ != nullptr) {
        runner_->Release();
    }
    runner_ = runner;
}

void GameApplication::UpdateGame(const StepTiming& timing) {
    if (rk::fnd::MessageManager* messages = rk::fnd::MessageManager::GetInstance(); messages != nullptr) {
        messages->DispatchMessages();
    }
    if (manager_ != nullptr) {
        manager_->DispatchMessages();
    }
    if (runner_ != nullptr) {
        runner_->Tick(timing, this);
    }
}

}  // namespace rk::game
