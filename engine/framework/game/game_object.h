#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/handle/handle.h"
#include "engine/core/object/messenger.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/framework/game/class_node.h"
#include "engine/framework/game/step_timing.h"

namespace rk::fnd {
class Message;
}

namespace rk::game {

class GameManager;
class GameObjectClass;
class GameObjectListener;
class GameService;
class GameServiceClass;
class GOComponent;
class GOComponentClass;
struct GameUpdatePass;

// The unit of the game world: a message receiver with a name, a layer, components, child
// objects and update hooks for the three phases of a step. Objects are given to the game
// manager, updated through the update queue and removed only by being killed and
// collected at the end of a step. Outside code refers to them by GameObjectHandle.
class GameObject : public rk::fnd::Messenger {
public:
    static constexpr uint8_t kStatusKilled = 0x01;
    static constexpr uint8_t kStatusUpdateSuppressed = 0x02;  // components still update
    static constexpr uint8_t kStatusBit3 = 0x08;
    static constexpr uint8_t kStatusComponentsShutDown = 0x10;
    static constexpr uint8_t kStatusAdded = 0x20;
    static constexpr uint8_t kStatusMainThreadSchedule = 0x40;

    static constexpr uint32_t kPhaseCount = 3;
    static constexpr int32_t kLayerCount = 32;
    static constexpr uint32_t kInlineComponents = 8;

    static const ClassNode kClassNode;

    explicit GameObject(qel::fnd::IAllocator* allocator);
    ~GameObject() override;

    [[nodiscard]] const void* GetClass() const override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    bool OnMessage(rk::fnd::Message& message) override;
    bool ProcessMessage(rk::fnd::Message& message) override;
    [[nodiscard]] bool IsAcceptingMessages() const override;

    virtual void OnAddedToGame(GameManager* manager);
    virtual void OnRemovedFromGame(GameManager* manager);
    // Once a step, in phase 0 just before Update.
    virtual void EarlyUpdate(const StepTiming& timing);
    virtual void Update(const StepTiming& timing, uint32_t phase);
    // Pushes the object's own update command. May run on a job thread during the parallel
    // phase update unless kStatusMainThreadSchedule is set: overrides only push commands.
    virtual void ScheduleUpdate(uint32_t phase, const StepTiming& timing, GameUpdatePass& pass);

    // Sets the killed flag; the manager collects the object at the end of the step.
    void Kill();
    [[nodiscard]] bool IsKilled() const { return (status_ & kStatusKilled) != 0; }
    [[nodiscard]] bool IsAdded() const { return (status_ & kStatusAdded) != 0; }
    [[nodiscard]] bool IsStatusBit3Set() const { return (status_ & kStatusBit3) != 0; }
    [[nodiscard]] uint8_t GetStatus() const { return status_; }
    // Status bits 1, 3 and 6 belong to the object's class; the manager owns the others.
    void SetStatusBits(uint8_t bits, bool on);

    // Components. CreateComponent makes one for this object without attaching it.
    [[nodiscard]] GOComponent* CreateComponent(const GOComponentClass* record);
    // Attaches; while the object walks its components the request is queued and applied
    // when the walk ends. False when it could neither attach nor queue.
    bool AddComponent(GOComponent* component);
    // Detaches; the component stays alive, ownerless, until the end of the step.
    bool RemoveComponent(GOComponent* component);
    [[nodiscard]] GOComponent* GetComponent(const GOComponentClass* record) const;
    bool GetComponents(const GOComponentClass* record, qel::ut::Array<GOComponent*>& out) const;
    [[nodiscard]] const qel::ut::Array<GOComponent*>& GetComponentList() const { return components_; }
    [[nodiscard]] GameService* GetService(const GameServiceClass* record) const;
    // Run by the manager's collection: every component is told it is going, last first.
    void ShutdownComponents();

    // Children are killed with their parent; they are not owned or updated by it.
    void AddChild(GameObject* child);
    [[nodiscard]] const qel::ut::Array<uint32_t>& GetChildren() const { return children_; }

    // Layer 0 to 31. On an added object the change is queued and shows at the end of the
    // step; otherwise it is made at once. Other values are ignored.
    void SetLayer(int32_t layer);
    [[nodiscard]] int32_t GetLayer() const { return layer_; }

    [[nodiscard]] const char* GetName() const { return name_.GetCString(); }
    [[nodiscard]] qel::ut::DynamicString& GetNameString() { return name_; }

    // Phases in which the object's own ScheduleUpdate runs (set by derived classes).
    void SetOwnPhaseMask(uint8_t mask) { ownPhaseMask_ = mask; }
    [[nodiscard]] uint8_t GetOwnPhaseMask() const { return ownPhaseMask_; }
    [[nodiscard]] uint8_t GetEffectivePhaseMask() const { return effectivePhaseMask_; }
    // Recomputes effective bit p: own bit p, or a component updates in phase p. True when
    // the bit is set afterwards.
    bool RefreshPhaseBit(uint32_t phase);

    [[nodiscard]] GameManager* GetManager() const { return manager_; }
    [[nodiscard]] const GameObjectClass* GetClassRecord() const { return classRecord_; }
    void SetClassRecord(const GameObjectClass* record) { classRecord_ = record; }
    [[nodiscard]] rk::fnd::Handle GetObjectHandle() const { return rk::fnd::Handle::FromObject(this); }

    // Messages.
    void SendMessageToManager(rk::fnd::Message& message);
    void SendMessageTo(const rk::fnd::Handle& receiver, rk::fnd::Message& message);
    void PostMessageToSelf(rk::fnd::Message& message);

    void AddDebugListener(GameObjectListener* listener);
    void RemoveDebugListener(GameObjectListener* listener);

    // The phase step: schedules the object's own update and its components' for phase p.
    void UpdatePhase(uint32_t phase, const StepTiming& timing, GameUpdatePass& pass);

    [[nodiscard]] uint32_t GetComponentStampCounter() const { return stampCounter_; }

protected:
    // The handling every object gives a message its own handler declined: the kill request
    // kills the object and is marked done; anything else is not handled.
    bool HandleKillRequest(rk::fnd::Message& message);

private:
    friend class GameManager;

    static constexpr uint8_t kStatusCollecting = 0x80;  // the manager's walk marker

    qel::fnd::IAllocator* ListAllocator() const;
    void NotifyLayerChanged();
    void InsertIntoPhaseLists(GOComponent* component, bool* needsRefresh);
    void QueuePhaseRefresh();
    void ApplyQueuedComponentChanges();

    uint8_t status_ = 0;
    int8_t layer_ = 0;
    uint8_t ownPhaseMask_ = 0;
    uint8_t effectivePhaseMask_ = 0;
    GameManager* manager_ = nullptr;
    uint32_t componentDepth_ = 0;
    uint32_t stampCounter_ = 0;
    GOComponent* inlineComponents_[kInlineComponents] = {};
    qel::ut::Array<GOComponent*> components_;
    qel::ut::DynamicString name_;
    qel::ut::Array<GameObjectListener*> listeners_;
    uint32_t componentMessageMask_ = 0;
    qel::ut::Array<GOComponent*> phaseComponents_[kPhaseCount];
    qel::ut::Array<uint32_t> children_;
    const GameObjectClass* classRecord_ = nullptr;
};

}  // namespace rk::game
