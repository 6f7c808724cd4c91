#include "engine/framework/game/game_application.h"

#include <new>

#include "engine/core/heap/heap_allocator_holder.h"
#include "engine/core/heap/tlsf_heap_allocator.h"
#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_system.h"
#include "engine/framework/game/game_step_runner.h"
#include "engine/framework/run/framework_context.h"

namespace rk::game {
namespace {

GameApplication* gInstance = nullptr;

// The engine heap when it exists, else the application's own allocator.
qel::fnd::IAllocator* ManagerHeap(qel::fnd::IAllocator* fallback) {
    if (const rk::fnd::HeapAllocatorHolder* holder = rk::fnd::GetEngineHeapHolder(); holder != nullptr) {
        if (rk::fnd::ThreadSafeTlsfHeapAllocator* heap = holder->GetHeapAllocator(); heap != nullptr) {
            return heap;
        }
    }
    return fallback;
}

}  // namespace

GameApplication::GameApplication(qel::fnd::IAllocator* allocator, rk::fw::FrameworkContext* context)
    : Application(allocator, context) {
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
    (void)GameObjectSystem::Create(GetAllocator());
    qel::fnd::IAllocator* heap = ManagerHeap(GetAllocator());
    auto* manager = heap != nullptr ? new (heap) GameManager(heap, this) : nullptr;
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

StepTiming GameApplication::GetFrameTiming() const {
    StepTiming timing;
    if (const rk::fw::FrameworkContext* context = GetContext(); context != nullptr) {
        timing.deltaTime = context->deltaTime;
        timing.frameNumber = context->frameNumber;
        timing.drawFrame = context->drawFrame;
        timing.reserved0 = context->reservedByte;
        timing.reserved2 = context->reservedWord;
    }
    return timing;
}

int32_t GameApplication::Update() {
    if (rk::fnd::MessageManager* messages = rk::fnd::MessageManager::GetInstance(); messages != nullptr) {
        messages->DispatchMessages();
    }
    if (manager_ != nullptr) {
        manager_->DispatchMessages();
    }
    if (runner_ != nullptr) {
        runner_->Tick(GetFrameTiming(), this);
    }
    const rk::fw::FrameworkContext* context = GetContext();
    return context != nullptr ? context->exitCode : -1;
}

}  // namespace rk::game
