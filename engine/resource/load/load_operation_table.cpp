#include "engine/resource/load/load_operation_table.h"

#include "engine/resource/load/load_descriptor.h"
#include "engine/resource/load/load_operation.h"

namespace rk::fnd {
namespace {

using Locked = platform::os::ScopedCriticalSection;

}  // namespace

LoadOperationRecord::LoadOperationRecord(qel::fnd::IAllocator* allocator, LoadOperation* operation, uint64_t id,
                                         const char* name)
    : ReferencedObject(allocator), operation_(operation), id_(id), name_(name, allocator) {
    operation_->AddRef();
}

LoadOperationRecord::~LoadOperationRecord() { operation_->Release(); }

LoadOperationTable::LoadOperationTable(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator), allocator_(allocator), nameIndex_(allocator), idIndex_(allocator) {}

LoadOperationTable::~LoadOperationTable() {
    for (auto it = idIndex_.Begin(); idIndex_.IsValid(it); it = idIndex_.Begin()) {
        auto* record = reinterpret_cast<LoadOperationRecord*>(idIndex_.GetValue(it));
        idIndex_.EraseAt(it);
        LoadOperation* operation = record->GetOperation();
        record->Release();
        operation->Release();
    }
    nameIndex_.Clear();
}

LoadRequestHandle LoadOperationTable::Register(const LoadDescriptor& descriptor, bool* isNew) {
    bool created = false;
    LoadRequestHandle handle{};
    const char* name = descriptor.name.GetCString();
    {
        Locked lock(lock_);
        if (auto* record = reinterpret_cast<LoadOperationRecord*>(nameIndex_.GetValueOr(name, 0)); record != nullptr) {
            handle = {record->GetId(), record->GetOperation()->AddRequest(), 1};
        } else if (descriptor.factory != nullptr && allocator_ != nullptr) {
            // The factory's reference becomes the table's.
            LoadOperation* operation = descriptor.factory->Create();
            if (operation != nullptr) {
                operation->SetName(name);
                operation->SetPath(descriptor.path);
                operation->SetPriority(descriptor.priority);
                operation->SetCheckFirst(descriptor.checkFirst != 0);
                const uint64_t id = nextId_.fetch_add(1);
                auto* record = new (allocator_) LoadOperationRecord(allocator_, operation, id, name);
                if (record != nullptr) {
                    record->AddRef();
                }
                if (record != nullptr && nameIndex_.Insert(record->GetName(), reinterpret_cast<uintptr_t>(record))) {
                    if (idIndex_.Insert(id, reinterpret_cast<uintptr_t>(record))) {
                        handle = {id, operation->AddRequest(), 1};
                        created = true;
                    } else {
                        nameIndex_.Erase(record->GetName());
                    }
                }
                if (!created) {
                    if (record != nullptr) {
                        record->Release();
                    }
                    operation->Release();
                }
            }
        }
    }
    if (isNew != nullptr) {
        *isNew = created;
    }
    return handle;
}

LoadOperationRecord* LoadOperationTable::FindById(uint64_t id) const {
    return reinterpret_cast<LoadOperationRecord*>(idIndex_.GetValueOr(id, 0));
}

LoadOperation* LoadOperationTable::Lookup(const LoadRequestHandle& handle) {
    if (handle.valid == 0) {
        return nullptr;
    }
    Locked lock(lock_);
    LoadOperationRecord* record = FindById(handle.operationId);
    return record != nullptr ? record->GetOperation() : nullptr;
}

void LoadOperationTable::Release(const LoadRequestHandle& handle) {
    if (handle.valid == 0) {
        return;
    }
    LoadOperationRecord* removed = nullptr;
    {
        Locked lock(lock_);
        LoadOperationRecord* record = FindById(handle.operationId);
        if (record == nullptr) {
            return;
        }
        LoadOperation* operation = record->GetOperation();
        operation->RemoveRequest(handle.requesterId);
        if (!operation->HasActiveRequests()) {
            nameIndex_.Erase(record->GetName());
            idIndex_.Erase(record->GetId());
            removed = record;
        }
    }
    // The operation may be destroyed here; that happens outside the table lock.
    if (removed != nullptr) {
        LoadOperation* operation = removed->GetOperation();
        removed->Release();
        operation->Release();  // the table's
    }
}

bool LoadOperationTable::Reserve(uint64_t n) {
    Locked lock(lock_);
    return nameIndex_.Reserve(n) && idIndex_.Reserve(n);
}

uint64_t LoadOperationTable::GetCount() {
    Locked lock(lock_);
    return idIndex_.Count();
}

}  // namespace rk::fnd
