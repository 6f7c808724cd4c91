#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"
#include "engine/framework/game/hsm.h"

namespace rk::game {

class GOCHsm2;
class GameUpdateQueue;

// Told of a component machine's start, changes and updates (developer tools).
class GOCHsm2Listener {
public:
    virtual void OnStart(GOCHsm2* component, int32_t state) = 0;
    virtual void OnStateChanged(GOCHsm2* component, int32_t state) = 0;
    virtual void OnUpdate(GOCHsm2* component, float deltaTime) = 0;

protected:
    ~GOCHsm2Listener() = default;
};

// A hierarchical state machine attached to a game object: started and stopped with the
// object, run in the object's update phases, given the object's messages, with state changes
// made at once or at a chosen update phase.
class GOCHsm2 final : public GOComponent {
public:
    static constexpr uint8_t kEnabled = 0x01;
    static constexpr uint8_t kChanging = 0x02;
    static constexpr uint8_t kChangePending = 0x04;
    static constexpr uint8_t kImmediate = 0x08;
    static constexpr uint8_t kQueuedPassOwed = 0x10;
    static constexpr uint8_t kNormalPassOwed = 0x20;

    static const ClassNode kClassNode;
    [[nodiscard]] static const GOComponentClass* GetStaticClass();

    explicit GOCHsm2(qel::fnd::IAllocator* allocator);
    ~GOCHsm2() override;

    [[nodiscard]] const ClassNode* GetClass() const override;
    void Update(uint32_t phase, const StepTiming& timing) override;
    void ScheduleUpdate(uint32_t phase, const StepTiming& timing, GameUpdatePass& pass) override;
    bool ProcessMessage(rk::fnd::Message& message) override;
    void OnGOCEvent(uint32_t event, GameObject* object, void* argument) override;

    // Refused while a change runs (a state's entry code asking for one) and for the current
    // state; otherwise a transition from the innermost level.
    bool ChangeState(int32_t state);
    [[nodiscard]] int32_t GetCurrentStateIndex() const { return hsm_.GetCurrentState(); }

    // The machine's set-up, made before the component is attached.
    void SetTable(HsmStateTable* table);
    void SetInitialState(int32_t state) { initialState_ = state; }
    // Given to the states instead of the owner object.
    void SetContext(rk::fnd::ReferencedObject* context);
    // Asks for a change that the update of the change phase makes.
    void RequestStateChange(int32_t state);
    void SetChangePhase(int32_t phase) { changePhase_ = phase; }
    void SetImmediate(bool on);
    void SetEnabled(bool on);

    void AddListener(GOCHsm2Listener* listener) { listeners_.PushBack(listener); }
    void RemoveListener(GOCHsm2Listener* listener) { listeners_.RemoveSwap(listener); }

    [[nodiscard]] uint8_t GetMachineFlags() const { return flags_; }
    [[nodiscard]] const Hsm& GetMachine() const { return hsm_; }
    // The update queue while an immediate pass runs, else null.
    [[nodiscard]] GameUpdateQueue* GetScheduleQueue() const { return scheduleQueue_; }

private:
    void ApplyPendingChange();
    void NotifyUpdate(float deltaTime);
    void NormalPass(uint32_t phase, float deltaTime);

    HsmStateTable* table_ = nullptr;
    Hsm hsm_;
    int32_t initialState_ = -1;
    uint8_t flags_ = kEnabled;
    int32_t pendingState_ = -1;
    int32_t changePhase_ = 0;
    GOCHsm2Listener* inlineListener_[1] = {};
    qel::ut::Array<GOCHsm2Listener*> listeners_;
    rk::fnd::ReferencedObject* context_ = nullptr;
    GameUpdateQueue* scheduleQueue_ = nullptr;
};

}  // namespace rk::game
