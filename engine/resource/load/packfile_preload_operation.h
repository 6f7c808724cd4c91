#pragma once
#include <atomic>
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/resource/load/file_cache_settings.h"
#include "engine/resource/load/load_operation.h"
#include "engine/resource/load/pack_head_info.h"

namespace rk::fnd {

class FileBuffer;
class FileReader;
class Packfile;

// Stages a pack file's body and its split packs in the file cache, so that a later load of
// the pack is served from memory. Nothing is created for the caller.
class PackfilePreloadOperation final : public LoadOperation {
public:
    static const LoadOperationClass ClassRecord;

    PackfilePreloadOperation(qel::fnd::IAllocator* allocator, const FileCacheSettings& cacheSettings);
    ~PackfilePreloadOperation() override;

    [[nodiscard]] const LoadOperationClass* GetClass() const override { return &ClassRecord; }
    void Start(LoadCommandDispatcher* dispatcher) override;

private:
    static void OnOpened(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnHeadRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnBodyRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnDecompressed(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnSplitOpened(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnSplitStored(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnReleased(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);

    void Stage(LoadCommandDispatcher* dispatcher);
    void End(LoadCommandDispatcher* dispatcher);
    void CountDown(LoadCommandDispatcher* dispatcher);

    // A split pack to stage: its path and the range of its body.
    struct SplitRange {
        qel::ut::DynamicString path;
        uint64_t offset;
        uint64_t storedSize;
    };

    qel::fnd::IAllocator* cacheAllocator_ = nullptr;
    FileReader* stream_ = nullptr;
    FileBuffer* body_ = nullptr;
    PackHeadInfo head_;
    FileCacheSettings cacheSettings_;
    qel::ut::Array<SplitRange> splits_;
    std::atomic<uint32_t> outstanding_{0};
};

}  // namespace rk::fnd
