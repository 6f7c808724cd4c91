#pragma once
#include <cstdint>

#include "engine/core/container/string_hash_map.h"
#include "engine/core/object/base_object.h"

namespace rk::fnd {

// Finds static reflection entries (class records or type infos) by exact, case-sensitive
// class name. Entries are static data: the map keeps their addresses and their name texts.
template <class Entry>
class RflRegistry : public BaseObject {
public:
    explicit RflRegistry(qel::fnd::IAllocator* allocator) : map_(allocator) {}

    [[nodiscard]] const Entry* Find(const char* name) const {
        if (name == nullptr) {
            return nullptr;
        }
        return reinterpret_cast<const Entry*>(
            static_cast<uintptr_t>(map_.GetValueOr(name, 0)));
    }

    // Inserts (or replaces) the entry under its own name. False when it cannot be stored.
    bool Register(const Entry& entry) {
        // RflEntryName is found next to each entry type.
        return map_.Insert(RflEntryName(entry), reinterpret_cast<uintptr_t>(&entry));
    }

    // Inserts every entry of a null-terminated table, making room for all of them first.
    // False when any of them could not be stored.
    bool RegisterTable(const Entry* const* table) {
        uint64_t count = 0;
        while (table[count] != nullptr) {
            ++count;
        }
        bool stored = map_.Reserve(map_.Count() + count);
        for (uint64_t i = 0; i < count; ++i) {
            stored = Register(*table[i]) && stored;
        }
        return stored;
    }

    [[nodiscard]] uint64_t Count() const { return map_.Count(); }

private:
    qel::ut::StringHashMap map_;
};

}  // namespace rk::fnd
