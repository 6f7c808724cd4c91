#include "engine/framework/game/tiny_fsm.h"

namespace rk::game {
namespace {

TinyFsmState TopHandler(void* /*owner*/, const TinyFsmState& /*state*/, const TinyFsmEvent& event) {
    switch (event.id) {
        case TinyFsmEvent::kExit:
        case TinyFsmEvent::kEnter:
        case TinyFsmEvent::kUpdate:
            return TinyFsmState::Handled();
        default:
            return TinyFsmState::Unhandled();
    }
}

TinyFsmState Send(const TinyFsmState& state, void* owner, int32_t id) {
    return TinyFsmState::CallState(state, owner, TinyFsmEvent::Make(id));
}

// A state that names a handler (not an answer).
bool IsRealState(const TinyFsmState& state) {
    return state.IsValid() && !state.IsHandled() && !state.IsUnhandled();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// States

TinyFsmState TinyFsmState::TopState() {
    TinyFsmState state = OfKind(kTop);
    state.handler_ = &TopHandler;
    return state;
}

void TinyFsmState::Copy(const TinyFsmState& other) {
    handler_ = other.handler_;
    kind_ = other.kind_;
    if (kind_ == kBound) {
        std::memcpy(bound_, other.bound_, kBoundSize);
    } else {
        std::memset(bound_, 0, kBoundSize);
    }
}

bool TinyFsmState::Equals(const TinyFsmState& other) const {
    // The member function's address is compared, not the adjustment that follows it.
    return kind_ != kNone && kind_ == other.kind_ &&
           std::memcmp(bound_, other.bound_, sizeof(void*)) == 0;
}

TinyFsmState TinyFsmState::CallState(const TinyFsmState& state, void* owner, const TinyFsmEvent& event) {
    if (state.handler_ == nullptr) {
        return TinyFsmState();
    }
    return state.handler_(owner, state, event);
}

// ---------------------------------------------------------------------------------------
// Machine

TinyFsm::TinyFsm() : source_(TinyFsmState::Unhandled()) {}

uint32_t TinyFsm::CollectChain(void* owner, const TinyFsmState& state, TinyFsmState* chain) const {
    uint32_t count = 0;
    TinyFsmState walk = state;
    while (IsRealState(walk) && count < kMaxDepth) {
        chain[count++] = walk;
        walk = Send(walk, owner, TinyFsmEvent::kParent);
    }
    return count;
}

void TinyFsm::FollowInitialTransitions(void* owner) {
    uint32_t steps = 0;
    TinyFsmState answer = Send(current_, owner, TinyFsmEvent::kInitial);
    while (answer.IsHandled() && steps++ < kMaxDepth) {
        (void)Send(current_, owner, TinyFsmEvent::kEnter);
        answer = Send(current_, owner, TinyFsmEvent::kInitial);
    }
}

void TinyFsm::Start(void* owner, const TinyFsmState& initial, bool hierarchical) {
    hierarchical_ = hierarchical ? 1 : 0;
    if (!hierarchical) {
        current_ = initial;
        (void)Send(current_, owner, TinyFsmEvent::kEnter);
    } else {
        TinyFsmState chain[kMaxDepth];
        const uint32_t count = CollectChain(owner, initial, chain);
        for (uint32_t i = count; i-- > 0;) {
            current_ = chain[i];
            (void)Send(current_, owner, TinyFsmEvent::kEnter);
        }
        current_ = initial;
    }
    FollowInitialTransitions(owner);
}

bool TinyFsm::Dispatch(void* owner, const TinyFsmEvent& event) {
    if (!current_.IsValid()) {
        return false;
    }
    if (!hierarchical_) {
        return TinyFsmState::CallState(current_, owner, event).IsHandled();
    }
    source_ = current_;
    TinyFsmState answer;
    for (uint32_t level = 0; level < kMaxDepth && IsRealState(source_); ++level) {
        answer = TinyFsmState::CallState(source_, owner, event);
        if (answer.IsHandled() || !answer.IsValid()) {
            break;
        }
        source_ = Send(source_, owner, TinyFsmEvent::kParent);
    }
    return answer.IsHandled();
}

bool TinyFsm::ChangeState(void* owner, const TinyFsmState& target) {
    if (target.Equals(current_)) {
        return false;
    }
    // A machine restarted after Stop has no source yet: the change starts at the current state.
    if (source_.IsUnhandled() || !source_.IsValid()) {
        source_ = current_;
    }
    if (!hierarchical_) {
        (void)Send(current_, owner, TinyFsmEvent::kExit);
        current_ = target;
        (void)Send(current_, owner, TinyFsmEvent::kEnter);
    } else {
        // Leave the states below the one that took the event.
        TinyFsmState walk = current_;
        for (uint32_t level = 0; level < kMaxDepth && IsRealState(walk) && !walk.Equals(source_); ++level) {
            (void)Send(walk, owner, TinyFsmEvent::kExit);
            walk = Send(walk, owner, TinyFsmEvent::kParent);
        }
        if (source_.Equals(target)) {
            (void)Send(source_, owner, TinyFsmEvent::kExit);
            current_ = target;
            (void)Send(current_, owner, TinyFsmEvent::kEnter);
        } else {
            TinyFsmState from[kMaxDepth];
            TinyFsmState to[kMaxDepth];
            uint32_t fromCount = CollectChain(owner, source_, from);
            uint32_t toCount = CollectChain(owner, target, to);
            while (fromCount > 0 && toCount > 0 && from[fromCount - 1].Equals(to[toCount - 1])) {
                --fromCount;
                --toCount;
            }
            for (uint32_t i = 0; i < fromCount; ++i) {
                (void)Send(from[i], owner, TinyFsmEvent::kExit);
            }
            for (uint32_t i = toCount; i-- > 0;) {
                current_ = to[i];
                (void)Send(current_, owner, TinyFsmEvent::kEnter);
            }
            current_ = target;
        }
    }
    // The state that took the last event has been left or lies above the new state: a later
    // change starts from where the machine now is, never from a state already exited.
    source_ = TinyFsmState::Unhandled();
    FollowInitialTransitions(owner);
    return true;
}

void TinyFsm::Stop(void* owner) {
    if (!hierarchical_) {
        (void)Send(current_, owner, TinyFsmEvent::kExit);
        current_.Clear();
        return;
    }
    TinyFsmState walk = current_;
    for (uint32_t level = 0; level < kMaxDepth && IsRealState(walk); ++level) {
        (void)Send(walk, owner, TinyFsmEvent::kExit);
        walk = Send(walk, owner, TinyFsmEvent::kParent);
    }
    current_.Clear();
    source_.Clear();
}

}  // namespace rk::game
