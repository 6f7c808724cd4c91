#include "engine/framework/game/goc_hsm2.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_update_queue.h"

namespace rk::game {
namespace {

// Event 0 on attach and event 1 on detach.
constexpr uint16_t kComponentFlags = GOComponent::kFlagAttachEventAlt | GOComponent::kFlagDetachEvent;

GOComponent* MakeHsm(qel::fnd::IAllocator* allocator) { return new (allocator) GOCHsm2(allocator); }

const GOComponentClass kHsmClass{"GOCHsm2", &GOCHsm2::kClassNode, nullptr, &kEngineComponentFamily,
                                 sizeof(GOCHsm2), &MakeHsm, 16, nullptr};

}  // namespace

const ClassNode GOCHsm2::kClassNode{&GOComponent::kClassNode};

const GOComponentClass* GOCHsm2::GetStaticClass() { return &kHsmClass; }

GOCHsm2::GOCHsm2(qel::fnd::IAllocator* allocator)
    : GOComponent(allocator),
      hsm_(allocator),
      listeners_(inlineListener_, 0, 1, allocator != nullptr ? allocator : rk::fnd::GetGlobalAllocator()) {
    SetClassRecord(&kHsmClass);
    SetFlags(kComponentFlags);
}

GOCHsm2::~GOCHsm2() {
    hsm_.Stop();
    if (table_ != nullptr) {
        table_->Release();
    }
    if (context_ != nullptr) {
        context_->Release();
    }
}

const ClassNode* GOCHsm2::GetClass() const { return &kClassNode; }

void GOCHsm2::SetTable(HsmStateTable* table) {
    if (table != nullptr) {
        table->AddRef();
    }
    if (table_ != nullptr) {
        table_->Release();
    }
    table_ = table;
}

void GOCHsm2::SetContext(rk::fnd::ReferencedObject* context) {
    if (context != nullptr) {
        context->AddRef();
    }
    if (context_ != nullptr) {
        context_->Release();
    }
    context_ = context;
}

void GOCHsm2::RequestStateChange(int32_t state) {
    pendingState_ = state;
    flags_ |= kChangePending;
}

void GOCHsm2::SetImmediate(bool on) {
    flags_ = on ? static_cast<uint8_t>(flags_ | kImmediate) : static_cast<uint8_t>(flags_ & ~kImmediate);
}

void GOCHsm2::SetEnabled(bool on) {
    flags_ = on ? static_cast<uint8_t>(flags_ | kEnabled) : static_cast<uint8_t>(flags_ & ~kEnabled);
}

bool GOCHsm2::ChangeState(int32_t state) {
    if ((flags_ & kChanging) != 0 || state == hsm_.GetCurrentState()) {
        return false;
    }
    flags_ |= kChanging;
    const bool changed = hsm_.ChangeState(state, hsm_.GetDepth());
    flags_ &= static_cast<uint8_t>(~kChanging);
    if (!changed) {
        return false;
    }
    for (uint64_t i = 0; i < listeners_.Count(); ++i) {
        listeners_[i]->OnStateChanged(this, hsm_.GetCurrentState());
    }
    return true;
}

void GOCHsm2::ApplyPendingChange() {
    const int32_t target = pendingState_;
    pendingState_ = -1;
    flags_ &= static_cast<uint8_t>(~kChangePending);
    (void)ChangeState(target);
}

void GOCHsm2::NotifyUpdate(float deltaTime) {
    for (uint64_t i = 0; i < listeners_.Count(); ++i) {
        listeners_[i]->OnUpdate(this, deltaTime);
    }
}

void GOCHsm2::NormalPass(uint32_t phase, float deltaTime) {
    const bool changePhase = static_cast<int32_t>(phase) == changePhase_;
    if (changePhase && (flags_ & kImmediate) == 0 && (flags_ & kChangePending) != 0) {
        ApplyPendingChange();
    }
    if (phase == 0) {
        (void)hsm_.Update(deltaTime);
    }
    (void)hsm_.OnPhase(phase, deltaTime);
    if (changePhase && (flags_ & kImmediate) == 0) {
        NotifyUpdate(deltaTime);
    }
}

void GOCHsm2::Update(uint32_t phase, const StepTiming& timing) {
    const float dt = timing.deltaTime;
    if ((flags_ & kQueuedPassOwed) == 0) {
        NormalPass(phase, dt);
        return;
    }
    const bool changePhase = static_cast<int32_t>(phase) == changePhase_;
    if (changePhase && (flags_ & kChangePending) != 0) {
        ApplyPendingChange();
    }
    (void)hsm_.OnImmediate(phase, dt);
    if (changePhase) {
        NotifyUpdate(dt);
    }
    const bool normalToo = (flags_ & kNormalPassOwed) != 0;
    flags_ &= static_cast<uint8_t>(~(kQueuedPassOwed | kNormalPassOwed));
    if (normalToo) {
        NormalPass(phase, dt);
    }
}

void GOCHsm2::ScheduleUpdate(uint32_t phase, const StepTiming& timing, GameUpdatePass& pass) {
    if ((flags_ & kEnabled) == 0) {
        return;
    }
    const bool changePhase = static_cast<int32_t>(phase) == changePhase_;
    if ((flags_ & kImmediate) != 0) {
        if (!(changePhase && (flags_ & kChangePending) != 0)) {
            scheduleQueue_ = pass.queue;
            (void)hsm_.OnImmediate(phase, timing.deltaTime);
            if (changePhase) {
                NotifyUpdate(timing.deltaTime);
            }
            scheduleQueue_ = nullptr;
            return;
        }
        flags_ |= kQueuedPassOwed;
    }
    GOComponent::ScheduleUpdate(phase, timing, pass);
}

bool GOCHsm2::ProcessMessage(rk::fnd::Message& message) { return hsm_.OnMessage(message); }

void GOCHsm2::OnGOCEvent(uint32_t event, GameObject* object, void* /*argument*/) {
    if (event == kEventAttached) {
        if (initialState_ == -1) {
            return;
        }
        void* context = context_ != nullptr ? static_cast<void*>(context_) : static_cast<void*>(object);
        if (!hsm_.Start(table_, context, initialState_)) {
            return;
        }
        for (uint64_t i = 0; i < listeners_.Count(); ++i) {
            listeners_[i]->OnStart(this, hsm_.GetCurrentState());
        }
    } else if (event == kEventDetached) {
        hsm_.Stop();
    }
}

}  // namespace rk::game
