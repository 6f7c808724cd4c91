#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/resource/reload/reloader_access.h"
#include "engine/resource/reload/reloader_message.h"
#include "engine/resource/resource/resource_provider.h"

namespace rk::fnd {

class ManagedResource;
class Packfile;
class ResourceManager;
class VirtualArchive;
struct ResourceTypeInfo;

// Told around the replacement of a resource's data.
class ResourceReloadListener {
public:
    virtual ~ResourceReloadListener() = default;
    virtual void OnBeforeReplace(ManagedResource* resource) { (void)resource; }
    virtual void OnAfterReplace(ManagedResource* resource) { (void)resource; }
};

// One file a developer tool edits: the type and resource it holds, where it is read from,
// and the source name the tool knows it by.
struct ReloaderFileRecord {
    std::string typeName;
    std::string resourceName;  // the stem of the source name
    std::string path;          // confined below the reloader's root
    std::string sourceName;
    std::shared_ptr<const std::string> trackedFile;  // one per source name
};

// Replaces resources of the running game when a developer tool on another machine edits
// their files: the tool lists the files it edits, and on a reload the game reads them again
// and hands the new bytes to every loaded resource of that name and type, in every pack and
// in the resource manager; files no pack holds go into the reloader's run-time archive.
// Messages arrive through the developer link's "Reloader" channel; replies wait in a ring.
class ResourceReloader final : public ResourceOverrideProvider {
public:
    enum MessageKind : uint32_t { kSetOption = 0, kReset = 1, kUpdateFileList = 2, kReload = 3 };
    static constexpr uint8_t kOptionFlag = 0x02;
    static constexpr uint32_t kDefaultReplyCapacity = 64;
    // The renderer's shader pack, which every reference resolution also searches.
    static constexpr const char* kShaderPackName = "VadrelShader";

    // Null when the access settings leave the reloader off (the default) or memory runs out.
    // Otherwise it is installed as the manager's override provider (holding one reference).
    [[nodiscard]] static ResourceReloader* Install(qel::fnd::IAllocator* allocator, ResourceManager* manager,
                                                   const ReloaderAccess& access,
                                                   uint32_t replyCapacity = kDefaultReplyCapacity);

    ResourceReloader(qel::fnd::IAllocator* allocator, ResourceManager* manager, ReloaderAccess access,
                     uint32_t replyCapacity);
    ~ResourceReloader() override;

    void HandleMessage(ReloaderMessage& message);
    void PostReply(const ReloaderMessage& reply);
    // The oldest waiting reply; false when none waits.
    bool TakeReply(ReloaderMessage* reply);
    [[nodiscard]] uint32_t GetReplyCount() const { return replyCount_; }

    bool Track(const std::shared_ptr<ReloaderFileRecord>& record);
    bool Untrack(const ReloaderFileRecord& record);
    [[nodiscard]] bool IsTracked(const std::string& sourceName) const;

    // Not owned; removal keeps the order.
    void AddListener(ResourceReloadListener* listener) { listeners_.push_back(listener); }
    void RemoveListener(ResourceReloadListener* listener);

    // The reloader's archive resource of that name and type (a file the packs do not hold).
    [[nodiscard]] ManagedResource* GetResource(qel::fnd::IAllocator* allocator, const char* name,
                                               const ResourceTypeInfo* type) override;

    [[nodiscard]] uint8_t GetOptions() const { return options_; }
    [[nodiscard]] VirtualArchive* GetVirtualArchive() const { return archive_; }
    [[nodiscard]] uint64_t GetGroupCount() const { return groups_.size(); }
    [[nodiscard]] uint64_t GetTrackedFileCount() const { return trackedFiles_.size(); }

private:
    using Group = std::vector<std::shared_ptr<ReloaderFileRecord>>;
    struct ReloadPass;

    void Reset();
    void UpdateFileList(ReloaderMessage& message);
    bool EnsureArchive();
    void RemoveGroup(const std::string& name);
    void UntrackGroup(Group& group);
    void AddFile(const std::string& groupName, const std::string& sourceName, const std::string& typeName,
                 const std::string& path);
    void DropUnusedTrackedFiles();
    void Reload(ReloaderMessage& message);
    bool Replace(ManagedResource* resource, const ReloaderFileRecord& record, const std::string& fileName,
                 bool notifyBefore, Packfile* pack, ReloadPass* pass);
    ManagedResource* LoadIntoArchive(const ReloaderFileRecord& record, bool* existed);
    bool ReadFile(const std::string& path, qel::fnd::IAllocator* allocator, void** data, uint64_t* size);
    void ResolveAll(Packfile* shaderPack, const std::vector<Packfile*>& touched);
    void PostFileReply(bool removed, const ReloaderFileRecord& record);

    qel::fnd::IAllocator* allocator_;
    ResourceManager* manager_;
    ReloaderAccess access_;
    VirtualArchive* archive_ = nullptr;
    uint8_t options_ = 0;
    std::map<std::string, Group> groups_;
    // Source name -> record, read by pack loading on the loader threads.
    std::map<std::string, std::shared_ptr<ReloaderFileRecord>> reloading_;
    std::map<std::string, std::shared_ptr<const std::string>> trackedFiles_;
    std::vector<ResourceReloadListener*> listeners_;
    std::vector<ReloaderMessage> replies_;
    uint32_t replyWrite_ = 0;
    uint32_t replyCount_ = 0;
    mutable std::mutex lock_;
};

}  // namespace rk::fnd
