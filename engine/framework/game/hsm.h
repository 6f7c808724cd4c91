#pragma once
#include <cstdint>

#include "engine/core/object/base_object.h"
#include "engine/core/object/referenced_object.h"

namespace rk::fnd {
class Message;
}

namespace rk::game {

// One live state of a hierarchical state machine: made from the state table when the
// machine enters it and destroyed when the machine leaves it. Every handler answers whether
// it handled the call; unhandled calls go on to the enclosing state.
class HsmState : public rk::fnd::BaseObject {
public:
    HsmState() = default;

    // May name a child to enter next (true); the machine then enters it and asks the child.
    virtual bool InitialTransition(int32_t* child) {
        (void)child;
        return false;
    }
    virtual void Enter(int32_t previousState) { (void)previousState; }
    virtual void Leave(int32_t nextState) { (void)nextState; }
    virtual bool Update(float deltaTime) {
        (void)deltaTime;
        return false;
    }
    virtual bool OnPhase(uint32_t phase, float deltaTime) {
        (void)phase;
        (void)deltaTime;
        return false;
    }
    virtual bool OnImmediate(uint32_t phase, float deltaTime) {
        (void)phase;
        (void)deltaTime;
        return false;
    }
    virtual bool OnMessage(rk::fnd::Message& message) {
        (void)message;
        return false;
    }

    [[nodiscard]] int32_t GetId() const { return id_; }
    [[nodiscard]] void* GetContext() const { return context_; }

private:
    friend class Hsm;
    int32_t id_ = -1;
    void* context_ = nullptr;
};

// One state of the table: how to make it and which state encloses it (-1 for a top state).
struct HsmStateRecord {
    HsmState* (*factory)(qel::fnd::IAllocator* allocator);
    int32_t parent;
};

// The states of a machine, indexed by state id. The records are the caller's and must
// outlive the table.
class HsmStateTable final : public rk::fnd::ReferencedObject {
public:
    HsmStateTable(qel::fnd::IAllocator* allocator, const HsmStateRecord* records, int32_t count)
        : ReferencedObject(allocator), records_(records), count_(records != nullptr ? count : 0) {}

    [[nodiscard]] int32_t GetCount() const { return count_; }
    [[nodiscard]] bool IsValid(int32_t id) const { return id >= 0 && id < count_; }
    [[nodiscard]] const HsmStateRecord& At(int32_t id) const { return records_[id]; }

private:
    const HsmStateRecord* records_;
    int32_t count_;
};

// A hierarchical state machine over a stack of live state objects, outermost first. A
// transition leaves the states below the common ancestor innermost first and enters the
// target's path outermost first; calls go to the innermost state first and outward until one
// handles them.
class Hsm {
public:
    static constexpr int32_t kMaxDepth = 32;

    // States are made with `allocator` (or the global allocator when null).
    explicit Hsm(qel::fnd::IAllocator* allocator = nullptr);
    ~Hsm();
    Hsm(const Hsm&) = delete;
    Hsm& operator=(const Hsm&) = delete;

    // Enters the state's path from its outermost ancestor inwards, then follows initial
    // transitions. False when the state is not in the table or cannot be made.
    bool Start(const HsmStateTable* table, void* context, int32_t state);
    // Leaves every state, innermost first.
    void Stop();
    // A transition from the state at `level` (1 = outermost; the depth = innermost). False
    // when the target is not in the table.
    bool ChangeState(int32_t target, int32_t level);

    bool Update(float deltaTime);
    bool OnPhase(uint32_t phase, float deltaTime);
    bool OnImmediate(uint32_t phase, float deltaTime);
    bool OnMessage(rk::fnd::Message& message);

    [[nodiscard]] int32_t GetCurrentState() const { return current_; }
    [[nodiscard]] int32_t GetDepth() const { return depth_; }
    [[nodiscard]] const HsmState* GetStateAt(int32_t index) const { return index >= 0 && index < depth_ ? stack_[index] : nullptr; }

private:
    // The state's path from its outermost ancestor to itself; the length (0 on a bad id).
    int32_t PathTo(int32_t state, int32_t* path) const;
    bool Push(int32_t state, int32_t previous);
    void Pop(int32_t next);
    void FollowInitialTransitions();
    template <class Call>
    bool Offer(Call&& call);

    qel::fnd::IAllocator* allocator_;
    int32_t current_ = -1;
    int32_t depth_ = 0;
    const HsmStateTable* table_ = nullptr;
    void* context_ = nullptr;
    HsmState* stack_[kMaxDepth] = {};
};

}  // namespace rk::game
