#include "engine/resource/reload/resource_reloader.h"

#include <algorithm>

#include "engine/core/memory/allocator.h"
#include "engine/resource/file/file_reader.h"
#include "engine/resource/file/file_system.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/pack/virtual_archive.h"
#include "engine/resource/pack/virtual_archive_resource_table.h"
#include "engine/resource/resource/managed_resource.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_resolver.h"
#include "engine/resource/resource/resource_table.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::fnd {

namespace {

constexpr uint32_t kRemoveGroup = 1;
constexpr uint32_t kReplyRemoved = 1;
constexpr uint32_t kReplyAdded = 0;
constexpr uint64_t kArchiveTableRoom = 32;
constexpr uint64_t kTypeTableRoom = 128;
constexpr int32_t kFileAlignment = 16;
// The smallest file entry of an update message: three empty texts.
constexpr uint64_t kSmallestFileEntry = 3;

std::string StemOf(const std::string& name) {
    const std::string::size_type slash = name.find_last_of("/\\:");
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    return file.substr(0, file.find('.'));
}

const ResourceTypeInfo* FindType(const std::string& name) {
    const ResourceTypeRegistry* registry = ResourceTypeRegistry::GetInstance();
    return registry != nullptr ? registry->FindTypeByName(name.c_str()) : nullptr;
}

// Resolves names over a list of containers, the first hit winning.
class ContainerListResolver final : public ResourceResolver {
public:
    explicit ContainerListResolver(std::vector<ManagedResource*> containers) : containers_(std::move(containers)) {}

    ManagedResource* GetResource(qel::fnd::IAllocator* allocator, const char* name,
                                 const ResourceTypeInfo* type) override {
        (void)allocator;
        for (ManagedResource* container : containers_) {
            ManagedResource* found = nullptr;
            if (container->GetTypeInfo() == Packfile::GetTypeInfo()) {
                found = static_cast<Packfile*>(container)->GetResource(type, name);
            } else if (container->GetTypeInfo() == VirtualArchive::GetTypeInfo()) {
                found = static_cast<VirtualArchive*>(container)->GetResource(name, type);
            }
            if (found != nullptr) {
                return found;
            }
        }
        return nullptr;
    }

private:
    std::vector<ManagedResource*> containers_;
};

std::vector<Packfile*> LoadedPacks(ResourceManager* manager) {
    std::vector<Packfile*> packs;
    ResourceTable* table = manager->GetResourceTable(Packfile::GetTypeInfo());
    if (table == nullptr) {
        return packs;
    }
    const uint32_t count = table->GetResourceCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (ManagedResource* resource = table->GetResourceAt(static_cast<int32_t>(i))) {
            packs.push_back(static_cast<Packfile*>(resource));
        }
    }
    return packs;
}

bool FileOpens(const std::string& path) {
    FileSystem* files = FileSystem::GetInstance();
    FileReader* reader = files != nullptr ? files->OpenRead(path.c_str()) : nullptr;
    if (reader == nullptr) {
        return false;
    }
    const bool open = reader->IsOpen();
    reader->Close();
    reader->Release();
    return open;
}

void ResolveWith(ManagedResource* container, std::vector<ManagedResource*> list) {
    ContainerListResolver resolver(std::move(list));
    container->ResolveReferences(&resolver);
}

}  // namespace

// What one reload collects: the resources replaced and the packs touched.
struct ResourceReloader::ReloadPass {
    std::vector<ManagedResource*> replaced;
    std::vector<Packfile*> touched;
};

ResourceReloader* ResourceReloader::Install(qel::fnd::IAllocator* allocator, ResourceManager* manager,
                                            const ReloaderAccess& access, uint32_t replyCapacity) {
    if (!access.enabled || allocator == nullptr || manager == nullptr || access.roots.empty()) {
        return nullptr;
    }
    void* storage = allocator->Alloc(sizeof(ResourceReloader), alignof(ResourceReloader));
    if (storage == nullptr) {
        return nullptr;
    }
    auto* reloader = new (storage, allocator, kSizeFromConstructor)
        ResourceReloader(allocator, manager, access, replyCapacity);
    manager->SetOverrideProvider(reloader);
    return reloader;
}

ResourceReloader::ResourceReloader(qel::fnd::IAllocator* allocator, ResourceManager* manager,
                                   ReloaderAccess access, uint32_t replyCapacity)
    : ResourceOverrideProvider(allocator),
      allocator_(allocator),
      manager_(manager),
      access_(std::move(access)),
      replies_(std::max<uint32_t>(replyCapacity, 1)) {}

ResourceReloader::~ResourceReloader() {
    if (archive_ != nullptr) {
        archive_->Release();
    }
}

void ResourceReloader::HandleMessage(ReloaderMessage& message) {
    switch (message.GetKind()) {
        case kSetOption: {
            bool on = false;
            if (message.ReadBool(&on)) {
                options_ = on ? (options_ | kOptionFlag) : (options_ & ~kOptionFlag);
            }
            break;
        }
        case kReset:
            Reset();
            break;
        case kUpdateFileList:
            UpdateFileList(message);
            break;
        case kReload:
            Reload(message);
            break;
        default:
            break;
    }
}

void ResourceReloader::PostReply(const ReloaderMessage& reply) {
    const auto capacity = static_cast<uint32_t>(replies_.size());
    replies_[replyWrite_] = reply;
    replyWrite_ = (replyWrite_ + 1) % capacity;
    replyCount_ = std::min(replyCount_ + 1, capacity);
}

bool ResourceReloader::TakeReply(ReloaderMessage* reply) {
    if (replyCount_ == 0) {
        return false;
    }
    const auto capacity = static_cast<uint32_t>(replies_.size());
    const uint32_t oldest = (replyWrite_ + capacity - replyCount_) % capacity;
    *reply = replies_[oldest];
    --replyCount_;
    return true;
}

bool ResourceReloader::Track(const std::shared_ptr<ReloaderFileRecord>& record) {
    std::lock_guard guard(lock_);
    return reloading_.emplace(*record->trackedFile, record).second;
}

bool ResourceReloader::Untrack(const ReloaderFileRecord& record) {
    std::lock_guard guard(lock_);
    return reloading_.erase(*record.trackedFile) != 0;
}

bool ResourceReloader::IsTracked(const std::string& sourceName) const {
    std::lock_guard guard(lock_);
    return reloading_.count(sourceName) != 0;
}

void ResourceReloader::RemoveListener(ResourceReloadListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

ManagedResource* ResourceReloader::GetResource(qel::fnd::IAllocator* allocator, const char* name,
                                               const ResourceTypeInfo* type) {
    (void)allocator;
    if (name == nullptr || archive_ == nullptr) {
        return nullptr;
    }
    std::lock_guard guard(lock_);
    return archive_->GetResource(StemOf(name).c_str(), type);
}

void ResourceReloader::Reset() {
    {
        std::lock_guard guard(lock_);
        if (groups_.empty()) {
            return;
        }
        reloading_.clear();
        groups_.clear();
    }
    DropUnusedTrackedFiles();
    PostReply(ReloaderMessage(kReset));
}

bool ResourceReloader::EnsureArchive() {
    if (archive_ != nullptr) {
        return true;
    }
    const ResourceTypeInfo* type = VirtualArchive::GetTypeInfo();
    ManagedResource* created = ManagedResource::CreateSimple(type, "ResourceReloader", allocator_);
    if (created == nullptr) {
        return false;
    }
    archive_ = static_cast<VirtualArchive*>(created);
    archive_->AddRef();
    archive_->Reserve(kArchiveTableRoom);
    manager_->AddResource(archive_, type);
    return true;
}

void ResourceReloader::UpdateFileList(ReloaderMessage& message) {
    if (!EnsureArchive()) {
        return;
    }
    while (!message.AtEnd()) {
        uint32_t operation = 0;
        std::string groupName;
        uint32_t fileCount = 0;
        if (!message.ReadU32(&operation) || !message.ReadText(&groupName) || !message.ReadU32(&fileCount)) {
            break;
        }
        if (operation == kRemoveGroup) {
            RemoveGroup(groupName);
            continue;
        }
        // A count the message cannot hold is a broken message: stop here.
        if (fileCount > message.GetRemaining() / kSmallestFileEntry) {
            break;
        }
        auto existing = groups_.find(groupName);
        if (existing != groups_.end()) {
            UntrackGroup(existing->second);
            existing->second.clear();
        }
        bool complete = true;
        for (uint32_t i = 0; i < fileCount && complete; ++i) {
            std::string sourceName;
            std::string typeName;
            std::string path;
            complete = message.ReadText(&sourceName) && message.ReadText(&typeName) && message.ReadText(&path);
            if (complete) {
                AddFile(groupName, sourceName, typeName, path);
            }
        }
        if (!complete) {
            break;
        }
    }
    DropUnusedTrackedFiles();
}

void ResourceReloader::UntrackGroup(Group& group) {
    for (const auto& record : group) {
        if (Untrack(*record)) {
            PostFileReply(true, *record);
        }
    }
}

void ResourceReloader::RemoveGroup(const std::string& name) {
    auto found = groups_.find(name);
    if (found == groups_.end()) {
        return;
    }
    UntrackGroup(found->second);
    groups_.erase(found);
}

void ResourceReloader::AddFile(const std::string& groupName, const std::string& sourceName,
                               const std::string& typeName, const std::string& path) {
    const ResourceTypeInfo* type = FindType(typeName);
    std::string confined;
    // Unknown types and paths outside the roots are skipped without a reply.
    if (type == nullptr || sourceName.empty() || !ConfinePath(path, access_.roots.front(), &confined)) {
        return;
    }
    auto record = std::make_shared<ReloaderFileRecord>();
    record->typeName = typeName;
    record->resourceName = StemOf(sourceName);
    record->path = confined;
    record->sourceName = sourceName;
    auto& tracked = trackedFiles_[sourceName];
    if (tracked == nullptr) {
        tracked = std::make_shared<const std::string>(sourceName);
    }
    record->trackedFile = tracked;
    groups_[groupName].push_back(record);
    if (VirtualArchiveResourceTable* table = archive_->GetOrCreateTable(type)) {
        table->Reserve(kTypeTableRoom);
    }
    if (Track(record)) {
        PostFileReply(false, *record);
    }
}

void ResourceReloader::DropUnusedTrackedFiles() {
    for (auto it = trackedFiles_.begin(); it != trackedFiles_.end();) {
        // The map's own reference is the only one left.
        it = it->second.use_count() == 1 ? trackedFiles_.erase(it) : std::next(it);
    }
}

void ResourceReloader::PostFileReply(bool removed, const ReloaderFileRecord& record) {
    ReloaderMessage reply(kUpdateFileList);
    reply.WriteU32(removed ? kReplyRemoved : kReplyAdded);
    reply.WriteText(record.sourceName);
    if (!removed) {
        reply.WriteText(record.typeName);
        reply.WriteText(record.path);
    }
    PostReply(reply);
}

void ResourceReloader::Reload(ReloaderMessage& message) {
    if (groups_.empty() || archive_ == nullptr) {
        return;
    }
    std::vector<std::string> fileNames;
    std::string name;
    while (!message.AtEnd() && message.ReadText(&name)) {
        fileNames.push_back(name);
    }
    auto* shaderPack =
        static_cast<Packfile*>(manager_->GetResource(kShaderPackName, Packfile::GetTypeInfo()));
    if (shaderPack == nullptr) {
        return;
    }
    const std::vector<Packfile*> packs = LoadedPacks(manager_);

    // What each named file's records would replace.
    bool anyCollected = false;
    for (const std::string& fileName : fileNames) {
        auto group = groups_.find(StemOf(fileName));
        if (group == groups_.end()) {
            continue;
        }
        for (const auto& record : group->second) {
            const ResourceTypeInfo* type = FindType(record->typeName);
            for (Packfile* pack : packs) {
                anyCollected |= pack->GetResource(type, record->resourceName.c_str()) != nullptr;
            }
            anyCollected |= manager_->GetResource(record->resourceName.c_str(), type) != nullptr;
            // A file no container holds yet goes into the archive, if it can be read.
            anyCollected |= FileOpens(record->path);
        }
    }
    if (!anyCollected) {
        return;
    }

    ReloadPass pass;
    for (const std::string& fileName : fileNames) {
        auto group = groups_.find(StemOf(fileName));
        if (group == groups_.end()) {
            continue;
        }
        for (const auto& record : group->second) {
            const ResourceTypeInfo* type = FindType(record->typeName);
            bool replaced = false;
            for (Packfile* pack : packs) {
                if (ManagedResource* held = pack->GetResource(type, record->resourceName.c_str())) {
                    replaced |= Replace(held, *record, fileName, true, pack, &pass);
                }
            }
            // The manager's table may list a pack's resource as well: replace it once.
            ManagedResource* held = manager_->GetResource(record->resourceName.c_str(), type);
            if (held != nullptr &&
                std::find(pass.replaced.begin(), pass.replaced.end(), held) == pass.replaced.end()) {
                replaced |= Replace(held, *record, fileName, true, nullptr, &pass);
            }
            if (!replaced) {
                bool existed = false;
                ManagedResource* loaded = LoadIntoArchive(*record, &existed);
                if (loaded != nullptr && existed) {
                    Replace(loaded, *record, fileName, false, nullptr, &pass);
                }
            }
        }
    }
    ResolveAll(shaderPack, pass.touched);
    for (ManagedResource* resource : pass.replaced) {
        for (ResourceReloadListener* listener : listeners_) {
            listener->OnAfterReplace(resource);
        }
    }
}

bool ResourceReloader::ReadFile(const std::string& path, qel::fnd::IAllocator* allocator, void** data,
                                uint64_t* size) {
    FileSystem* files = FileSystem::GetInstance();
    if (files == nullptr || allocator == nullptr) {
        return false;
    }
    FileReader* reader = files->OpenRead(path.c_str());
    if (reader == nullptr) {
        return false;
    }
    bool complete = false;
    *data = nullptr;
    *size = 0;
    if (reader->IsOpen()) {
        const uint64_t fileSize = reader->GetSize();
        void* buffer = fileSize > 0 ? allocator->Alloc(fileSize, kFileAlignment) : nullptr;
        if (buffer != nullptr) {
            complete = reader->Read(buffer, 0, fileSize) == fileSize;
            if (complete) {
                *data = buffer;
                *size = fileSize;
            } else {
                allocator->Free(buffer);
            }
        }
        reader->Close();
    }
    reader->Release();
    return complete;
}

bool ResourceReloader::Replace(ManagedResource* resource, const ReloaderFileRecord& record,
                               const std::string& fileName, bool notifyBefore, Packfile* pack, ReloadPass* pass) {
    void* data = nullptr;
    uint64_t size = 0;
    if (!ReadFile(record.path, allocator_, &data, &size)) {
        return false;
    }
    if (notifyBefore) {
        for (ResourceReloadListener* listener : listeners_) {
            listener->OnBeforeReplace(resource);
        }
    }
    resource->OnReload(data, size);
    if (std::find(pass->replaced.begin(), pass->replaced.end(), resource) == pass->replaced.end()) {
        pass->replaced.push_back(resource);
    }
    ReloaderMessage reply(kReload);
    reply.WriteText(fileName);
    reply.WriteText(record.sourceName);
    PostReply(reply);
    if (pack != nullptr && std::find(pass->touched.begin(), pass->touched.end(), pack) == pass->touched.end()) {
        pass->touched.push_back(pack);
    }
    allocator_->Free(data);
    return true;
}

ManagedResource* ResourceReloader::LoadIntoArchive(const ReloaderFileRecord& record, bool* existed) {
    *existed = false;
    const ResourceTypeInfo* type = FindType(record.typeName);
    VirtualArchiveResourceTable* table = type != nullptr ? archive_->FindTable(type) : nullptr;
    if (table == nullptr) {
        return nullptr;
    }
    if (ManagedResource* held = table->GetResource(record.resourceName.c_str())) {
        *existed = true;
        return held;
    }
    ManagedResource* resource = table->LoadResource(allocator_, record.resourceName.c_str());
    if (resource == nullptr) {
        return nullptr;
    }
    void* data = nullptr;
    uint64_t size = 0;
    qel::fnd::IAllocator* dataAllocator =
        resource->GetDataAllocator() != nullptr ? resource->GetDataAllocator() : allocator_;
    if (!ReadFile(record.path, dataAllocator, &data, &size)) {
        table->Remove(resource);
        return nullptr;
    }
    resource->SetDataAllocator(dataAllocator);
    resource->SetOwnedBuffer(data);
    resource->SetData(data);
    resource->SetSize(size);
    resource->OnLoad(data, size, nullptr);
    return resource;
}

void ResourceReloader::ResolveAll(Packfile* shaderPack, const std::vector<Packfile*>& touched) {
    ResolveWith(archive_, {archive_, shaderPack});
    for (Packfile* pack : touched) {
        ResolveWith(pack, {pack, archive_, shaderPack});
    }
    std::vector<ManagedResource*> everything;
    for (Packfile* pack : LoadedPacks(manager_)) {
        if (pack != shaderPack) {
            everything.push_back(pack);
        }
    }
    everything.push_back(archive_);
    everything.push_back(shaderPack);
    for (ManagedResource* container : everything) {
        ResolveWith(container, everything);
    }
}

}  // namespace rk::fnd
