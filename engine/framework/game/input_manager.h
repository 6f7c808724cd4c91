#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/class_node.h"
#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_service.h"

class InputActionMap;

namespace rk::fw {
class InputSource;
}

namespace rk::game {

class GameServiceClass;
class InputManager;
class InputReceiver;

// Action value bits.
inline constexpr uint8_t kActionDown = 1;
inline constexpr uint8_t kActionPressed = 2;
inline constexpr uint8_t kActionReleased = 4;
inline constexpr uint8_t kActionRepeat = 16;

struct InputActionEvent {
    InputReceiver* receiver;
    int32_t slot;
    uint32_t bits;
};
struct InputAxisEvent {
    InputReceiver* receiver;
    int32_t slot;
    float value;
};

class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void OnAction(const InputActionEvent& /*event*/) {}
    virtual void OnAxis(const InputAxisEvent& /*event*/) {}
};

class InputManagerListener {
public:
    virtual ~InputManagerListener() = default;
    virtual void OnReceiverRegistered(InputManager* /*manager*/, InputReceiver* /*receiver*/) {}
    virtual void OnReceiverUnregistered(InputManager* /*manager*/, InputReceiver* /*receiver*/) {}
    virtual void OnPlayerUpdated(InputManager* /*manager*/, int32_t /*player*/) {}
    virtual void OnPlayerReceiversChanged(InputManager* /*manager*/, int32_t /*player*/) {}
};

struct InputReceiverDesc {
    uint32_t playerIndex = 0;
    uint32_t layer = 0;
    uint32_t priority = 0;
    uint32_t actionSlotCount = 0;
    uint32_t axisSlotCount = 0;
    uint32_t vectorSlotCount = 0;
    const char* name = nullptr;
};

// Named actions and axes of one player, bound to numbered slots and filled once a step.
class InputReceiver final : public fnd::ReferencedObject {
public:
    static constexpr uint8_t kFlagEnabled = 0x1;
    static constexpr uint8_t kFlagExclusive = 0x2;
    static constexpr uint8_t kFlagRunsWhilePaused = 0x4;
    static constexpr uint8_t kSlotEvaluated = 0x1;
    static constexpr uint8_t kSlotConsumes = 0x2;

    struct ActionSlot {
        uint8_t flags = 0;
        int8_t mapIndex = -1;
        int16_t actionIndex = -1;
        uint8_t group = 0;
        int8_t triggerMode = 0;
        uint8_t value = 0;
    };
    struct AxisSlot {
        uint8_t flags = 0;
        int8_t mapIndex = -1;
        int16_t axisIndex = -1;
        uint8_t group = 0;
        float value = 0.0f;
    };
    struct VectorSlot {
        uint8_t flags = 0;
        int8_t mapIndex = -1;
        int16_t index = -1;
        uint8_t group = 0;
        float value[4] = {};
    };

    // A new, disabled, unregistered receiver; the caller takes the first reference.
    [[nodiscard]] static InputReceiver* Create(qel::fnd::IAllocator* allocator, const InputReceiverDesc& desc,
                                               InputManager* mapSource);

    void SetEnabled(bool enabled);
    void SetPlayer(uint8_t player);
    bool BindAction(const char* name, int32_t slot);
    bool BindAxis(const char* name, int32_t slot);
    void SetActionSlotFlag(int32_t slot, bool consumes);
    void SetTriggerMode(int32_t slot, int8_t mode);
    void SetExclusive(bool exclusive);
    void SetRunsWhilePaused(bool runs);
    void AddInputListener(InputListener* listener);
    void RemoveInputListener(InputListener* listener);
    void Clear();

    [[nodiscard]] uint8_t GetActionValue(int32_t slot) const;
    [[nodiscard]] bool IsActionHeld(int32_t slot) const { return (GetActionValue(slot) & kActionDown) != 0; }
    [[nodiscard]] float GetAxisValue(int32_t slot) const;
    [[nodiscard]] bool IsEnabled() const { return (flags_ & kFlagEnabled) != 0; }
    [[nodiscard]] uint8_t GetFlags() const { return flags_; }
    [[nodiscard]] int32_t GetPlayerIndex() const { return static_cast<int8_t>(playerIndex_); }
    [[nodiscard]] int8_t GetPriority() const { return priority_; }
    [[nodiscard]] uint8_t GetLayer() const { return layer_; }
    [[nodiscard]] InputManager* GetManager() const { return manager_; }
    [[nodiscard]] const std::string& GetName() const { return name_; }

private:
    friend class InputManager;
    InputReceiver(qel::fnd::IAllocator* allocator, const InputReceiverDesc& desc, InputManager* mapSource);

    uint8_t playerIndex_;
    uint8_t layer_;
    int8_t priority_;
    uint8_t flags_ = 0;
    InputManager* manager_ = nullptr;
    InputManager* mapSource_;
    bool bound_ = false;
    std::string name_;
    std::vector<InputListener*> listeners_;
    std::vector<ActionSlot> actionSlots_;
    std::vector<AxisSlot> axisSlots_;
    std::vector<VectorSlot> vectorSlots_;
};

// Turns device input into named per-player actions and axes and hands them, once a step,
// to the receivers of each player from the lowest priority to the highest.
class InputManager final : public GameService {
public:
    static const ClassNode kClassNode;
    [[nodiscard]] static const GameServiceClass* GetStaticClass();
    static constexpr uint32_t kMaxActivePlayers = 8;

    struct MapsDesc {
        int32_t playerCount = 0;
        int32_t mapSlotCount = 0;
        InputActionMap* firstMap = nullptr;
    };

    explicit InputManager(qel::fnd::IAllocator* allocator);
    ~InputManager() override;
    [[nodiscard]] const void* GetClass() const override;

    void SetInputMaps(const MapsDesc& desc);
    void OnAddedToGame() override;
    void OnRemovedFromGame() override;
    // False when every map slot is taken.
    bool AddInputMap(InputActionMap* map);
    void RemoveInputMap(InputActionMap* map);
    void RegisterReceiver(InputReceiver* receiver);
    void UnregisterReceiver(InputReceiver* receiver);
    void RebindReceiver(InputReceiver* receiver);
    void AddListener(InputManagerListener* listener) { listeners_.push_back(listener); }
    void RemoveListener(InputManagerListener* listener);
    void SetPlayerActive(int32_t player, bool active);
    void SetPlayerValue(int32_t player, uint32_t value);
    [[nodiscard]] int32_t GetPlayerValue(int32_t player) const;
    void Update(float deltaTime, bool paused);

    // Bit 1 lets keyboard and mouse bindings through; without it only pads count.
    void SetDeviceInputFlags(uint32_t flags) { deviceInputFlags_ = flags; }
    [[nodiscard]] InputActionMap* GetMap(int32_t slot) const;
    [[nodiscard]] int32_t GetMapSlotCount() const { return static_cast<int32_t>(maps_.size()); }
    [[nodiscard]] uint8_t GetActivePlayerMask() const { return activePlayerMask_; }

private:
    struct MapState;
    struct Player;
    class StepHook final : public GameStepListener {
    public:
        StepHook(InputManager* owner, bool paused) : owner_(owner), paused_(paused) {}
        void PreGameStep(GameManager* manager, const GameStepContext& context) override;
        void PostGameStep(GameManager* manager, const GameStepContext& context) override;

    private:
        InputManager* owner_;
        bool paused_;
    };

    // A state's devices: the pad of the player's port, the keyboard and the mouse.
    static constexpr size_t kDevicesPerState = 3;

    void MakeState(Player& player, size_t slot);
    [[nodiscard]] std::array<uint32_t, kDevicesPerState> ReadCodeKinds(const MapState& state) const;
    static void MakeReadPlan(MapState& state, const std::array<uint32_t, kDevicesPerState>& codeKinds);
    void UpdateActions(MapState& state, float deltaTime);
    // Reads every control the plan lists; returns the largest magnitude read.
    [[nodiscard]] static float ReadControls(MapState& state);
    void UpdateState(MapState& state, float deltaTime);
    void UpdatePlayer(Player& player, bool paused);
    void BindToPlayer(InputReceiver* receiver);
    void UnbindFromPlayer(InputReceiver* receiver);
    [[nodiscard]] Player* FindPlayer(int32_t index);
    static void RecountGroups(Player& player);

    std::vector<InputActionMap*> maps_;
    std::vector<InputReceiver*> receivers_;
    std::vector<Player*> players_;
    std::vector<InputManagerListener*> listeners_;
    uint8_t activePlayerMask_ = 0;
    uint32_t enabledLayerMask_ = 0xFFFFFFFFu;
    int32_t playerCount_ = 0;
    uint32_t deviceInputFlags_ = 3;
    // Per-step scratch, kept between steps so that a step allocates nothing once warm.
    std::vector<size_t> repeating_;
    std::vector<std::vector<uint8_t>> actionConsumed_;
    std::vector<std::vector<uint8_t>> axisConsumed_;
    std::vector<uint8_t> groupConsumed_;
    std::vector<std::pair<InputReceiver*, size_t>> firedActions_;
    std::vector<std::pair<InputReceiver*, size_t>> firedAxes_;
    std::vector<InputReceiver*> walk_;
    std::vector<InputListener*> listenerCopy_;
    StepHook stepHook_{this, false};
    StepHook pausedHook_{this, true};
};

}  // namespace rk::game
