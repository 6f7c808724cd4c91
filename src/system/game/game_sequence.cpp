#include "src/system/game/game_sequence.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/framework/game/game_manager.h"
#include "src/system/app_alloc.h"
#include "src/system/game/game_modes.h"
#include "src/system/game/msg_advance_sequence.h"

namespace app::game {
namespace {

GameSequence::FrameStartHook g_frameStartHook = nullptr;

template <class Mode>
GameMode* MakeMode() {
    qel::fnd::IAllocator* allocator = GetAppAllocator();
    return new (allocator) Mode(allocator);
}

}  // namespace

void GameSequence::SetFrameStartHook(FrameStartHook hook) { g_frameStartHook = hook; }

GameSequence::GameSequence(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}

GameSequence::~GameSequence() {
    if (gameManager_ != nullptr) Stop();
    if (currentMode_ != nullptr) currentMode_->Release();
}

void GameSequence::Start(rk::game::GameManager* manager) {
    gameManager_ = manager;
    manager->AddGameManagerListener(this);
    fsm_.Start(this, State::Bind(&GameSequence::SeqBoot), false);
}

void GameSequence::Stop() {
    if (currentMode_ != nullptr) currentMode_->Terminate();
    if (fsm_.GetState().IsValid()) fsm_.Stop(this);
    if (gameManager_ != nullptr) gameManager_->RemoveGameManagerListener(this);
    gameManager_ = nullptr;
}

void GameSequence::Tick(float frameTime) {
    if (g_frameStartHook != nullptr) g_frameStartHook();
    if (pendingState_.IsValid()) {
        const State next = pendingState_;
        pendingState_.Clear();
        fsm_.ChangeState(this, next);
    }
    if (fsm_.GetState().IsValid()) fsm_.Dispatch(this, Event::Update(Event::kUpdate, frameTime));
    if (currentMode_ != nullptr) currentMode_->Tick(frameTime);
}

void GameSequence::OnMessage(rk::game::GameManager* /*manager*/, rk::fnd::Message& message) {
    if (fsm_.GetState().IsValid()) fsm_.Dispatch(this, Event::ForMessage(&message));
    if (currentMode_ != nullptr) {
        currentMode_->ProcessMessage(message);
        if (message.GetId() == kMsgRequestShutdownId) currentMode_->RequestShutdownEvent();
    }
}

int32_t GameSequence::GetStateIndex() const {
    const State state = fsm_.GetState();
    if (state == State::Bind(&GameSequence::SeqBoot)) return 0;
    if (state == State::Bind(&GameSequence::SeqInitialize)) return 1;
    if (state == State::Bind(&GameSequence::SeqLegacy)) return 2;
    if (state == State::Bind(&GameSequence::SeqRestart)) return 3;
    return -1;
}

void GameSequence::MakeCurrent(GameMode* mode) {
    if (mode != nullptr) mode->AddRef();
    GameMode* previous = currentMode_;
    currentMode_ = mode;
    // A legacy framework left current is destroyed here, after the next mode was made.
    if (previous != nullptr) previous->Release();
    if (mode != nullptr) mode->Begin(gameManager_);
}

void GameSequence::StopAndReleaseCurrent() {
    if (currentMode_ == nullptr) return;
    GameMode* mode = currentMode_;
    currentMode_ = nullptr;
    mode->Stop();
    mode->Release();
}

bool GameSequence::AdvanceId(const Event& event, uint32_t* id) {
    if (event.id != Event::kMessage || event.payload.message == nullptr ||
        event.payload.message->GetId() != MsgAdvanceSequence::kId) {
        return false;
    }
    *id = static_cast<const MsgAdvanceSequence*>(event.payload.message)->nextId;
    return true;
}

GameSequence::State GameSequence::SeqBoot(const Event& event) {
    uint32_t id = 0;
    switch (event.id) {
        case Event::kEnter:
            MakeCurrent(MakeMode<GameModeBoot>());
            return State::Handled();
        case Event::kExit:
            StopAndReleaseCurrent();
            return State::Handled();
        case Event::kMessage:
            if (!AdvanceId(event, &id)) return State::Unhandled();
            if (id != kSequenceShutdown) pendingState_ = State::Bind(&GameSequence::SeqInitialize);
            return State::Handled();
        default:
            return State::Unhandled();
    }
}

GameSequence::State GameSequence::SeqInitialize(const Event& event) {
    uint32_t id = 0;
    switch (event.id) {
        case Event::kEnter:
            MakeCurrent(MakeMode<GameModeInitialize>());
            return State::Handled();
        case Event::kExit:
            StopAndReleaseCurrent();
            return State::Handled();
        case Event::kMessage:
            if (!AdvanceId(event, &id)) return State::Unhandled();
            if (id == kSequenceNext) pendingState_ = State::Bind(&GameSequence::SeqLegacy);
            if (id == kSequenceShutdown) pendingState_ = State::Bind(&GameSequence::SeqRestart);
            return State::Handled();
        default:
            return State::Unhandled();
    }
}

GameSequence::State GameSequence::SeqLegacy(const Event& event) {
    uint32_t id = 0;
    switch (event.id) {
        case Event::kEnter:
            MakeCurrent(new (GetAppAllocator()) GameModeLegacyFramework(GetAppAllocator(), startupMaker_));
            return State::Handled();
        case Event::kExit:
            return State::Handled();  // the mode stays current
        case Event::kMessage:
            if (!AdvanceId(event, &id)) return State::Unhandled();
            if (id == kSequenceShutdown) pendingState_ = State::Bind(&GameSequence::SeqInitialize);
            return State::Handled();
        default:
            return State::Unhandled();
    }
}

GameSequence::State GameSequence::SeqRestart(const Event& event) {
    if (event.id == Event::kUpdate) {
        pendingState_ = State::Bind(&GameSequence::SeqInitialize);
        return State::Handled();
    }
    return State::Unhandled();
}

}  // namespace app::game
