#include "src/system/game/game_mode.h"

#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_application.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service.h"
#include "engine/framework/game/game_step_runner.h"
#include "src/system/game/msg_advance_sequence.h"

namespace app::game {
namespace {

constexpr int32_t kLastRemovedLayer = 6;  // layer 7 survives a mode change

void DeliverEngineMessages(rk::game::GameManager* manager) {
    if (rk::fnd::MessageManager* messages = rk::fnd::MessageManager::GetInstance()) {
        messages->DispatchMessages();
    }
    if (manager != nullptr) manager->DispatchMessages();
}

}  // namespace

// --- Extension -------------------------------------------------------------------------------

GameModeTinyFsmExtension::GameModeTinyFsmExtension(GameMode* mode, const State& initial, bool hierarchical)
    : mode_(mode), initialState_(initial), hierarchical_(hierarchical) {}

uint32_t GameModeTinyFsmExtension::GetId() const { return kTinyFsmExtensionId; }

void GameModeTinyFsmExtension::Start() { fsm_.Start(mode_, initialState_, hierarchical_); }

void GameModeTinyFsmExtension::Stop() { fsm_.Stop(mode_); }

void GameModeTinyFsmExtension::Update(uint32_t pass, float frameTime) {
    if (pass != 0) return;
    if (pendingState_.IsValid()) {
        const State next = pendingState_;
        pendingState_.Clear();
        fsm_.ChangeState(mode_, next);
    }
    if (fsm_.GetState().IsValid()) fsm_.Dispatch(mode_, Event::Update(Event::kUpdate, frameTime));
}

// --- Mode ------------------------------------------------------------------------------------

GameMode::GameMode(qel::fnd::IAllocator* allocator)
    : Messenger(allocator), services_(allocator), extensions_(allocator) {
    resources_ = new (allocator) GameModeResourceManager(allocator);
    if (resources_ != nullptr) resources_->AddRef();
    loader_ = new (allocator) rk::fnd::ResourceLoader(allocator);
    if (loader_ != nullptr) loader_->AddRef();
}

GameMode::~GameMode() {
    DeleteExtensions();
    RemoveServices();
    if (resources_ != nullptr) resources_->Release();
    if (loader_ != nullptr) loader_->Release();
}

void GameMode::RequestShutdown() {
    nextId_ = kSequenceShutdown;
    flags_ |= kFlagAdvanceRequested;
}

void GameMode::Begin(rk::game::GameManager* manager) {
    gameManager_ = manager;
    if (resources_ != nullptr) resources_->SetGameManager(manager);
    rk::game::GameApplication* application = rk::game::GameApplication::GetInstance();
    if (rk::game::GameStepRunner* runner = application != nullptr ? application->GetStepRunner() : nullptr) {
        runner->SetFlag(rk::game::GameStepRunner::kFlagTimeStopped, false);
        runner->SetFlag(rk::game::GameStepRunner::kFlagSimulationEnabled, false);
        runner->SetFlag(rk::game::GameStepRunner::kFlagGameTimeRuns, true);
        runner->SetLayerTimeScale(0, 1.0f);
    }
    finished_ = false;
    fsm_.Start(this, State::Bind(&GameMode::Loading), false);
}

void GameMode::Tick(float frameTime) {
    frameTime_ = frameTime;
    if (stopPending_) {
        stopPending_ = false;
        pendingState_.Clear();
        fsm_.Stop(this);
        return;
    }
    if (pendingState_.IsValid()) {
        const State next = pendingState_;
        pendingState_.Clear();
        fsm_.ChangeState(this, next);
    }
    if (fsm_.GetState().IsValid()) fsm_.Dispatch(this, Event::Update(Event::kUpdate, frameTime));
}

void GameMode::RequestAdvance(uint32_t id) {
    nextId_ = id;
    flags_ |= kFlagAdvanceRequested;
}

void GameMode::RequestShutdownEvent() {
    flags_ |= kFlagTerminating;
    if (fsm_.GetState().IsValid()) fsm_.Dispatch(this, Event::Make(kEventShutdown));
}

void GameMode::AddExtension(GameModeTinyFsmExtension* extension) {
    if (extension == nullptr || !extensions_.PushBack(extension)) return;
    extension->Start();
}

GameModeTinyFsmExtension* GameMode::FindExtension(uint32_t id) const {
    for (GameModeTinyFsmExtension* extension : extensions_) {
        if (extension->GetId() == id) return extension;
    }
    return nullptr;
}

void GameMode::AddModeService(rk::game::GameService* service) {
    if (service != nullptr && services_.PushBack(service)) service->AddRef();
}

rk::game::GameService* GameMode::GetService(const rk::game::GameServiceClass* record) const {
    return gameManager_ != nullptr ? gameManager_->GetService(record) : nullptr;
}

void GameMode::Stop() {
    if (fsm_.GetState().IsValid()) fsm_.Stop(this);
    gameManager_ = nullptr;
}

void GameMode::Terminate() {
    flags_ |= kFlagTerminating;
    OnTerminate();
    RemoveObjectsAndDeliver();
    if (resources_ != nullptr) resources_->ResetToIdle();
    DeleteExtensions();
    RemoveServices();
}

void GameMode::RemoveObjectsAndDeliver() {
    DeliverEngineMessages(gameManager_);
    if (gameManager_ != nullptr) {
        for (int32_t layer = 0; layer <= kLastRemovedLayer; ++layer) gameManager_->KillLayer(layer);
        gameManager_->RemoveKilledObjects();
    }
    DeliverEngineMessages(gameManager_);
}

void GameMode::DeleteExtensions() {
    for (GameModeTinyFsmExtension* extension : extensions_) extension->Stop();
    for (uint64_t i = extensions_.Count(); i-- > 0;) delete extensions_[i];
    extensions_.Clear();
}

void GameMode::RemoveServices() {
    for (uint64_t i = services_.Count(); i-- > 0;) {
        rk::game::GameService* service = services_[i];
        if (service->GetManager() != nullptr) service->GetManager()->RemoveService(service);
        service->Release();
    }
    services_.Clear();
}

GameMode::State GameMode::Loading(const Event& event) {
    switch (event.id) {
        case Event::kEnter:
            Setup();
            if (resources_ != nullptr) resources_->RequestLoad();
            return State::Handled();
        case Event::kUpdate:
            if (resources_ != nullptr) resources_->Update(event.payload.deltaTime);
            if ((resources_ == nullptr || resources_->IsReady()) && IsLoaderIdle(loader_)) {
                ChangeTo(State::Bind(&GameMode::Running));
            }
            return State::Handled();
        case kEventShutdown:
            nextId_ = kSequenceShutdown;
            flags_ |= kFlagAdvanceRequested;
            return State::Handled();
        case Event::kExit:
            if ((flags_ & kFlagTerminating) == 0) Start();
            return State::Handled();
        default:
            return State::Unhandled();
    }
}

GameMode::State GameMode::Running(const Event& event) {
    switch (event.id) {
        case Event::kEnter:
            Enter();
            return State::Handled();
        case Event::kUpdate:
            for (GameModeTinyFsmExtension* extension : extensions_) extension->Update(0, event.payload.deltaTime);
            Update();
            for (GameModeTinyFsmExtension* extension : extensions_) extension->Update(1, event.payload.deltaTime);
            if ((flags_ & kFlagAdvanceRequested) != 0) {
                flags_ &= static_cast<uint8_t>(~kFlagAdvanceRequested);
                ChangeTo(State::Bind(&GameMode::Unloading));
            }
            return State::Handled();
        case kEventShutdown:
            RequestShutdown();
            return State::Handled();
        case Event::kExit:
            Leave();
            return State::Handled();
        default:
            return State::Unhandled();
    }
}

GameMode::State GameMode::Unloading(const Event& event) {
    switch (event.id) {
        case Event::kEnter:
            RemoveObjectsAndDeliver();
            OnUnload();
            if (resources_ != nullptr) resources_->RequestUnload();
            return State::Handled();
        case Event::kUpdate:
            if (resources_ != nullptr) resources_->Update(event.payload.deltaTime);
            // The mode is finished: every state is left at the start of the next tick.
            if (resources_ == nullptr || resources_->IsIdle()) stopPending_ = true;
            return State::Handled();
        case Event::kExit: {
            OnFinish();
            DeleteExtensions();
            RemoveServices();
            finished_ = true;
            if (gameManager_ != nullptr) gameManager_->PostMessage(MsgAdvanceSequence(nextId_));
            return State::Handled();
        }
        default:
            return State::Unhandled();
    }
}

}  // namespace app::game
