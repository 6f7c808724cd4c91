#include "engine/framework/game/goc_tiny_fsm2.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/framework/game/game_object.h"

namespace rk::game {
namespace {

bool gDeferredChanges = false;

// Event 0 on attach and event 1 on detach.
constexpr uint16_t kComponentFlags = GOComponent::kFlagAttachEventAlt | GOComponent::kFlagDetachEvent;

GOComponent* MakeTinyFsm(qel::fnd::IAllocator* allocator) { return new (allocator) GOCTinyFsm2(allocator); }

const GOComponentClass kTinyFsmClass{"GOCTinyFsm2", &GOCTinyFsm2::kClassNode, nullptr, &kEngineComponentFamily,
                                     sizeof(GOCTinyFsm2), &MakeTinyFsm, 16, nullptr};

qel::fnd::IAllocator* ListAllocator(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? allocator : rk::fnd::GetGlobalAllocator();
}

}  // namespace

const ClassNode GOCTinyFsm2::kClassNode{&GOComponent::kClassNode};

const GOComponentClass* GOCTinyFsm2::GetStaticClass() { return &kTinyFsmClass; }

void GOCTinyFsm2::SetDeferredChanges(bool on) { gDeferredChanges = on; }

bool GOCTinyFsm2::AreChangesDeferred() { return gDeferredChanges; }

GOCTinyFsm2::GOCTinyFsm2(qel::fnd::IAllocator* allocator)
    : GOComponent(allocator), listeners_(inlineListener_, 0, 1, ListAllocator(allocator)) {
    SetClassRecord(&kTinyFsmClass);
    SetFlags(kComponentFlags);
}

GOCTinyFsm2::~GOCTinyFsm2() {
    if (stateOwner_ != nullptr) {
        if (stateOwner_->component_ == this) {
            stateOwner_->component_ = nullptr;
        }
        stateOwner_->Release();
    }
}

const ClassNode* GOCTinyFsm2::GetClass() const { return &kClassNode; }

void* GOCTinyFsm2::HandlerOwner() const {
    if (stateOwner_ != nullptr) {
        return static_cast<void*>(stateOwner_);
    }
    return static_cast<void*>(GetOwner());
}

void GOCTinyFsm2::Setup(const void* setupRecord) {
    if (setupRecord != nullptr) {
        Setup(*static_cast<const GOCTinyFsm2Setup*>(setupRecord));
    }
}

void GOCTinyFsm2::Setup(const GOCTinyFsm2Setup& setup) {
    initialState_ = setup.initialState;
    machineFlags_ = setup.hierarchical != 0 ? static_cast<uint8_t>(machineFlags_ | kHierarchical)
                                            : static_cast<uint8_t>(machineFlags_ & ~kHierarchical);
    machineFlags_ = setup.immediate != 0 ? static_cast<uint8_t>(machineFlags_ | kImmediate)
                                         : static_cast<uint8_t>(machineFlags_ & ~kImmediate);
    if (setup.stateOwner != nullptr) {
        setup.stateOwner->component_ = this;
        setup.stateOwner->AddRef();
        if (stateOwner_ != nullptr) {
            stateOwner_->Release();
        }
        stateOwner_ = setup.stateOwner;
    }
    if (setup.updatePhase0 != 0) {
        SetUpdatePhase(0, true);
        SetUpdatePriority(0, static_cast<int8_t>(setup.phase0Priority));
    }
    if (setup.updatePhase1 != 0) {
        SetUpdatePhase(1, true);
    }
    if (setup.updatePhase2 != 0) {
        SetUpdatePhase(2, true);
    }
    if (setup.updatePhase0 != 0) {
        updatePhase_ = 0;
    } else if (setup.updatePhase1 != 0) {
        updatePhase_ = 1;
    } else if (setup.updatePhase2 != 0) {
        updatePhase_ = 2;
    }
    SetMessageMask(setup.messageMask);
}

bool GOCTinyFsm2::ChangeNow(const TinyFsmState& target) {
    const bool changed = machine_.ChangeState(HandlerOwner(), target);
    for (uint64_t i = 0; i < listeners_.Count(); ++i) {
        listeners_[i]->OnChangeState(this, target);
    }
    return changed;
}

bool GOCTinyFsm2::ChangeState(const TinyFsmState& target) {
    if (!gDeferredChanges) {
        return ChangeNow(target);
    }
    if (target.Equals(machine_.GetState())) {
        return false;
    }
    deferredTarget_ = target;
    machineFlags_ |= kChangePending;
    return true;
}

void GOCTinyFsm2::ApplyPendingChange() {
    const TinyFsmState target = deferredTarget_;
    deferredTarget_ = TinyFsmState::Unhandled();
    machineFlags_ &= static_cast<uint8_t>(~kChangePending);
    (void)ChangeNow(target);
}

void GOCTinyFsm2::NotifyUpdate(float deltaTime) {
    for (uint64_t i = 0; i < listeners_.Count(); ++i) {
        listeners_[i]->OnUpdate(this, deltaTime);
    }
}

void GOCTinyFsm2::SetUpdateEnabled(bool on) {
    machineFlags_ = on ? static_cast<uint8_t>(machineFlags_ | kUpdateEnabled)
                       : static_cast<uint8_t>(machineFlags_ & ~kUpdateEnabled);
}

void GOCTinyFsm2::ScheduleUpdate(uint32_t phase, const StepTiming& timing, GameUpdatePass& pass) {
    if ((machineFlags_ & (kStarted | kUpdateEnabled)) != (kStarted | kUpdateEnabled)) {
        return;
    }
    if ((machineFlags_ & kImmediate) == 0) {
        GOComponent::ScheduleUpdate(phase, timing, pass);
        return;
    }
    if ((machineFlags_ & kChangePending) == 0 || phase != updatePhase_) {
        // Runs during the scheduling pass, possibly on a job thread: the handlers may only
        // touch their own object, and their state changes are deferred.
        currentPass_ = &pass;
        (void)machine_.Dispatch(HandlerOwner(),
                                TinyFsmEvent::Update(TinyFsmEvent::kImmediatePhase0 + static_cast<int32_t>(phase),
                                                     timing.deltaTime));
        if (phase == updatePhase_) {
            NotifyUpdate(timing.deltaTime);
        }
        currentPass_ = nullptr;
        return;
    }
    machineFlags_ |= kDeferredUpdateQueued;
    GOComponent::ScheduleUpdate(phase, timing, pass);
}

void GOCTinyFsm2::Update(uint32_t phase, const StepTiming& timing) {
    const float dt = timing.deltaTime;
    if ((machineFlags_ & kDeferredUpdateQueued) != 0) {
        if (phase == updatePhase_ && (machineFlags_ & kChangePending) != 0) {
            ApplyPendingChange();
        }
        (void)machine_.Dispatch(HandlerOwner(),
                                TinyFsmEvent::Update(TinyFsmEvent::kImmediatePhase0 + static_cast<int32_t>(phase), dt));
        if (phase == updatePhase_) {
            NotifyUpdate(dt);
        }
        machineFlags_ &= static_cast<uint8_t>(~kDeferredUpdateQueued);
        return;
    }
    const bool normal = (machineFlags_ & kImmediate) == 0;
    if (phase == updatePhase_ && normal && (machineFlags_ & kChangePending) != 0) {
        ApplyPendingChange();
    }
    switch (phase) {
        case 0:
            (void)machine_.Dispatch(HandlerOwner(), TinyFsmEvent::Update(TinyFsmEvent::kUpdate, dt));
            (void)machine_.Dispatch(HandlerOwner(), TinyFsmEvent::Update(TinyFsmEvent::kUpdateLate, dt));
            break;
        case 1:
            (void)machine_.Dispatch(HandlerOwner(), TinyFsmEvent::Update(TinyFsmEvent::kUpdatePhase1, dt));
            break;
        case 2:
            (void)machine_.Dispatch(HandlerOwner(), TinyFsmEvent::Update(TinyFsmEvent::kUpdatePhase2, dt));
            break;
        default:
            break;
    }
    if (phase == updatePhase_ && normal) {
        NotifyUpdate(dt);
    }
}

bool GOCTinyFsm2::ProcessMessage(rk::fnd::Message& message) {
    if ((machineFlags_ & kStarted) != 0) {
        (void)machine_.Dispatch(HandlerOwner(), TinyFsmEvent::ForMessage(&message));
    }
    return true;
}

void GOCTinyFsm2::OnGOCEvent(uint32_t event, GameObject* /*object*/, void* /*argument*/) {
    if (event == kEventAttached) {
        if (initialState_.IsUnhandled()) {
            return;
        }
        machine_.Start(HandlerOwner(), initialState_, (machineFlags_ & kHierarchical) != 0);
        machineFlags_ |= kStarted;
        for (uint64_t i = 0; i < listeners_.Count(); ++i) {
            listeners_[i]->OnStart(this, initialState_);
        }
    } else if (event == kEventDetached) {
        if ((machineFlags_ & kStarted) != 0) {
            machine_.Stop(HandlerOwner());
            machineFlags_ &= static_cast<uint8_t>(~kStarted);
        }
    }
}

}  // namespace rk::game
