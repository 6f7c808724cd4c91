#include "engine/core/handle/handle_manager.h"

#include "engine/core/memory/allocator.h"
#include "engine/core/object/ref_by_handle_object.h"

namespace rk::fnd {

Handle Handle::FromObject(const RefByHandleObject* object) {
    return Handle{object != nullptr ? object->GetHandle() : 0u};
}

RefByHandleObject* Handle::Resolve(const HandleManager* table) const {
    return table != nullptr ? table->Lookup(value) : nullptr;
}

HandleManager* HandleManager::Create(qel::fnd::IAllocator* allocator, uint32_t n) {
    if (allocator == nullptr || n == 0 || n > kMaxSlots) {
        return nullptr;
    }
    auto* table = new (allocator) HandleManager(allocator);
    if (table == nullptr) {
        return nullptr;
    }
    if (!table->AppendSlots(n)) {
        table->DeleteObject(kDeleteFree);
        return nullptr;
    }
    return table;
}

HandleManager::HandleManager(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator), slots_(allocator), tableAllocator_(allocator) {}

HandleManager::~HandleManager() {
    if (ring_.begin != nullptr) {
        tableAllocator_->Free(ring_.begin);
    }
}

bool HandleManager::Add(RefByHandleObject* object) {
    const uint32_t index = AllocateSlot();
    if (index == kNoSlot) {
        return false;
    }
    Slot& slot = slots_[index];
    uint32_t handle = slot.handle + Handle::kGenerationStep;
    if (Handle::GenerationOf(handle) == 0) {
        handle += Handle::kGenerationStep;
    }
    slot.handle = handle;
    slot.object = object;
    object->SetHandle(handle);
    return true;
}

void HandleManager::Remove(RefByHandleObject* object) {
    const uint32_t handle = object->GetHandle();
    const uint32_t index = Handle::IndexOf(handle);
    if (Handle::GenerationOf(handle) == 0 || index >= UsedSlotCount()) {
        return;
    }
    Slot& slot = slots_[index];
    if (slot.object != object || slot.handle != handle) {
        return;
    }
    PushFree(static_cast<uint16_t>(index));
    slot.object = nullptr;
}

RefByHandleObject* HandleManager::Lookup(uint32_t handle) const {
    const uint32_t index = Handle::IndexOf(handle);
    if (Handle::GenerationOf(handle) == 0 || index >= UsedSlotCount()) {
        return nullptr;
    }
    RefByHandleObject* object = slots_[index].object;
    if (object == nullptr || object->GetHandle() != handle) {
        return nullptr;
    }
    return object;
}

uint32_t HandleManager::AllocateSlot() {
    if (ring_.count == 0 && UsedSlotCount() == slotCount_) {
        const uint32_t n = slotCount_;
        const uint32_t grown = n >= kMaxSlots / 2 ? kMaxSlots : n * 2;
        if (grown <= n || !AppendSlots(grown)) {
            return kNoSlot;
        }
    }
    // Slots never used come first: the table only grows once no freed slot is queued.
    if (UsedSlotCount() < slotCount_) {
        const uint32_t index = UsedSlotCount();
        slots_.PushBack(Slot{index, nullptr});
        return index;
    }
    return PopFree();
}

// Grows the table to newCount slots. Both buffers are made large enough before anything
// changes, so a failure leaves the table as it was; a new slot's memory is first written
// when the slot is first used, so a large table costs no more than the slots it hands out.
bool HandleManager::AppendSlots(uint32_t newCount) {
    if (!slots_.Reserve(newCount) || !ReserveRing(newCount)) {
        return false;
    }
    slotCount_ = newCount;
    return true;
}

// Every free index is queued at most once, so a ring as long as the table never overflows.
bool HandleManager::ReserveRing(uint64_t capacity) {
    const uint64_t current = static_cast<uint64_t>(ring_.end - ring_.begin);
    if (capacity <= current) {
        return true;
    }
    auto* buffer = static_cast<uint16_t*>(tableAllocator_->Alloc(capacity * sizeof(uint16_t), 2));
    if (buffer == nullptr) {
        return false;
    }
    // Copy the queued indices in order, oldest first.
    uint16_t* from = ring_.read;
    for (uint64_t i = 0; i < ring_.count; ++i) {
        buffer[i] = *from;
        if (++from == ring_.end) {
            from = ring_.begin;
        }
    }
    if (ring_.begin != nullptr) {
        tableAllocator_->Free(ring_.begin);
    }
    ring_.begin = buffer;
    ring_.end = buffer + capacity;
    ring_.read = buffer;
    ring_.write = buffer + ring_.count;
    if (ring_.write == ring_.end) {
        ring_.write = ring_.begin;
    }
    return true;
}

void HandleManager::PushFree(uint16_t index) {
    *ring_.write = index;
    if (++ring_.write == ring_.end) {
        ring_.write = ring_.begin;
    }
    ++ring_.count;
}

uint16_t HandleManager::PopFree() {
    const uint16_t index = *ring_.read;
    if (++ring_.read == ring_.end) {
        ring_.read = ring_.begin;
    }
    --ring_.count;
    return index;
}

}  // namespace rk::fnd
