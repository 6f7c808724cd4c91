#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"
#include "engine/framework/game/tiny_fsm.h"

namespace rk::game {

class GOCTinyFsm2;

// An object the machine's handlers run on instead of the game object; the component
// stores itself in it so that the handlers can reach their machine.
class GOCTinyFsm2StateOwner : public rk::fnd::ReferencedObject {
public:
    explicit GOCTinyFsm2StateOwner(qel::fnd::IAllocator* allocator = nullptr) : ReferencedObject(allocator) {}
    [[nodiscard]] GOCTinyFsm2* GetComponent() const { return component_; }

private:
    friend class GOCTinyFsm2;
    GOCTinyFsm2* component_ = nullptr;
};

// Told of a component machine's start, changes and updates (developer tools).
class GOCTinyFsm2Listener {
public:
    virtual void OnStart(GOCTinyFsm2* component, const TinyFsmState& state) = 0;
    virtual void OnChangeState(GOCTinyFsm2* component, const TinyFsmState& target) = 0;
    virtual void OnUpdate(GOCTinyFsm2* component, float deltaTime) = 0;

protected:
    ~GOCTinyFsm2Listener() = default;
};

struct GOCTinyFsm2Setup {
    TinyFsmState initialState;
    uint8_t hierarchical = 0;
    GOCTinyFsm2StateOwner* stateOwner = nullptr;
    uint32_t phase0Priority = 0;
    uint32_t messageMask = 0;
    uint8_t updatePhase0 = 0;
    uint8_t updatePhase1 = 0;
    uint8_t updatePhase2 = 0;
    uint8_t immediate = 0;
};

// A tiny state machine as a component: update phases and messages become events, and state
// changes can be deferred to the start of the component's update in a chosen phase.
class GOCTinyFsm2 final : public GOComponent {
public:
    static constexpr uint8_t kStarted = 0x01;
    static constexpr uint8_t kUpdateEnabled = 0x02;
    static constexpr uint8_t kHierarchical = 0x04;
    static constexpr uint8_t kChangePending = 0x08;
    static constexpr uint8_t kImmediate = 0x10;
    static constexpr uint8_t kDeferredUpdateQueued = 0x20;

    static const ClassNode kClassNode;
    [[nodiscard]] static const GOComponentClass* GetStaticClass();

    // The engine-wide switch that defers component state changes (off until the application
    // turns it on).
    static void SetDeferredChanges(bool on);
    [[nodiscard]] static bool AreChangesDeferred();

    explicit GOCTinyFsm2(qel::fnd::IAllocator* allocator);
    ~GOCTinyFsm2() override;

    [[nodiscard]] const ClassNode* GetClass() const override;
    void Update(uint32_t phase, const StepTiming& timing) override;
    void ScheduleUpdate(uint32_t phase, const StepTiming& timing, GameUpdatePass& pass) override;
    bool ProcessMessage(rk::fnd::Message& message) override;
    void OnGOCEvent(uint32_t event, GameObject* object, void* argument) override;

    // The record is a GOCTinyFsm2Setup.
    void Setup(const void* setupRecord) override;
    void Setup(const GOCTinyFsm2Setup& setup);

    // Deferred (while the switch is on) or at once. False when the target is the current
    // state; a later request replaces a pending one.
    bool ChangeState(const TinyFsmState& target);
    [[nodiscard]] TinyFsmState GetState() const { return machine_.GetState(); }
    [[nodiscard]] TinyFsm& GetMachine() { return machine_; }
    void SetUpdateEnabled(bool on);

    void AddListener(GOCTinyFsm2Listener* listener) { listeners_.PushBack(listener); }
    void RemoveListener(GOCTinyFsm2Listener* listener) { listeners_.RemoveSwap(listener); }

    [[nodiscard]] uint8_t GetMachineFlags() const { return machineFlags_; }
    [[nodiscard]] uint32_t GetUpdatePhaseIndex() const { return updatePhase_; }
    // The scheduling pass while an immediate update runs, else null.
    [[nodiscard]] GameUpdatePass* GetCurrentPass() const { return currentPass_; }

private:
    void* HandlerOwner() const;
    bool ChangeNow(const TinyFsmState& target);
    void ApplyPendingChange();
    void NotifyUpdate(float deltaTime);

    GOCTinyFsm2StateOwner* stateOwner_ = nullptr;
    TinyFsm machine_;
    TinyFsmState initialState_ = TinyFsmState::Unhandled();
    TinyFsmState deferredTarget_ = TinyFsmState::Unhandled();
    uint8_t machineFlags_ = kUpdateEnabled;
    uint32_t updatePhase_ = 0;
    GOCTinyFsm2Listener* inlineListener_[1] = {};
    qel::ut::Array<GOCTinyFsm2Listener*> listeners_;
    GameUpdatePass* currentPass_ = nullptr;
};

}  // namespace rk::game
