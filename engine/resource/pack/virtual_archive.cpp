#include "engine/resource/pack/virtual_archive.h"

#include "engine/resource/pack/virtual_archive_resource_table.h"

namespace rk::fnd {
namespace {

const ResourceTypeInfo kVirtualArchiveTypeInfo{"VirtualArchive", "VirtualArchive", sizeof(VirtualArchive), 0,
                                 &CreateResourceObject<VirtualArchive>};

}  // namespace

VirtualArchive::VirtualArchive(qel::fnd::IAllocator* allocator)
    : ManagedResource(allocator), tables_(allocator), tableMap_(allocator) {}

VirtualArchive::~VirtualArchive() { ReleaseTables(); }

const ResourceTypeInfo* VirtualArchive::GetTypeInfo() { return &kVirtualArchiveTypeInfo; }

void VirtualArchive::ReleaseTables() {
    for (uint64_t i = tables_.Count(); i > 0; --i) {
        tables_[i - 1]->Release();
    }
    tables_.Clear();
    tableMap_.Clear();
}

void VirtualArchive::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    for (VirtualArchiveResourceTable* table : tables_) {
        for (uint32_t i = 0; i < table->GetResourceCount(); ++i) {
            ManagedResource* resource = table->GetResourceAt(static_cast<int32_t>(i));
            resource->OnUnload(resource->GetData(), resource->GetSize());
            resource->FreeOwnedBuffer();
        }
    }
    ReleaseTables();
}

VirtualArchiveResourceTable* VirtualArchive::FindTable(const ResourceTypeInfo* type) const {
    const uint64_t index = tableMap_.GetValueOr(reinterpret_cast<uintptr_t>(type), ~uint64_t{0});
    return index < tables_.Count() ? tables_[index] : nullptr;
}

VirtualArchiveResourceTable* VirtualArchive::GetOrCreateTable(const ResourceTypeInfo* type) {
    if (VirtualArchiveResourceTable* table = FindTable(type)) {
        return table;
    }
    qel::fnd::IAllocator* allocator = GetAllocator();
    auto* table = new (allocator) VirtualArchiveResourceTable(allocator, type);
    if (table == nullptr) {
        return nullptr;
    }
    table->AddRef();
    if (!tables_.PushBack(table)) {
        table->Release();
        return nullptr;
    }
    tableMap_.Insert(reinterpret_cast<uintptr_t>(type), tables_.Count() - 1);
    return table;
}

ManagedResource* VirtualArchive::GetResource(const char* name, const ResourceTypeInfo* type) const {
    VirtualArchiveResourceTable* table = FindTable(type);
    return table != nullptr ? table->GetResource(name) : nullptr;
}

uint32_t VirtualArchive::GetTotalResourceCount() const {
    uint32_t total = 0;
    for (VirtualArchiveResourceTable* table : tables_) {
        total += table->GetResourceCount();
    }
    return total;
}

ManagedResource* VirtualArchive::GetResourceAt(uint32_t index) const {
    for (VirtualArchiveResourceTable* table : tables_) {
        const uint32_t count = table->GetResourceCount();
        if (index < count) {
            return table->GetResourceAt(static_cast<int32_t>(index));
        }
        index -= count;
    }
    return nullptr;
}

void VirtualArchive::ResolveReferences(ResourceResolver* resolver) {
    for (VirtualArchiveResourceTable* table : tables_) {
        for (uint32_t i = 0; i < table->GetResourceCount(); ++i) {
            table->GetResourceAt(static_cast<int32_t>(i))->ResolveReferences(resolver);
        }
    }
}

void VirtualArchive::Reserve(uint64_t count) {
    (void)tables_.Reserve(count);
    (void)tableMap_.Reserve(2 * count);
}

}  // namespace rk::fnd
