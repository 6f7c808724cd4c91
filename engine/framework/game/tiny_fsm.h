#pragma once
#include <cstdint>

#include "engine/framework/game/tiny_fsm_state.h"

namespace rk::game {

// The small state machine of the engine and the game: the current state's handler gets
// numbered events. Flat, or hierarchical: then events bubble from the current state to its
// ancestors and transitions exit and enter along the path between source and target.
class TinyFsm {
public:
    // The deepest state nesting a machine walks; parent chains beyond it are cut there.
    static constexpr uint32_t kMaxDepth = 32;

    TinyFsm();

    // Enters the initial state (hierarchical: its ancestors first), then follows initial
    // transitions.
    void Start(void* owner, const TinyFsmState& initial, bool hierarchical);
    // Gives the event to the current state (hierarchical: and up its ancestors until one
    // handles it). True when a state handled it.
    bool Dispatch(void* owner, const TinyFsmEvent& event);
    // False, with no event sent, when the target is the current state.
    bool ChangeState(void* owner, const TinyFsmState& target);
    // Exits every state (hierarchical: from the current one outward) and empties the machine.
    void Stop(void* owner);

    // For a composite state's initial-transition handler: moves the machine into the
    // sub-state (the handler then answers Handled, and the sub-state is entered).
    void InitialTransitionTo(const TinyFsmState& subState) { current_ = subState; }

    [[nodiscard]] TinyFsmState GetState() const { return current_; }
    [[nodiscard]] const TinyFsmState& GetSource() const { return source_; }
    [[nodiscard]] bool IsHierarchical() const { return hierarchical_ != 0; }

private:
    // The state, its parent and so on up to the outermost ancestor; the count.
    uint32_t CollectChain(void* owner, const TinyFsmState& state, TinyFsmState* chain) const;
    void FollowInitialTransitions(void* owner);

    TinyFsmState current_;
    TinyFsmState source_;
    uint8_t hierarchical_ = 0;
};

}  // namespace rk::game
