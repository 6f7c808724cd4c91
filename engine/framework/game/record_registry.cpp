#include "engine/framework/game/record_registry.h"

namespace rk::game {

RecordRegistry::RecordRegistry(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator), records_(allocator), byName_(allocator) {}

void RecordRegistry::RegisterRecords(const NamedRecord* const* records) {
    if (records == nullptr) {
        return;
    }
    for (const NamedRecord* const* r = records; *r != nullptr; ++r) {
        if ((*r)->name == nullptr) {
            continue;
        }
        records_.PushBack(*r);
        (void)byName_.Insert((*r)->name, reinterpret_cast<uintptr_t>(*r));
    }
}

const NamedRecord* RecordRegistry::Find(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<const NamedRecord*>(static_cast<uintptr_t>(byName_.GetValueOr(name, 0)));
}

}  // namespace rk::game
