#pragma once
#include <atomic>
#include <cstdint>

#include "engine/core/string/dynamic_string.h"
#include "engine/resource/load/file_cache_settings.h"
#include "engine/resource/load/load_operation.h"
#include "engine/resource/load/pack_head_info.h"
#include "engine/resource/pack/pack_resolvers.h"

namespace rk::fnd {

class FileBuffer;
class FileReader;
class Packfile;

// Loads a version '4' pack file into a Packfile: its head, its body (decompressed in place),
// the root pack, then every split pack read, linked and let go of, and last the root's
// references resolved. A plain archive (no head) is not taken: the operation then finishes
// without a pack.
class PackfileLoadOperation final : public LoadOperation {
public:
    static const LoadOperationClass ClassRecord;

    // `packAllocator` gives the pack's data and the pack object.
    PackfileLoadOperation(qel::fnd::IAllocator* allocator, qel::fnd::IAllocator* packAllocator,
                          const char* resourceName, const FileCacheSettings& cacheSettings);
    ~PackfileLoadOperation() override;

    [[nodiscard]] const LoadOperationClass* GetClass() const override { return &ClassRecord; }
    void Start(LoadCommandDispatcher* dispatcher) override;

    // The complete root pack once the operation finished with one; null otherwise.
    [[nodiscard]] Packfile* GetPackfile() const { return root_; }
    // Set by whoever adopts the pack: a destroyed operation then leaves it loaded.
    void SetKept() { kept_ = 1; }
    [[nodiscard]] bool IsKept() const { return kept_ != 0; }
    [[nodiscard]] const FileCacheSettings& GetCacheSettings() const { return cacheSettings_; }

private:
    static void OnOpened(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnHeadRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnProbeRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnFullHeadRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnBodyRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnBodyDecompressed(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnRootCreated(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnSplitOpened(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnSplitRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnSplitDecompressed(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnSplitCreated(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnResolved(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnReleased(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);

    void ReadBody(LoadCommandDispatcher* dispatcher);
    void CreateRoot(LoadCommandDispatcher* dispatcher);
    void ReadSplits(LoadCommandDispatcher* dispatcher);
    void CreateSplit(LoadCommandDispatcher* dispatcher, FileBuffer* buffer);
    void CountDown(LoadCommandDispatcher* dispatcher);
    void Publish(LoadCommandDispatcher* dispatcher);
    void Finish(LoadCommandDispatcher* dispatcher, bool keep);
    // The split record whose path is `path`; -1 when none is.
    [[nodiscard]] int32_t FindSplit(const char* path) const;
    [[nodiscard]] bool MakeSplitPath(int32_t index, qel::ut::BasicString* output) const;
    void CopyHead(const PackHeadInfo& head);

    qel::fnd::IAllocator* packAllocator_;
    qel::ut::DynamicString resourceName_;
    FileReader* stream_ = nullptr;
    FileBuffer* body_ = nullptr;
    PackListResolver resolver_;
    PackHeadInfo head_;
    FileCacheSettings cacheSettings_;
    std::atomic<uint32_t> outstanding_{0};
    std::atomic<uint32_t> linkLock_{0};
    Packfile* root_ = nullptr;
    uint8_t kept_ = 0;
};

}  // namespace rk::fnd
