#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/framework/game/step_timing.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::game {

class GameObject;
class GOComponent;
class GameUpdateQueue;

// One queued update: an object's own update or one component's. Commands of one layer and
// phase are sorted by their key before they run, so the order of the pushes (which may come
// from several job threads) never shows.
struct GameUpdateCommand {
    static constexpr uint8_t kKindObject = 0;
    static constexpr uint8_t kKindComponent = 1;
    static constexpr uint32_t kKindCount = 2;

    uint8_t kind = kKindObject;
    uint8_t phase = 0;  // written by Push
    uint16_t size = sizeof(GameUpdateCommand);
    uint32_t reserved = 0;
    uint64_t sortKey = 0;
    const StepTiming* timing = nullptr;  // written by Push
    void* target = nullptr;              // the object or the component
};
static_assert(sizeof(GameUpdateCommand) == 32);
static_assert(offsetof(GameUpdateCommand, sortKey) == 8);
static_assert(offsetof(GameUpdateCommand, timing) == 16);
static_assert(offsetof(GameUpdateCommand, target) == 24);

// The context of one scheduling pass over one layer's phase list.
struct GameUpdatePass {
    GameUpdateQueue* queue = nullptr;
    const StepTiming* timing = nullptr;  // the layer's timing
    uint32_t phase = 0;
    uint32_t ordinal = 0;  // index of the object being scheduled in the phase list
};

// An object whose scheduling has to happen on the main thread (see the parallel update).
struct GameUpdateSideEntry {
    uint8_t phase = 0;
    uint32_t ordinal = 0;
    GameObject* object = nullptr;
    const StepTiming* timing = nullptr;
};

// Sort key: layer in bits 63..59, the object's ordinal in 58..43, bit 40 for a component,
// and for a component its priority + 128 in 23..16 and its attach stamp in 15..0. Within a
// pass this runs the objects in phase-list order, each object before its components, and an
// object's components by priority, then by attach order.
[[nodiscard]] uint64_t MakeObjectSortKey(uint32_t layer, uint32_t ordinal);
[[nodiscard]] uint64_t MakeComponentSortKey(uint32_t layer, uint32_t ordinal, int8_t priority,
                                            uint16_t stamp);

// The queue one phase of one layer (or, on the parallel path, of a whole group) is scheduled
// into, sorted and run from. Its arrays are allocated once and reused; pushes beyond the
// capacity are refused rather than written past the end.
class GameUpdateQueue {
public:
    using Handler = void (*)(const GameUpdateCommand& command, uint32_t phase,
                             const StepTiming* timing);

    static constexpr uint32_t kDefaultCapacity = 2048;

    explicit GameUpdateQueue(qel::fnd::IAllocator* allocator);
    ~GameUpdateQueue();
    GameUpdateQueue(const GameUpdateQueue&) = delete;
    GameUpdateQueue& operator=(const GameUpdateQueue&) = delete;

    // Frees both arrays and allocates them again for n entries each; the counts become 0.
    // False when the allocator cannot supply them (the capacities are then 0).
    bool Reserve(uint32_t n);
    void SetHandler(uint8_t kind, Handler handler);

    // Takes the next slot and copies the command into it with the phase and timing. Safe
    // from several threads at once. False, and nothing stored, when the queue is full.
    bool Push(const GameUpdateCommand& command, uint32_t phase, const StepTiming* timing);
    bool PushObject(const GameUpdatePass& pass, GameObject* object);
    bool PushComponent(const GameUpdatePass& pass, GOComponent* component);
    // A side entry for an object to be scheduled on the main thread. Safe from several
    // threads at once; false when the side array is full.
    bool PushSide(GameObject* object, uint32_t phase, const StepTiming* timing,
                  uint32_t ordinal);

    // Ascending by sort key.
    void Sort();
    // Calls each command's handler in order.
    void Execute();
    void Reset() { count_.store(0, std::memory_order_relaxed); }

    [[nodiscard]] uint32_t Count() const { return count_.load(std::memory_order_relaxed); }
    [[nodiscard]] uint32_t Capacity() const { return capacity_; }
    [[nodiscard]] const GameUpdateCommand& At(uint32_t index) const { return commands_[index]; }
    [[nodiscard]] uint32_t SideCount() const { return sideCount_.load(std::memory_order_relaxed); }
    [[nodiscard]] const GameUpdateSideEntry& SideAt(uint32_t index) const { return side_[index]; }
    void ResetSide() { sideCount_.store(0, std::memory_order_relaxed); }

private:
    void FreeArrays();

    qel::fnd::IAllocator* sideAllocator_;
    GameUpdateSideEntry* side_ = nullptr;
    std::atomic<uint32_t> sideCount_{0};
    uint32_t sideCapacity_ = 0;
    qel::fnd::IAllocator* commandAllocator_;
    GameUpdateCommand* commands_ = nullptr;
    std::atomic<uint32_t> count_{0};
    uint32_t capacity_ = 0;
    Handler handlers_[GameUpdateCommand::kKindCount] = {};
};

}  // namespace rk::game
