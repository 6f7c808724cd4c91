#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"

namespace rk::dbg {

// The base of the property editor's entries: the object an entry shows (one reference held)
// and the entry's items, of which the first five live inside the entry itself.
class PropertyEntryBase {
public:
    static constexpr uint64_t kInlineItemCount = 5;

    explicit PropertyEntryBase(qel::fnd::IAllocator* allocator)
        : items_(inlineItems_, 0, kInlineItemCount, allocator) {}
    virtual ~PropertyEntryBase();
    PropertyEntryBase(const PropertyEntryBase&) = delete;
    PropertyEntryBase& operator=(const PropertyEntryBase&) = delete;

    // Takes a reference on the object and drops the one held before.
    void SetTarget(rk::fnd::ReferencedObject* target);
    [[nodiscard]] rk::fnd::ReferencedObject* GetTarget() const { return target_; }
    [[nodiscard]] qel::ut::Array<void*>& GetItems() { return items_; }

    int32_t index = -1;
    uint32_t flags = 0;
    uint64_t userWord = 0;
    uint64_t extraWord = 0;

private:
    rk::fnd::ReferencedObject* target_ = nullptr;
    void* inlineItems_[kInlineItemCount] = {};
    qel::ut::Array<void*> items_;
};

}  // namespace rk::dbg
