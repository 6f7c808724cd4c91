#pragma once
#include <cstdint>

#include "engine/core/object/ref_by_handle_object.h"
#include "engine/framework/game/class_node.h"
#include "engine/framework/game/step_timing.h"

namespace rk::fnd {
class HandleManager;
class Message;
}  // namespace rk::fnd

namespace rk::game {

class GameObject;
class GameService;
class GameServiceClass;
class GOComponentClass;
struct GameUpdatePass;

// Behaviour attached to one game object. A component updates in the phases it chooses with
// a priority per phase, receives the messages whose target mask meets its own mask, and is
// told about attach, detach, sibling, layer and resource events through OnGOCEvent.
class GOComponent : public rk::fnd::RefByHandleObject {
public:
    // Events of OnGOCEvent; the object argument is always the owner.
    enum Event : uint32_t {
        kEventAttached = 0,         // flags kFlagAttachEvent or kFlagAttachEventAlt
        kEventDetached = 1,         // flags kFlagDetachEvent; also when the owner is collected
        kEventMessage = 2,          // flags kFlagMessageEvent; argument: the message's payload
        kEventSiblingAttached = 4,  // flags kFlagSiblingEvents; argument: the other component
        kEventSiblingDetached = 5,  // flags kFlagSiblingEvents; argument: the other component
        kEventLayerChanged = 6,     // every component; argument: the old layer (LayerArgument)
        kEventResourceAdded = 7,    // flags kFlagResourceEvents; argument: the resource
        kEventResourceRemoved = 8,  // flags kFlagResourceEvents; argument: the resource
    };

    static constexpr uint16_t kFlagAttachEvent = 0x1;
    static constexpr uint16_t kFlagAttachEventAlt = 0x2;
    static constexpr uint16_t kFlagDetachEvent = 0x4;
    static constexpr uint16_t kFlagMessageEvent = 0x200;
    static constexpr uint16_t kFlagSiblingEvents = 0x2000;
    static constexpr uint16_t kFlagResourceEvents = 0x4000;

    static constexpr uint32_t kPhaseCount = 3;

    // The root of every component class chain.
    static const ClassNode kClassNode;

    explicit GOComponent(qel::fnd::IAllocator* allocator);
    ~GOComponent() override;

    [[nodiscard]] virtual const ClassNode* GetClass() const;
    // The per-phase update; called from the update queue while the component has an owner.
    virtual void Update(uint32_t phase, const StepTiming& timing);
    // Pushes this component's update command into the pass's queue. May run on a job thread
    // during the parallel phase update: overrides must do no more than their own work.
    virtual void ScheduleUpdate(uint32_t phase, const StepTiming& timing, GameUpdatePass& pass);
    virtual bool ProcessMessage(rk::fnd::Message& message);
    // Derived components read their own set-up record.
    virtual void Setup(const void* setupRecord);
    virtual void OnGOCEvent(uint32_t event, GameObject* object, void* argument);

    // The old layer index carried by kEventLayerChanged.
    [[nodiscard]] static int32_t LayerArgument(const void* argument) {
        return static_cast<int32_t>(reinterpret_cast<intptr_t>(argument));
    }
    [[nodiscard]] static void* MakeLayerArgument(int32_t layer) {
        return reinterpret_cast<void*>(static_cast<intptr_t>(layer));
    }

    // The owner's component of that class, or null (also without an owner).
    [[nodiscard]] GOComponent* GetSiblingComponent(const GOComponentClass* record) const;
    // The owner's manager's service of that class, or null without owner or manager.
    [[nodiscard]] GameService* GetService(const GameServiceClass* record) const;

    [[nodiscard]] GameObject* GetOwner() const { return owner_; }
    void SetOwner(GameObject* owner) { owner_ = owner; }

    // Stores the 31-bit hash of the name (0 for an empty or null name).
    void SetName(const char* name);
    [[nodiscard]] uint32_t GetName() const { return name_; }
    // h = count; h = h * 31 + c over the bytes as signed characters; the low 31 bits.
    [[nodiscard]] static uint32_t HashName(const char* text, uint32_t seed);

    // Read when the component is attached: set them before AddComponent.
    void SetUpdatePhase(uint32_t phase, bool on);
    void SetUpdatePriority(uint32_t phase, int8_t priority);
    [[nodiscard]] bool HasUpdatePhase(uint32_t phase) const {
        return phase < kPhaseCount && (phaseBits_ & (1u << phase)) != 0;
    }
    [[nodiscard]] uint8_t GetPhaseBits() const { return phaseBits_; }
    [[nodiscard]] int8_t GetUpdatePriority(uint32_t phase) const {
        return phase < kPhaseCount ? priorities_[phase] : 0;
    }

    [[nodiscard]] uint16_t GetFlags() const { return flags_; }
    void SetFlags(uint16_t flags) { flags_ = flags; }
    [[nodiscard]] uint16_t GetStamp() const { return stamp_; }
    [[nodiscard]] uint32_t GetMessageMask() const { return messageMask_; }
    void SetMessageMask(uint32_t mask) { messageMask_ = mask; }
    [[nodiscard]] const GOComponentClass* GetClassRecord() const { return classRecord_; }
    void SetClassRecord(const GOComponentClass* record) { classRecord_ = record; }

private:
    friend class GameObject;

    // The attach step run by the owner: a reference, the owner, the stamp, event 0.
    void Attach(GameObject* owner, uint16_t stamp);
    void SetStamp(uint16_t stamp) { stamp_ = stamp; }

    GameObject* owner_ = nullptr;
    uint16_t flags_ = 0;
    uint16_t stamp_ = 0;
    uint8_t phaseBits_ = 0;
    int8_t priorities_[kPhaseCount] = {};
    uint32_t name_ = 0;
    uint32_t messageMask_ = 0;
    const GOComponentClass* classRecord_ = nullptr;
};

// The table components register their handles in; the game-object system creates it.
// Without one, components keep handle 0.
void SetComponentHandleTable(rk::fnd::HandleManager* table);
[[nodiscard]] rk::fnd::HandleManager* GetComponentHandleTable();

}  // namespace rk::game
