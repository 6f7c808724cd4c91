#pragma once
#include <atomic>
#include <cstdint>

#include "engine/core/container/hash_map.h"
#include "engine/core/container/string_hash_map.h"
#include "engine/core/object/referenced_object.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/resource/load/load_request.h"
#include "platform/os/critical_section.h"

namespace rk::fnd {

class LoadOperation;
struct LoadDescriptor;

// One shared operation in the table, under its id.
class LoadOperationRecord final : public ReferencedObject {
public:
    // Holds a reference to the operation.
    LoadOperationRecord(qel::fnd::IAllocator* allocator, LoadOperation* operation, uint64_t id, const char* name);
    ~LoadOperationRecord() override;

    [[nodiscard]] LoadOperation* GetOperation() const { return operation_; }
    [[nodiscard]] uint64_t GetId() const { return id_; }
    // The key of the name index; lives as long as the record.
    [[nodiscard]] const char* GetName() const { return name_.GetCString(); }

private:
    LoadOperation* operation_;
    uint64_t id_;
    qel::ut::DynamicString name_;
};

// The loads in progress, one operation per name: a second request for a name attaches to
// the operation already there. An operation leaves the table when its last requester is
// released, so a later load of that name starts afresh.
class LoadOperationTable final : public ReferencedObject {
public:
    explicit LoadOperationTable(qel::fnd::IAllocator* allocator);
    ~LoadOperationTable() override;

    // Attaches a requester to the operation of the descriptor's name, creating the operation
    // through the descriptor's factory when there is none. The handle is invalid when no
    // operation could be made.
    [[nodiscard]] LoadRequestHandle Register(const LoadDescriptor& descriptor, bool* isNew);
    // The operation (no reference added), or null when it has left the table.
    [[nodiscard]] LoadOperation* Lookup(const LoadRequestHandle& handle);
    // Detaches the handle's requester; the operation leaves the table with its last one.
    void Release(const LoadRequestHandle& handle);
    using ReferencedObject::Release;
    bool Reserve(uint64_t n);

    [[nodiscard]] uint64_t GetCount();

private:
    [[nodiscard]] LoadOperationRecord* FindById(uint64_t id) const;

    qel::fnd::IAllocator* allocator_;
    platform::os::CriticalSection lock_;
    qel::ut::StringHashMap nameIndex_;
    qel::ut::HashMap idIndex_;
    std::atomic<uint64_t> nextId_{0};
};

}  // namespace rk::fnd
