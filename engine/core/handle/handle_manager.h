#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/handle/handle.h"
#include "engine/core/object/referenced_object.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

class RefByHandleObject;

// Hands out handles to objects, resolves them back and recycles slots. A slot keeps the
// last handle it issued, so its next object gets the following generation and handles to
// the old object stay dead. Freed slots are reused first freed, first reused; the table
// grows by doubling when every slot is in use, but never past the 65,536 slots a handle's
// 16-bit index can address.
class HandleManager final : public ReferencedObject {
public:
    static constexpr uint32_t kMaxSlots = 0x10000;
    // AllocateSlot's answer when no slot can be had.
    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

    // A table of n slots (1 to kMaxSlots) whose storage, slots and free ring come from the
    // allocator; null when that fails or n is out of range. Counted: the last Release
    // destroys it.
    [[nodiscard]] static HandleManager* Create(qel::fnd::IAllocator* allocator, uint32_t n);

    ~HandleManager() override;

    // Gives the object a handle and stores it in the object. False (object untouched) when
    // the table is full at its largest size or cannot grow.
    bool Add(RefByHandleObject* object);
    // Frees the object's slot. An object that does not hold its slot (never added, or
    // removed already) changes nothing, so a slot can never be queued twice.
    void Remove(RefByHandleObject* object);
    // The object the handle was issued to, while it is still in the table; otherwise null.
    [[nodiscard]] RefByHandleObject* Lookup(uint32_t handle) const;
    // Takes a free slot index, growing the table when none is left; kNoSlot on failure.
    [[nodiscard]] uint32_t AllocateSlot();

    [[nodiscard]] uint32_t SlotCount() const { return slotCount_; }
    [[nodiscard]] uint32_t FreeSlotCount() const {
        return static_cast<uint32_t>(ring_.count) + (slotCount_ - UsedSlotCount());
    }

private:
    struct Slot {
        uint32_t handle;             // last handle issued here; generation 0 before first use
        RefByHandleObject* object;   // null while the slot is free
    };

    // Queue of free slot indices over a buffer of u16s, read and written at wrapping positions.
    struct FreeRing {
        uint16_t* begin = nullptr;
        uint16_t* end = nullptr;
        uint64_t count = 0;
        uint16_t* read = nullptr;
        uint16_t* write = nullptr;
    };

    explicit HandleManager(qel::fnd::IAllocator* allocator);

    // Slots that have held an object; the rest of the table is free and untouched, taken
    // in index order before any freed slot, as if queued when the table grew.
    [[nodiscard]] uint32_t UsedSlotCount() const { return static_cast<uint32_t>(slots_.Count()); }
    bool AppendSlots(uint32_t newCount);
    bool ReserveRing(uint64_t capacity);
    void PushFree(uint16_t index);
    uint16_t PopFree();

    qel::ut::Array<Slot> slots_;  // reserved for every slot, filled as slots are first used
    uint32_t slotCount_ = 0;
    FreeRing ring_;
    qel::fnd::IAllocator* tableAllocator_;
};

}  // namespace rk::fnd
