#include "engine/framework/game/request_queue_fsm.h"

#include "engine/core/memory/global_allocator.h"

namespace rk::game {

const ClassNode RequestQueueFsm::kClassNode{nullptr};

RequestQueueFsm::RequestQueueFsm(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator),
      allocator_(allocator),
      requests_(inlineRequests_, 0, 2, allocator != nullptr ? allocator : rk::fnd::GetGlobalAllocator()) {}

RequestQueueFsm::~RequestQueueFsm() = default;

bool RequestQueueFsm::OnAttach(GameManager* /*manager*/) { return true; }

void RequestQueueFsm::OnDetach() {}

void RequestQueueFsm::Attach(GameManager* manager) {
    manager_ = manager;
    if (attached_ != 0) {
        return;
    }
    (void)OnAttach(manager);
    machine_.Start(static_cast<void*>(this), TinyFsmState::Bind(&RequestQueueFsm::StateIdle), false);
    attached_ = 1;
}

void RequestQueueFsm::Detach() {
    if (attached_ != 0) {
        OnDetach();
    }
    attached_ = 0;
}

void RequestQueueFsm::Update(float deltaTime) {
    PreUpdate(deltaTime);
    (void)machine_.Dispatch(static_cast<void*>(this), TinyFsmEvent::Update(TinyFsmEvent::kUpdate, deltaTime));
}

bool RequestQueueFsm::IsRunningRequest() const {
    return machine_.GetState().Equals(TinyFsmState::Bind(&RequestQueueFsm::StateRunning));
}

TinyFsmState RequestQueueFsm::StateIdle(const TinyFsmEvent& event) {
    if (event.id == TinyFsmEvent::kUpdate && !requests_.IsEmpty()) {
        StartRequest(requests_[0], event);
        (void)machine_.ChangeState(static_cast<void*>(this), TinyFsmState::Bind(&RequestQueueFsm::StateRunning));
    }
    return TinyFsmState::Handled();
}

TinyFsmState RequestQueueFsm::StateRunning(const TinyFsmEvent& event) {
    if (event.id != TinyFsmEvent::kUpdate) {
        return TinyFsmState::Handled();
    }
    TinyFsmState answer;
    if (IsRequestDone(&answer, event)) {
        if (!requests_.IsEmpty()) {
            requests_.RemoveAt(0);
        }
        (void)machine_.ChangeState(static_cast<void*>(this), TinyFsmState::Bind(&RequestQueueFsm::StateIdle));
    }
    return TinyFsmState::Handled();
}

}  // namespace rk::game
