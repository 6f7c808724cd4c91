#include "engine/resource/pack/packfile.h"

#include <cstdio>
#include <cstring>

#include "engine/resource/container/container_error.h"
#include "engine/resource/container/pac_format.h"
#include "engine/resource/pack/pack_resolvers.h"
#include "engine/resource/pack/packfile_resource_table.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_provider.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::fnd {
namespace {

const ResourceTypeInfo kTypeInfo{"Packfile", "Packfile", sizeof(Packfile), 0,
                                 &CreateResourceObject<Packfile>};

constexpr uint8_t kPackTreeDepth = 1;

PacHeader* HeaderOf(void* data) { return static_cast<PacHeader*>(data); }

// The full name of a data node in a name buffer; false when it cannot be made.
bool NodeName(const PacNodeTree* tree, const PacNode* node, qel::ut::BasicString* out) {
    out->Clear();
    return PacNodeTree::GetFullName(tree, node, node->nameOffset, out);
}

}  // namespace

Packfile::Packfile(qel::fnd::IAllocator* allocator)
    : ManagedResource(allocator),
      resources_(allocator),
      tables_(allocator),
      tableIndex_(allocator),
      splitNames_(allocator) {}

Packfile::~Packfile() { ReleaseAll(); }

const ResourceTypeInfo* Packfile::GetTypeInfo() { return &kTypeInfo; }

qel::fnd::IAllocator* Packfile::GetPackAllocator() const {
    return GetDataAllocator() != nullptr ? GetDataAllocator() : GetAllocator();
}

void Packfile::ReleaseAll() {
    for (uint64_t i = resources_.Count(); i > 0; --i) {
        resources_[i - 1]->Release();
    }
    resources_.Clear();
    for (uint64_t i = tables_.Count(); i > 0; --i) {
        tables_[i - 1]->Release();
    }
    tables_.Clear();
    tableIndex_.Clear();
}

void Packfile::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    // The size first: a file shorter than a header (an empty one) has no magic to read.
    if (size < sizeof(PacHeader) || !PacHeader::IsValid(data) ||
        (data == checkedData_ && HeaderOf(data)->HasStatus(PacHeader::kStatusCreated))) {
        return;
    }
    // The archive check refuses a header that arrives with a load status.
    ContainerError error;
    if (HeaderOf(data)->treeDepth != kPackTreeDepth) {
        error.Set("tree depth %u; a pack nests one level of file trees", HeaderOf(data)->treeDepth);
    } else {
        (void)LoadPacArchive(data, size, &error);
    }
    if (error.IsSet()) {
        ReportContainerError("Packfile", GetName(), error);
        return;
    }
    checkedData_ = data;
    CreateResources();
}

void Packfile::CreateResources() {
    PacHeader* header = HeaderOf(GetData());
    const PacNodeTree* root = header->GetRootTree();
    if (root->dataNodeCount == 0) {
        return;
    }
    const ResourceTypeRegistry* registry = ResourceTypeRegistry::GetInstance();
    qel::fnd::IAllocator* allocator = GetPackAllocator();
    (void)tables_.Reserve(static_cast<uint64_t>(root->dataNodeCount));
    (void)tableIndex_.Reserve(static_cast<uint64_t>(root->dataNodeCount));
    qel::ut::BasicString typeName(allocator);
    qel::ut::BasicString name(allocator);
    for (int32_t t = 0; t < root->dataNodeCount; ++t) {
        const PacNode* typeNode = PacNodeTree::GetDataNode(root, t);
        if (!NodeName(root, typeNode, &typeName) || registry == nullptr) {
            continue;
        }
        const ResourceTypeInfo* type = registry->FindTypeByName(typeName.GetCString());
        if (type == nullptr || FindTable(type) != nullptr) {
            continue;
        }
        const auto* fileTree = PacPointer<const PacNodeTree>(typeNode->data);
        auto* table = new (allocator) PackfileResourceTable(allocator, type, fileTree);
        if (table == nullptr) {
            continue;
        }
        table->AddRef();
        if (!table->SizeSlots() || !tables_.PushBack(table)) {
            table->Release();
            continue;
        }
        tableIndex_.Insert(reinterpret_cast<uintptr_t>(type), tables_.Count() - 1);
        const int32_t files = fileTree != nullptr ? fileTree->dataNodeCount : 0;
        for (int32_t f = 0; f < files; ++f) {
            const PacNode* fileNode = PacNodeTree::GetDataNode(fileTree, f);
            if (!NodeName(fileTree, fileNode, &name)) {
                continue;
            }
            auto* entry = PacPointer<PacDataEntry>(fileNode->data);
            PacDataEntry::Resolve(entry, header->IsBigEndian());
            if ((entry->flags & PacDataEntry::kFlagInSplit) != 0) {
                continue;
            }
            ManagedResource* resource = MakeResource(type, name.GetCString(), entry, table);
            if (resource == nullptr) {
                continue;
            }
            if (!resources_.PushBack(resource)) {
                resource->Release();
                continue;
            }
            table->Store(fileNode->dataIndex, resource);
            entry->effectiveData = reinterpret_cast<uintptr_t>(resource->GetData());
            entry->effectiveSize = static_cast<uint32_t>(resource->GetSize());
        }
    }
    const bool expectsSplits = (header->packFlags & PacHeader::kFlagHasSplits) != 0;
    header->SetStatus(expectsSplits ? PacHeader::kStatusCreated
                                    : PacHeader::kStatusCreated | PacHeader::kStatusComplete,
                      true);
}

ManagedResource* Packfile::MakeResource(const ResourceTypeInfo* type, const char* name, void* entryAddress,
                                        PackfileResourceTable* table) {
    auto* entry = static_cast<PacDataEntry*>(entryAddress);
    qel::fnd::IAllocator* allocator = GetPackAllocator();
    const ResourceManager* manager = ResourceManager::GetInstance();
    ResourceOverrideProvider* overrides = manager != nullptr ? manager->GetOverrideProvider() : nullptr;
    if (overrides != nullptr) {
        char file[512];
        const char* extension = entry->GetExtension();
        std::snprintf(file, sizeof(file), "%s.%s", name, extension != nullptr ? extension : "");
        if (ManagedResource* replacement = overrides->GetResource(allocator, file, type)) {
            replacement->AddRef();
            replacement->SetName(name);
            return replacement;
        }
    }
    ManagedResource* resource = type->create != nullptr ? type->create(allocator) : nullptr;
    if (resource == nullptr) {
        return nullptr;
    }
    resource->SetTypeInfo(type);
    resource->SetName(name);
    resource->SetDataAllocator(allocator);
    resource->SetOwnedBuffer(nullptr);
    resource->SetData(entry->GetEffectiveData());
    resource->SetSize(entry->effectiveSize);
    resource->AddRef();
    resource->Load(resource->GetData(), resource->GetSize(), table);
    return resource;
}

void Packfile::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    for (ManagedResource* resource : resources_) {
        resource->OnUnload(resource->GetData(), resource->GetSize());
        resource->FreeOwnedBuffer();
    }
    ReleaseAll();
}

bool Packfile::ResolveInPlace(void* data, uint64_t size) {
    if (!PacHeader::IsValid(data) || size < sizeof(PacHeader)) {
        return false;
    }
    PacHeader* header = HeaderOf(data);
    if (data == checkedData_ && header->HasStatus(PacHeader::kStatusCreated)) {
        return true;
    }
    ContainerError error;
    if (!LoadPacArchive(data, size, &error)) {
        ReportContainerError("Packfile", GetName(), error);
        return false;
    }
    checkedData_ = data;
    header->SetStatus(PacHeader::kStatusCreated, true);
    return true;
}

PackfileResourceTable* Packfile::FindTable(const ResourceTypeInfo* type) const {
    const uint64_t index = tableIndex_.GetValueOr(reinterpret_cast<uintptr_t>(type), ~uint64_t{0});
    return index < tables_.Count() ? tables_[index] : nullptr;
}

ManagedResource* Packfile::GetResource(const ResourceTypeInfo* type, const char* name) const {
    PackfileResourceTable* table = FindTable(type);
    return table != nullptr ? table->GetResource(name) : nullptr;
}

int32_t Packfile::GetResourceCount(const ResourceTypeInfo* type) const {
    PackfileResourceTable* table = FindTable(type);
    return table != nullptr ? static_cast<int32_t>(table->GetResourceCount()) : 0;
}

ManagedResource* Packfile::GetResourceAt(const ResourceTypeInfo* type, int32_t index) const {
    PackfileResourceTable* table = FindTable(type);
    return table != nullptr ? table->GetResourceAt(index) : nullptr;
}

const char* Packfile::GetResourceName(const ResourceTypeInfo* type, int32_t index) const {
    ManagedResource* resource = GetResourceAt(type, index);
    return resource != nullptr ? resource->GetName() : nullptr;
}

int32_t Packfile::GetVersion() const {
    return PacHeader::IsValid(GetData()) ? PacHeader::GetVersion(GetData()) : 0;
}

bool Packfile::HasWideDependencyRecords() const {
    return PacHeader::IsValid(GetData()) &&
           (HeaderOf(GetData())->packFlags & PacHeader::kFlagWideRecords) != 0;
}

PacDependencyTable* Packfile::GetDependencyTable() const {
    if (!HoldsCheckedData() || !PacHeader::IsValid(GetData())) {
        return nullptr;
    }
    PacHeader* header = HeaderOf(GetData());
    if (!header->HasStatus(PacHeader::kStatusCreated) || header->dependencySize == 0) {
        return nullptr;
    }
    return header->GetDependencyTable();
}

bool Packfile::IsComplete() const {
    return HoldsCheckedData() && PacHeader::IsValid(GetData()) &&
           HeaderOf(GetData())->HasStatus(PacHeader::kStatusComplete);
}

void Packfile::LinkSplitPack(Packfile* split) {
    if (split == nullptr || !HoldsCheckedData() || !split->HoldsCheckedData() || !PacHeader::IsValid(GetData()) ||
        !PacHeader::IsValid(split->GetData())) {
        return;
    }
    PacHeader* root = HeaderOf(GetData());
    PacHeader* other = HeaderOf(split->GetData());
    if (!root->HasStatus(PacHeader::kStatusCreated) || !other->HasStatus(PacHeader::kStatusCreated) ||
        (root->packFlags & PacHeader::kFlagHasSplits) == 0 || root->HasStatus(PacHeader::kStatusComplete)) {
        return;
    }
    qel::fnd::IAllocator* allocator = GetPackAllocator();
    qel::ut::BasicString typeName(allocator);
    qel::ut::BasicString name(allocator);
    const PacNodeTree* rootTypes = root->GetRootTree();
    const PacNodeTree* splitTypes = other->GetRootTree();
    bool linked = false;
    for (int32_t t = 0; t < splitTypes->dataNodeCount; ++t) {
        const PacNode* splitType = PacNodeTree::GetDataNode(splitTypes, t);
        if (!NodeName(splitTypes, splitType, &typeName)) {
            continue;
        }
        const PacNode* rootType = PacNodeTree::FindDataNode(rootTypes, typeName.GetCString());
        if (rootType == nullptr) {
            continue;
        }
        const auto* splitFiles = PacPointer<const PacNodeTree>(splitType->data);
        const auto* rootFiles = PacPointer<const PacNodeTree>(rootType->data);
        const int32_t files = splitFiles != nullptr ? splitFiles->dataNodeCount : 0;
        for (int32_t f = 0; f < files; ++f) {
            const PacNode* splitFile = PacNodeTree::GetDataNode(splitFiles, f);
            if (!NodeName(splitFiles, splitFile, &name)) {
                continue;
            }
            const PacNode* rootFile = PacNodeTree::FindDataNode(rootFiles, name.GetCString());
            if (rootFile == nullptr) {
                continue;
            }
            auto* rootEntry = PacPointer<PacDataEntry>(rootFile->data);
            const auto* splitEntry = PacPointer<const PacDataEntry>(splitFile->data);
            if ((rootEntry->flags & PacDataEntry::kFlagInSplit) != 0 &&
                (rootEntry->status & PacDataEntry::kStatusLinked) == 0) {
                rootEntry->effectiveData = splitEntry->effectiveData;
                rootEntry->effectiveSize = splitEntry->effectiveSize;
                rootEntry->status |= PacDataEntry::kStatusLinked;
                linked = true;
            }
        }
    }
    if (linked) {
        const int32_t remaining = static_cast<int32_t>(root->splitsRemaining) - 1;
        if (remaining < 1) {
            root->SetStatus(PacHeader::kStatusComplete, true);
            root->splitsRemaining = 0;
        } else {
            root->splitsRemaining = static_cast<uint16_t>(remaining);
        }
    }
    // The split's resources move to this pack. Those this pack has no place for stay with
    // the split, which unloads them with itself.
    for (PackfileResourceTable* splitTable : split->tables_) {
        PackfileResourceTable* rootTable = FindTable(splitTable->GetTypeInfo());
        for (uint32_t i = 0; i < splitTable->GetResourceCount(); ++i) {
            ManagedResource* resource = splitTable->GetResourceAt(static_cast<int32_t>(i));
            if (resource == nullptr) {
                continue;
            }
            const int32_t slot = rootTable != nullptr ? rootTable->FindSlot(resource->GetName()) : -1;
            if (slot < 0 || !resources_.PushBack(resource)) {
                continue;
            }
            // A slot that is taken already leaves this pack's list as the only holder.
            (void)rootTable->Store(slot, resource);
            split->resources_.RemoveSwap(resource);
        }
    }
}

void Packfile::AddSplitName(const char* name) {
    if (name == nullptr) {
        return;
    }
    for (const SplitName& split : splitNames_) {
        if (split.name.Compare(name) == 0) {
            return;
        }
    }
    splitNames_.PushBack(SplitName{qel::ut::DynamicString(name, GetPackAllocator()), false});
}

void Packfile::OnSplitPackLoaded(Packfile* split) {
    if (split == nullptr) {
        return;
    }
    for (SplitName& record : splitNames_) {
        if (record.name.Compare(split->GetName()) != 0) {
            continue;
        }
        if (record.linked) {
            return;
        }
        record.linked = true;
        SplitPackResolver resolver(split);
        for (ManagedResource* resource : resources_) {
            resource->ResolveReferences(&resolver);
        }
        return;
    }
}

void Packfile::GetPendingSplitNames(qel::ut::Array<const char*>* names) const {
    if (names == nullptr) {
        return;
    }
    for (const SplitName& record : splitNames_) {
        if (!record.linked) {
            names->PushBack(record.name.GetCString());
        }
    }
}

bool Packfile::IsSplitLinked(const char* name) const {
    for (const SplitName& record : splitNames_) {
        if (record.name.Compare(name) == 0) {
            return record.linked;
        }
    }
    return true;
}

bool Packfile::AreAllSplitsLinked() const {
    for (const SplitName& record : splitNames_) {
        if (!record.linked) {
            return false;
        }
    }
    return true;
}

int32_t Packfile::ResolveAllReferences(ResourceResolver* resolver) {
    for (ManagedResource* resource : resources_) {
        resource->ResolveReferences(resolver);
    }
    return 1;
}

}  // namespace rk::fnd
