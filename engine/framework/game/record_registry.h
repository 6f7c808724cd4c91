#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/container/string_hash_map.h"
#include "engine/core/object/referenced_object.h"

namespace rk::game {

// The head every record kept in a RecordRegistry starts with.
struct NamedRecord {
    const char* name;
};

// Static records registered by the application at start-up: kept in registration order and
// found by name. The names are the records' own texts, which live as long as the records.
class RecordRegistry final : public rk::fnd::ReferencedObject {
public:
    explicit RecordRegistry(qel::fnd::IAllocator* allocator);

    // Appends every record of the null-terminated list; a record without a name is skipped.
    void RegisterRecords(const NamedRecord* const* records);
    [[nodiscard]] const NamedRecord* Find(const char* name) const;
    [[nodiscard]] const qel::ut::Array<const NamedRecord*>& GetRecords() const { return records_; }

private:
    qel::ut::Array<const NamedRecord*> records_;
    qel::ut::StringHashMap byName_;
};

}  // namespace rk::game
