#pragma once
#include <cstdint>

#include "engine/core/string/dynamic_string.h"
#include "engine/resource/load/file_cache_settings.h"
#include "engine/resource/load/load_command.h"

namespace rk::fnd {

class FileReader;

// Copies a range of an open file into a new file-cache entry on WorkerIO, so that a later
// read of that name is served from memory.
class CacheStoreCommand final : public LoadCommand {
public:
    static const LoadCommandClass ClassRecord;

    // Holds a reference to the stream.
    CacheStoreCommand(qel::fnd::IAllocator* allocator, FileReader* stream);
    ~CacheStoreCommand() override;

    [[nodiscard]] const LoadCommandClass* GetClass() const override { return &ClassRecord; }
    void Execute(LoadCommandContext& context) override;

    void SetName(const char* name) { name_.Assign(name); }
    // Size 0 (or one beyond the file) stores the whole file.
    void SetRange(uint64_t fileOffset, uint64_t size) {
        fileOffset_ = fileOffset;
        size_ = size;
    }
    void SetCacheSettings(const FileCacheSettings& settings) { cacheSettings_ = settings; }

    [[nodiscard]] bool WasStored() const { return stored_ != 0; }

private:
    FileReader* stream_;
    qel::ut::DynamicString name_;
    uint64_t size_ = 0;
    uint64_t fileOffset_ = 0;
    FileCacheSettings cacheSettings_;
    uint8_t stored_ = 0;
};

}  // namespace rk::fnd
