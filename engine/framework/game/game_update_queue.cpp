#include "engine/framework/game/game_update_queue.h"

#include <algorithm>
#include <cstring>

#include "engine/core/memory/allocator.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/go_component.h"

namespace rk::game {
namespace {

constexpr uint32_t kLayerShift = 59;
constexpr uint32_t kOrdinalShift = 43;
constexpr uint64_t kOrdinalMask = 0xFFFF;
constexpr uint64_t kLayerMask = 0x1F;
constexpr uint64_t kComponentBit = uint64_t{1} << 40;
constexpr uint32_t kPriorityShift = 16;

// Claims the next of `capacity` slots, or refuses when none is left. A plain fetch-add would
// let the count run past the capacity and later pushes would still have to be told apart.
bool ClaimSlot(std::atomic<uint32_t>& count, uint32_t capacity, uint32_t* slot) {
    uint32_t current = count.load(std::memory_order_relaxed);
    do {
        if (current >= capacity) {
            return false;
        }
    } while (!count.compare_exchange_weak(current, current + 1, std::memory_order_acq_rel,
                                          std::memory_order_relaxed));
    *slot = current;
    return true;
}

template <class T>
T* AllocateArray(qel::fnd::IAllocator* allocator, uint32_t n) {
    if (allocator == nullptr || n == 0) {
        return nullptr;
    }
    return static_cast<T*>(allocator->Alloc(uint64_t{n} * sizeof(T), alignof(T) < 16 ? 16 : alignof(T)));
}

}  // namespace

uint64_t MakeObjectSortKey(uint32_t layer, uint32_t ordinal) {
    return ((layer & kLayerMask) << kLayerShift) | ((ordinal & kOrdinalMask) << kOrdinalShift);
}

uint64_t MakeComponentSortKey(uint32_t layer, uint32_t ordinal, int8_t priority, uint16_t stamp) {
    const uint64_t biased = static_cast<uint64_t>(static_cast<int32_t>(priority) + 128);
    return MakeObjectSortKey(layer, ordinal) | kComponentBit | (biased << kPriorityShift) | stamp;
}

GameUpdateQueue::GameUpdateQueue(qel::fnd::IAllocator* allocator)
    : sideAllocator_(allocator), commandAllocator_(allocator) {
    (void)Reserve(kDefaultCapacity);
}

GameUpdateQueue::~GameUpdateQueue() { FreeArrays(); }

void GameUpdateQueue::FreeArrays() {
    if (side_ != nullptr) {
        sideAllocator_->Free(side_);
        side_ = nullptr;
    }
    if (commands_ != nullptr) {
        commandAllocator_->Free(commands_);
        commands_ = nullptr;
    }
    sideCapacity_ = 0;
    capacity_ = 0;
    sideCount_.store(0, std::memory_order_relaxed);
    count_.store(0, std::memory_order_relaxed);
}

bool GameUpdateQueue::Reserve(uint32_t n) {
    FreeArrays();
    side_ = AllocateArray<GameUpdateSideEntry>(sideAllocator_, n);
    commands_ = AllocateArray<GameUpdateCommand>(commandAllocator_, n);
    sideCapacity_ = side_ != nullptr ? n : 0;
    capacity_ = commands_ != nullptr ? n : 0;
    return side_ != nullptr && commands_ != nullptr;
}

void GameUpdateQueue::SetHandler(uint8_t kind, Handler handler) {
    if (kind < GameUpdateCommand::kKindCount) {
        handlers_[kind] = handler;
    }
}

bool GameUpdateQueue::Push(const GameUpdateCommand& command, uint32_t phase,
                           const StepTiming* timing) {
    uint32_t slot = 0;
    if (!ClaimSlot(count_, capacity_, &slot)) {
        return false;
    }
    GameUpdateCommand& stored = commands_[slot];
    // Copies as many bytes as the command says it has, never more than a slot holds.
    const size_t bytes = std::min<size_t>(command.size, sizeof(GameUpdateCommand));
    std::memcpy(static_cast<void*>(&stored), &command, bytes);
    stored.phase = static_cast<uint8_t>(phase);
    stored.timing = timing;
    return true;
}

bool GameUpdateQueue::PushObject(const GameUpdatePass& pass, GameObject* object) {
    GameUpdateCommand command;
    command.kind = GameUpdateCommand::kKindObject;
    command.sortKey = MakeObjectSortKey(static_cast<uint32_t>(object->GetLayer()), pass.ordinal);
    command.target = object;
    return Push(command, pass.phase, pass.timing);
}

bool GameUpdateQueue::PushComponent(const GameUpdatePass& pass, GOComponent* component) {
    const GameObject* owner = component->GetOwner();
    const uint32_t layer = owner != nullptr ? static_cast<uint32_t>(owner->GetLayer()) : 0;
    GameUpdateCommand command;
    command.kind = GameUpdateCommand::kKindComponent;
    command.sortKey = MakeComponentSortKey(layer, pass.ordinal,
                                           component->GetUpdatePriority(pass.phase),
                                           component->GetStamp());
    command.target = component;
    return Push(command, pass.phase, pass.timing);
}

bool GameUpdateQueue::PushSide(GameObject* object, uint32_t phase, const StepTiming* timing,
                               uint32_t ordinal) {
    uint32_t slot = 0;
    if (!ClaimSlot(sideCount_, sideCapacity_, &slot)) {
        return false;
    }
    side_[slot] = {static_cast<uint8_t>(phase), ordinal, object, timing};
    return true;
}

void GameUpdateQueue::Sort() {
    const uint32_t n = std::min(Count(), capacity_);
    std::sort(commands_, commands_ + n, [](const GameUpdateCommand& a, const GameUpdateCommand& b) {
        return a.sortKey < b.sortKey;
    });
}

void GameUpdateQueue::Execute() {
    const uint32_t n = std::min(Count(), capacity_);
    for (uint32_t i = 0; i < n; ++i) {
        const GameUpdateCommand& command = commands_[i];
        if (command.kind < GameUpdateCommand::kKindCount && handlers_[command.kind] != nullptr) {
            handlers_[command.kind](command, command.phase, command.timing);
        }
    }
}

}  // namespace rk::game
