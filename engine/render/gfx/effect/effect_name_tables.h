#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/container/string_hash_map.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::vadrel {
class RefCountObject;
}

namespace rk::eff {

// The effect system's tables from names to renderer objects. Each entry holds one
// reference to its object; the tables keep their own copies of the names.
class EffectNameTables {
public:
    EffectNameTables(qel::fnd::IAllocator* allocator, uint32_t count);
    ~EffectNameTables();
    EffectNameTables(const EffectNameTables&) = delete;
    EffectNameTables& operator=(const EffectNameTables&) = delete;

    [[nodiscard]] uint32_t GetCount() const { return static_cast<uint32_t>(tables_.size()); }
    // Enters the object (a reference taken) under the name, releasing the one it replaces; a
    // null object removes the entry. False, changing nothing, for a table past the last, a
    // null or empty name, or a table that cannot grow.
    bool Set(uint32_t table, const char* name, vadrel::RefCountObject* object);
    // The object under the name, or null.
    [[nodiscard]] vadrel::RefCountObject* Find(uint32_t table, const char* name) const;
    [[nodiscard]] uint64_t GetEntryCount(uint32_t table) const;
    // Releases every entry's object and empties the tables; the tables stay.
    void ReleaseValues();

private:
    struct Table {
        explicit Table(qel::fnd::IAllocator* allocator) : map(allocator) {}
        qel::ut::StringHashMap map;
        std::deque<std::string> names;  // the keys the map points at; stable as it grows
    };
    std::vector<Table> tables_;
};

}  // namespace rk::eff
