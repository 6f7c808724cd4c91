#include "engine/framework/game/input_manager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/game_step_context.h"
#include "engine/framework/input/input_action_map.h"
#include "engine/framework/input/input_source.h"
#include "engine/framework/run/framework_services.h"

namespace rk::game {
namespace {

GameService* MakeManager(qel::fnd::IAllocator* allocator) { return new (allocator) InputManager(allocator); }

const GameServiceClass kManagerClass{"InputManager", &MakeManager};

constexpr float kPressedValue = 0.01f;
constexpr uint32_t kKindShift = 16;
constexpr uint32_t kKeyboardAndMouseFlag = 0x2;
constexpr size_t kReceiverReserve = 100;

// Once warm the size seldom changes: then a plain clear, without the general fill's checks.
void ClearFlags(std::vector<uint8_t>& flags, size_t count) {
    if (flags.size() == count) {
        std::fill(flags.begin(), flags.end(), uint8_t{0});
    } else {
        flags.assign(count, 0);
    }
}

}  // namespace

const ClassNode InputManager::kClassNode{&GameService::kClassNode};
const GameServiceClass* InputManager::GetStaticClass() { return &kManagerClass; }
const void* InputManager::GetClass() const { return &kClassNode; }

struct InputManager::MapState {
    // One control of one of the state's devices that a binding reads.
    struct ControlRead {
        size_t device;
        uint32_t code;
    };
    // What the action bindings read of the devices. The devices' kinds, the binding mask and
    // the map's bindings decide it, and they seldom change: it is made again only then, so a
    // step reads each control once and tests no binding that no device reads.
    struct ReadPlan {
        std::array<uint32_t, kDevicesPerState> codeKinds{};
        uint32_t bindingMask = 0;
        uint32_t mapRevision = 0;
        bool made = false;
        std::vector<ControlRead> reads;
        std::vector<float> values;
        std::vector<uint32_t> actionReads;     // indexes into reads, action after action
        std::vector<uint32_t> actionReadEnds;  // where each action's indexes end
    };

    InputActionMap* map = nullptr;
    std::vector<fw::InputSource*> devices;
    std::vector<uint8_t> actionValues;
    std::vector<float> axisValues;
    ReadPlan plan;
    bool actionsClear = true;  // every action value is 0
    float repeatTimer = 0.0f;
    float repeatDelay = 0.0f;
    float repeatInterval = 0.0f;
    uint32_t bindingMask = 0xFFFFFFFFu;
};

struct InputManager::Player {
    int32_t playerIndex = 0;
    int32_t value = -1;
    std::vector<MapState*> states;
    std::vector<InputReceiver*> receivers;
    uint32_t groupCount = 1;
    ~Player() {
        for (MapState* state : states) {
            if (state != nullptr && state->map != nullptr) state->map->Release();
            delete state;
        }
    }
};

// Receiver.

InputReceiver* InputReceiver::Create(qel::fnd::IAllocator* allocator, const InputReceiverDesc& desc,
                                     InputManager* mapSource) {
    return allocator != nullptr ? new (allocator) InputReceiver(allocator, desc, mapSource) : nullptr;
}

InputReceiver::InputReceiver(qel::fnd::IAllocator* allocator, const InputReceiverDesc& desc, InputManager* mapSource)
    : ReferencedObject(allocator),
      playerIndex_(static_cast<uint8_t>(desc.playerIndex)),
      layer_(static_cast<uint8_t>(desc.layer)),
      priority_(static_cast<int8_t>(desc.priority & 0xFF)),
      mapSource_(mapSource),
      name_(desc.name != nullptr ? desc.name : ""),
      actionSlots_(desc.actionSlotCount),
      axisSlots_(desc.axisSlotCount),
      vectorSlots_(desc.vectorSlotCount) {
    listeners_.reserve(2);
}

void InputReceiver::Clear() {
    for (ActionSlot& slot : actionSlots_) {
        slot.value = 0;
        slot.flags &= static_cast<uint8_t>(~kSlotEvaluated);
    }
    for (AxisSlot& slot : axisSlots_) {
        slot.value = 0.0f;
        slot.flags &= static_cast<uint8_t>(~kSlotEvaluated);
    }
    for (VectorSlot& slot : vectorSlots_) {
        std::fill(std::begin(slot.value), std::end(slot.value), 0.0f);
        slot.flags &= static_cast<uint8_t>(~kSlotEvaluated);
    }
}

void InputReceiver::SetEnabled(bool enabled) {
    if (IsEnabled() != enabled) {
        flags_ = static_cast<uint8_t>(enabled ? flags_ | kFlagEnabled : flags_ & ~kFlagEnabled);
        if (manager_ != nullptr) manager_->RebindReceiver(this);
    }
    if (!enabled) Clear();
}

void InputReceiver::SetPlayer(uint8_t player) {
    playerIndex_ = player;
    if (manager_ != nullptr) manager_->RebindReceiver(this);
}

bool InputReceiver::BindAction(const char* name, int32_t slot) {
    if (mapSource_ == nullptr || slot < 0 || static_cast<size_t>(slot) >= actionSlots_.size()) return false;
    for (int32_t m = 0; m < mapSource_->GetMapSlotCount(); ++m) {
        const InputActionMap* map = mapSource_->GetMap(m);
        const int32_t index = map != nullptr ? map->FindAction(name) : -1;
        if (index < 0) continue;
        ActionSlot& target = actionSlots_[static_cast<size_t>(slot)];
        target.mapIndex = static_cast<int8_t>(m);
        target.actionIndex = static_cast<int16_t>(index);
        target.group = map->GetActionGroup(index);
        target.flags |= kSlotConsumes;
        return true;
    }
    return false;
}

bool InputReceiver::BindAxis(const char* name, int32_t slot) {
    if (mapSource_ == nullptr || slot < 0 || static_cast<size_t>(slot) >= axisSlots_.size()) return false;
    for (int32_t m = 0; m < mapSource_->GetMapSlotCount(); ++m) {
        const InputActionMap* map = mapSource_->GetMap(m);
        const int32_t index = map != nullptr ? map->FindAxis(name) : -1;
        if (index < 0) continue;
        AxisSlot& target = axisSlots_[static_cast<size_t>(slot)];
        target.mapIndex = static_cast<int8_t>(m);
        target.axisIndex = static_cast<int16_t>(index);
        target.group = map->GetAxisGroup(index);
        target.flags |= kSlotConsumes;
        return true;
    }
    return false;
}

void InputReceiver::SetActionSlotFlag(int32_t slot, bool consumes) {
    if (slot < 0 || static_cast<size_t>(slot) >= actionSlots_.size()) return;
    uint8_t& flags = actionSlots_[static_cast<size_t>(slot)].flags;
    flags = static_cast<uint8_t>(consumes ? flags | kSlotConsumes : flags & ~kSlotConsumes);
}

void InputReceiver::SetTriggerMode(int32_t slot, int8_t mode) {
    if (slot >= 0 && static_cast<size_t>(slot) < actionSlots_.size()) actionSlots_[static_cast<size_t>(slot)].triggerMode = mode;
}

void InputReceiver::SetExclusive(bool exclusive) {
    flags_ = static_cast<uint8_t>(exclusive ? flags_ | kFlagExclusive : flags_ & ~kFlagExclusive);
}

void InputReceiver::SetRunsWhilePaused(bool runs) {
    flags_ = static_cast<uint8_t>(runs ? flags_ | kFlagRunsWhilePaused : flags_ & ~kFlagRunsWhilePaused);
}

void InputReceiver::AddInputListener(InputListener* listener) { listeners_.push_back(listener); }

void InputReceiver::RemoveInputListener(InputListener* listener) {
    auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found == listeners_.end()) return;
    *found = listeners_.back();
    listeners_.pop_back();
}

uint8_t InputReceiver::GetActionValue(int32_t slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < actionSlots_.size() ? actionSlots_[static_cast<size_t>(slot)].value : 0;
}

float InputReceiver::GetAxisValue(int32_t slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < axisSlots_.size() ? axisSlots_[static_cast<size_t>(slot)].value : 0.0f;
}

// Manager.

InputManager::InputManager(qel::fnd::IAllocator* allocator) : GameService(allocator) {
    receivers_.reserve(kReceiverReserve);
    listeners_.reserve(1);
}

InputManager::~InputManager() {
    for (InputReceiver* receiver : receivers_) {
        receiver->manager_ = nullptr;
        receiver->bound_ = false;
        receiver->Release();
    }
    receivers_.clear();
    for (Player* player : players_) delete player;
    players_.clear();
    for (InputActionMap* map : maps_) {
        if (map != nullptr) map->Release();
    }
}

void InputManager::SetInputMaps(const MapsDesc& desc) {
    for (InputActionMap* map : maps_) {
        if (map != nullptr) map->Release();
    }
    maps_.assign(static_cast<size_t>(std::max(desc.mapSlotCount, 0)), nullptr);
    if (desc.firstMap != nullptr && !maps_.empty()) {
        desc.firstMap->AddRef();
        maps_[0] = desc.firstMap;
    }
    playerCount_ = std::max(desc.playerCount, 0);
}

InputActionMap* InputManager::GetMap(int32_t slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < maps_.size() ? maps_[static_cast<size_t>(slot)] : nullptr;
}

void InputManager::MakeState(Player& player, size_t slot) {
    MapState*& entry = player.states[slot];
    if (entry != nullptr) {
        if (entry->map != nullptr) entry->map->Release();
        delete entry;
        entry = nullptr;
    }
    InputActionMap* map = maps_[slot];
    if (map == nullptr) return;
    auto* state = new MapState;
    map->AddRef();
    state->map = map;
    state->repeatDelay = map->GetRepeatDelay();
    state->repeatInterval = map->GetRepeatInterval();
    state->bindingMask = static_cast<uint32_t>(player.value);
    state->devices.reserve(kDevicesPerState);
    if (const fw::InputDeviceService* devices = fw::GetFrameworkServices().input) {
        for (fw::InputSource* source : {devices->GetSourceByPort(static_cast<uint32_t>(player.playerIndex)),
                                        devices->GetKeyboardSource(), devices->GetMouseSource()}) {
            if (source != nullptr) state->devices.push_back(source);
        }
    }
    entry = state;
}

void InputManager::RecountGroups(Player& player) {
    player.groupCount = 1;
    for (const MapState* state : player.states) {
        if (state != nullptr) player.groupCount = std::max(player.groupCount, state->map->GetGroupCount());
    }
}

void InputManager::OnAddedToGame() {
    if (GameManager* manager = GetManager()) {
        manager->AddGameStepListener(&stepHook_);
        manager->AddPausedStepListener(&pausedHook_);
    }
    for (int32_t p = 0; p < playerCount_; ++p) {
        if (p < static_cast<int32_t>(kMaxActivePlayers)) activePlayerMask_ |= static_cast<uint8_t>(1u << p);
        auto* player = new Player;
        player->playerIndex = p;
        player->states.assign(maps_.size(), nullptr);
        if (!maps_.empty() && maps_[0] != nullptr) MakeState(*player, 0);
        RecountGroups(*player);
        players_.push_back(player);
    }
}

void InputManager::OnRemovedFromGame() {
    for (InputReceiver* receiver : receivers_) {
        receiver->manager_ = nullptr;
        receiver->bound_ = false;
        receiver->Release();
    }
    receivers_.clear();
    for (Player* player : players_) delete player;
    players_.clear();
    if (GameManager* manager = GetManager()) {
        manager->RemoveGameStepListener(&stepHook_);
        manager->RemovePausedStepListener(&pausedHook_);
    }
}

bool InputManager::AddInputMap(InputActionMap* map) {
    auto free = std::find(maps_.begin(), maps_.end(), nullptr);
    if (map == nullptr || free == maps_.end()) return false;
    map->AddRef();
    *free = map;
    const size_t slot = static_cast<size_t>(free - maps_.begin());
    for (Player* player : players_) {
        MakeState(*player, slot);
        RecountGroups(*player);
    }
    return true;
}

void InputManager::RemoveInputMap(InputActionMap* map) {
    auto found = std::find(maps_.begin(), maps_.end(), map);
    if (map == nullptr || found == maps_.end()) return;
    const size_t slot = static_cast<size_t>(found - maps_.begin());
    for (Player* player : players_) {
        MapState*& state = player->states[slot];
        if (state != nullptr) {
            state->map->Release();
            delete state;
            state = nullptr;
        }
        RecountGroups(*player);
    }
    *found = nullptr;
    map->Release();
}

InputManager::Player* InputManager::FindPlayer(int32_t index) {
    for (Player* player : players_) {
        if (player->playerIndex == index) return player;
    }
    return nullptr;
}

void InputManager::BindToPlayer(InputReceiver* receiver) {
    Player* player = FindPlayer(receiver->GetPlayerIndex());
    if (player == nullptr) return;
    auto before = std::find_if(player->receivers.begin(), player->receivers.end(),
                               [&](const InputReceiver* other) { return other->priority_ < receiver->priority_; });
    player->receivers.insert(before, receiver);
    receiver->bound_ = true;
    for (InputManagerListener* listener : listeners_) listener->OnPlayerReceiversChanged(this, player->playerIndex);
}

void InputManager::UnbindFromPlayer(InputReceiver* receiver) {
    if (!receiver->bound_) return;
    for (Player* player : players_) {
        auto found = std::find(player->receivers.begin(), player->receivers.end(), receiver);
        if (found == player->receivers.end()) continue;
        player->receivers.erase(found);
        for (InputManagerListener* listener : listeners_) listener->OnPlayerReceiversChanged(this, player->playerIndex);
    }
    receiver->bound_ = false;
}

void InputManager::RegisterReceiver(InputReceiver* receiver) {
    if (receiver == nullptr) return;
    receiver->AddRef();
    receiver->manager_ = this;
    receivers_.push_back(receiver);
    if (receiver->IsEnabled()) BindToPlayer(receiver);
    for (InputManagerListener* listener : listeners_) listener->OnReceiverRegistered(this, receiver);
}

void InputManager::UnregisterReceiver(InputReceiver* receiver) {
    auto found = std::find(receivers_.begin(), receivers_.end(), receiver);
    if (receiver == nullptr || found == receivers_.end()) return;
    for (InputManagerListener* listener : listeners_) listener->OnReceiverUnregistered(this, receiver);
    UnbindFromPlayer(receiver);
    receiver->manager_ = nullptr;
    *found = receivers_.back();
    receivers_.pop_back();
    receiver->Release();
}

void InputManager::RebindReceiver(InputReceiver* receiver) {
    UnbindFromPlayer(receiver);
    if (receiver->IsEnabled()) BindToPlayer(receiver);
}

void InputManager::RemoveListener(InputManagerListener* listener) {
    auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found == listeners_.end()) return;
    *found = listeners_.back();
    listeners_.pop_back();
}

void InputManager::SetPlayerActive(int32_t player, bool active) {
    if (player < 0 || player >= static_cast<int32_t>(kMaxActivePlayers)) return;
    const auto bit = static_cast<uint8_t>(1u << player);
    activePlayerMask_ = static_cast<uint8_t>(active ? activePlayerMask_ | bit : activePlayerMask_ & ~bit);
}

void InputManager::SetPlayerValue(int32_t index, uint32_t value) {
    Player* player = FindPlayer(index);
    if (player == nullptr) return;
    player->value = static_cast<int32_t>(value);
    for (MapState* state : player->states) {
        if (state != nullptr) state->bindingMask = value;
    }
}

int32_t InputManager::GetPlayerValue(int32_t index) const {
    for (const Player* player : players_) {
        if (player->playerIndex == index) return player->value;
    }
    return 0;
}

std::array<uint32_t, InputManager::kDevicesPerState> InputManager::ReadCodeKinds(const MapState& state) const {
    std::array<uint32_t, kDevicesPerState> codeKinds{};
    for (size_t d = 0; d < state.devices.size() && d < kDevicesPerState; ++d) {
        uint32_t kinds = state.devices[d]->GetKindMask();
        if ((deviceInputFlags_ & kKeyboardAndMouseFlag) == 0) kinds &= fw::InputSource::kKindGamepad;
        codeKinds[d] = kinds << kKindShift;
    }
    return codeKinds;
}

void InputManager::MakeReadPlan(MapState& state, const std::array<uint32_t, kDevicesPerState>& codeKinds) {
    MapState::ReadPlan& plan = state.plan;
    plan.codeKinds = codeKinds;
    plan.bindingMask = state.bindingMask;
    plan.mapRevision = state.map->GetRevision();
    plan.made = true;
    plan.reads.clear();
    plan.actionReads.clear();
    plan.actionReadEnds.clear();
    auto readIndex = [&](size_t device, uint32_t code) {
        for (size_t r = 0; r < plan.reads.size(); ++r) {
            if (plan.reads[r].device == device && plan.reads[r].code == code) return static_cast<uint32_t>(r);
        }
        plan.reads.push_back({device, code});
        return static_cast<uint32_t>(plan.reads.size() - 1);
    };
    const size_t deviceCount = std::min(state.devices.size(), kDevicesPerState);
    for (const InputActionMap::Action& action : state.map->GetActions()) {
        for (size_t d = 0; d < deviceCount; ++d) {
            for (const InputActionMap::ActionBinding& binding : action.bindings) {
                if ((binding.code & codeKinds[d]) != 0 && (binding.mask & plan.bindingMask) != 0) {
                    plan.actionReads.push_back(readIndex(d, binding.code));
                }
            }
        }
        plan.actionReadEnds.push_back(static_cast<uint32_t>(plan.actionReads.size()));
    }
    plan.values.assign(plan.reads.size(), 0.0f);
}

void InputManager::UpdateActions(MapState& state, float deltaTime) {
    const InputActionMap& map = *state.map;
    const MapState::ReadPlan& plan = state.plan;
    bool anyDown = false;
    bool edge = false;
    bool clear = true;
    std::vector<size_t>& repeating = repeating_;
    uint32_t firstRead = 0;
    for (size_t a = 0; a < map.GetActions().size(); ++a) {
        const uint32_t endRead = plan.actionReadEnds[a];
        bool down = false;
        for (uint32_t i = firstRead; i < endRead && !down; ++i) {
            down = std::fabs(plan.values[plan.actionReads[i]]) > kPressedValue;
        }
        firstRead = endRead;
        if (down && map.GetActions()[a].flag != 0) repeating.push_back(a);
        uint8_t& value = state.actionValues[a];
        const bool wasDown = (value & kActionDown) != 0;
        if (down && !wasDown) value = kActionDown | kActionPressed | kActionRepeat;
        else if (down) value = kActionDown;
        else if (wasDown) value = kActionReleased;
        else value = 0;
        anyDown = anyDown || down;
        edge = edge || down != wasDown;
        clear = clear && value == 0;
    }
    state.actionsClear = clear;
    if (state.repeatInterval > 0.0f) {
        if (!anyDown || edge) {
            state.repeatTimer = state.repeatDelay;
        } else {
            state.repeatTimer -= deltaTime;
            if (state.repeatTimer <= 0.0f) {
                state.repeatTimer += state.repeatInterval;
                for (size_t a : repeating) state.actionValues[a] |= kActionRepeat;
            }
        }
    }
}

float InputManager::ReadControls(MapState& state) {
    // Through plain pointers: the device calls could change any member as far as the
    // compiler knows, so it would load the vectors again for every control.
    fw::InputSource* const* devices = state.devices.data();
    const MapState::ControlRead* reads = state.plan.reads.data();
    float* values = state.plan.values.data();
    const size_t readCount = state.plan.reads.size();
    float strongest = 0.0f;
    for (size_t r = 0; r < readCount; ++r) {
        const float value = devices[reads[r].device]->GetControlValue(reads[r].code);
        values[r] = value;
        // A NaN never wins: std::max keeps the first argument when they are unordered.
        strongest = std::max(strongest, std::fabs(value));
    }
    return strongest;
}

void InputManager::UpdateState(MapState& state, float deltaTime) {
    const InputActionMap& map = *state.map;
    state.actionValues.resize(map.GetActions().size(), 0);
    state.axisValues.resize(map.GetAxes().size(), 0.0f);
    const std::array<uint32_t, kDevicesPerState> codeKinds = ReadCodeKinds(state);
    MapState::ReadPlan& plan = state.plan;
    if (!plan.made || plan.codeKinds != codeKinds || plan.bindingMask != state.bindingMask ||
        plan.mapRevision != map.GetRevision()) {
        MakeReadPlan(state, codeKinds);
    }
    const float strongest = ReadControls(state);
    repeating_.clear();
    const bool nothingHeld = strongest <= kPressedValue;
    if (nothingHeld && state.actionsClear) {
        // Nothing held now nor down or released at the last step: every action stays 0, and
        // the repeat waits its whole delay, as UpdateActions would leave them.
        if (state.repeatInterval > 0.0f) state.repeatTimer = state.repeatDelay;
    } else {
        UpdateActions(state, deltaTime);
    }
    const size_t deviceCount = std::min(state.devices.size(), kDevicesPerState);
    auto applies = [&](size_t device, uint32_t code, uint32_t mask) {
        return (code & codeKinds[device]) != 0 && (mask & state.bindingMask) != 0;
    };
    for (size_t x = 0; x < map.GetAxes().size(); ++x) {
        float best = 0.0f;
        for (size_t d = 0; d < deviceCount; ++d) {
            const fw::InputSource* device = state.devices[d];
            for (const InputActionMap::AxisBinding& binding : map.GetAxes()[x].bindings) {
                if (!applies(d, binding.code, binding.mask)) continue;
                const float value = device->GetControlValue(binding.code);
                if (std::fabs(value) > binding.deadZone && std::fabs(value * binding.scale) > std::fabs(best)) {
                    best = value * binding.scale;
                }
            }
        }
        state.axisValues[x] = best;
    }
}

void InputManager::UpdatePlayer(Player& player, bool paused) {
    constexpr size_t kGroupCount = 256;
    auto& actionConsumed = actionConsumed_;
    auto& axisConsumed = axisConsumed_;
    if (actionConsumed.size() < player.states.size()) {
        actionConsumed.resize(player.states.size());
        axisConsumed.resize(player.states.size());
    }
    for (size_t slot = 0; slot < player.states.size(); ++slot) {
        const MapState* state = player.states[slot];
        ClearFlags(actionConsumed[slot], state != nullptr ? state->actionValues.size() : 0);
        ClearFlags(axisConsumed[slot], state != nullptr ? state->axisValues.size() : 0);
    }
    auto& groupConsumed = groupConsumed_;
    ClearFlags(groupConsumed, kGroupCount);
    auto& firedActions = firedActions_;
    auto& firedAxes = firedAxes_;
    firedActions.clear();
    firedAxes.clear();

    // Gives each bound slot its map's current value unless its group or its action was taken
    // by a receiver reached earlier; actions and axes follow the same rules.
    auto evaluateSlots = [&](InputReceiver* receiver, auto& slots, auto& consumed, auto& fired,
                             auto indexOf, auto valuesOf) {
        for (size_t s = 0; s < slots.size(); ++s) {
            auto& slot = slots[s];
            if (indexOf(slot) < 0) continue;
            const auto mapSlot = static_cast<size_t>(static_cast<uint8_t>(slot.mapIndex));
            const MapState* state = mapSlot < player.states.size() ? player.states[mapSlot] : nullptr;
            const auto index = static_cast<size_t>(indexOf(slot));
            if (state == nullptr || index >= valuesOf(*state).size() || groupConsumed[slot.group] != 0 ||
                consumed[mapSlot][index] != 0) {
                slot.value = {};
                slot.flags &= static_cast<uint8_t>(~InputReceiver::kSlotEvaluated);
                continue;
            }
            slot.value = valuesOf(*state)[index];
            slot.flags |= InputReceiver::kSlotEvaluated;
            fired.emplace_back(receiver, s);
            if ((slot.flags & InputReceiver::kSlotConsumes) != 0) consumed[mapSlot][index] = 1;
            if (slot.group != 0 && slot.value != decltype(slot.value){}) groupConsumed[slot.group] = 1;
        }
    };

    // From the lowest priority to the highest; among equals the latest bound first. A copy,
    // since listeners may register and unregister receivers.
    std::vector<InputReceiver*>& receivers = walk_;
    receivers.assign(player.receivers.begin(), player.receivers.end());
    size_t unreached = 0;
    for (size_t i = receivers.size(); i > 0; --i) {
        InputReceiver* receiver = receivers[i - 1];
        if (paused && (receiver->flags_ & InputReceiver::kFlagRunsWhilePaused) == 0) continue;
        if ((enabledLayerMask_ & (1u << (receiver->layer_ % 32))) == 0) {
            receiver->Clear();
            continue;
        }
        evaluateSlots(receiver, receiver->actionSlots_, actionConsumed, firedActions,
                      [](const InputReceiver::ActionSlot& slot) { return slot.actionIndex; },
                      [](const MapState& state) -> const auto& { return state.actionValues; });
        evaluateSlots(receiver, receiver->axisSlots_, axisConsumed, firedAxes,
                      [](const InputReceiver::AxisSlot& slot) { return slot.axisIndex; },
                      [](const MapState& state) -> const auto& { return state.axisValues; });
        if ((receiver->flags_ & InputReceiver::kFlagExclusive) != 0) {
            unreached = i - 1;
            break;
        }
    }
    for (size_t i = 0; i < unreached; ++i) {
        InputReceiver* receiver = receivers[i];
        if (paused && (receiver->flags_ & InputReceiver::kFlagRunsWhilePaused) == 0) continue;
        receiver->Clear();
    }

    for (const auto& [receiver, s] : firedActions) {
        const InputReceiver::ActionSlot& slot = receiver->actionSlots_[s];
        uint32_t bits = 0;
        switch (slot.triggerMode) {
            case 0: bits = (slot.value & kActionPressed) | (slot.value & kActionRepeat); break;
            case 1: bits = slot.value & kActionReleased; break;
            case 2:
                bits = (slot.value & kActionPressed) != 0 ? kActionPressed : (slot.value & kActionReleased);
                bits |= slot.value & kActionRepeat;
                break;
            default: break;
        }
        if (bits == 0) continue;
        listenerCopy_.assign(receiver->listeners_.begin(), receiver->listeners_.end());
        for (InputListener* listener : listenerCopy_) listener->OnAction({receiver, static_cast<int32_t>(s), bits});
    }
    for (const auto& [receiver, s] : firedAxes) {
        listenerCopy_.assign(receiver->listeners_.begin(), receiver->listeners_.end());
        for (InputListener* listener : listenerCopy_) {
            listener->OnAxis({receiver, static_cast<int32_t>(s), receiver->axisSlots_[s].value});
        }
    }
}

void InputManager::Update(float deltaTime, bool paused) {
    for (Player* player : players_) {
        const int32_t p = player->playerIndex;
        if (p < static_cast<int32_t>(kMaxActivePlayers) && (activePlayerMask_ & (1u << p)) != 0) {
            for (MapState* state : player->states) {
                if (state != nullptr) UpdateState(*state, deltaTime);
            }
            UpdatePlayer(*player, paused);
        }
        for (InputManagerListener* listener : listeners_) listener->OnPlayerUpdated(this, p);
    }
}

void InputManager::StepHook::PreGameStep(GameManager* /*manager*/, const GameStepContext& context) {
    if (!paused_) owner_->Update(context.timing.deltaTime, false);
}

void InputManager::StepHook::PostGameStep(GameManager* /*manager*/, const GameStepContext& context) {
    if (paused_) owner_->Update(context.timing.deltaTime, true);
}

}  // namespace rk::game
