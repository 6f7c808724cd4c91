#include "engine/core/reflection/rfl_object_holder.h"

#include "engine/core/memory/allocator.h"
#include "engine/core/reflection/rfl_type_info_registry.h"
#include "engine/core/reflection/rfl_type_record.h"

namespace rk::fnd {
namespace {

void DestroyReadObject(const RflTypeInfoRegistry* registry, qel::fnd::IAllocator* allocator,
                       void* object, const RflTypeRecord* record) {
    if (object == nullptr || record == nullptr) {
        return;
    }
    if (registry != nullptr) {
        registry->DestroyObject(object, record->GetName());
    }
    if (allocator != nullptr) {
        allocator->Free(object);
    }
}

}  // namespace

RflObjectHolder::RflObjectHolder(qel::fnd::IAllocator* allocator, void* object,
                                 const RflTypeRecord* record,
                                 const RflClassRegistry* classRegistry,
                                 const RflTypeInfoRegistry* typeInfoRegistry)
    : ReferencedObject(allocator),
      object_(object),
      record_(record),
      classRegistry_(classRegistry),
      typeInfoRegistry_(typeInfoRegistry),
      objects_(allocator),
      texts_(allocator) {}

RflObjectHolder::~RflObjectHolder() {
    qel::fnd::IAllocator* allocator = GetAllocator();
    DestroyReadObject(typeInfoRegistry_, allocator, object_, record_);
    for (uint64_t i = objects_.Count(); i > 0; --i) {
        DestroyReadObject(typeInfoRegistry_, allocator, objects_[i - 1].object,
                          objects_[i - 1].record);
    }
    // The texts go last: the destructors above may still look at the members that point
    // at them.
    if (allocator != nullptr) {
        for (char* text : texts_) {
            allocator->Free(text);
        }
    }
}

void RflObjectHolder::AdoptReadResults(qel::ut::Array<OwnedObject>&& objects,
                                       qel::ut::Array<char*>&& texts) {
    objects_ = std::move(objects);
    texts_ = std::move(texts);
}

}  // namespace rk::fnd
