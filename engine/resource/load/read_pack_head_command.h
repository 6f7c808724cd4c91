#pragma once
#include <cstdint>

#include "engine/core/string/dynamic_string.h"
#include "engine/resource/load/file_cache_settings.h"
#include "engine/resource/load/load_command.h"
#include "engine/resource/load/pack_head_info.h"

namespace rk::fnd {

class FileReader;

// Reads the head of a version '4' pack file on WorkerIO: first a probe of its fixed fields,
// then, when the head is longer, the whole head with the chunk table and split-pack names.
// A file without such a head leaves the head information empty and the command unsuccessful.
class ReadPackHeadCommand final : public LoadCommand {
public:
    static const LoadCommandClass ClassRecord;

    // Holds a reference to the stream.
    ReadPackHeadCommand(qel::fnd::IAllocator* allocator, FileReader* stream);
    ~ReadPackHeadCommand() override;

    [[nodiscard]] const LoadCommandClass* GetClass() const override { return &ClassRecord; }
    void Execute(LoadCommandContext& context) override;

    // The cache key of the head reads ("-info" and "-extend-info" are appended); empty: the
    // cache is not used.
    void SetCacheName(const char* name) { cacheName_.Assign(name); }
    void SetCacheSettings(const FileCacheSettings& settings) { cacheSettings_ = settings; }

    [[nodiscard]] const PackHeadInfo& GetHeadInfo() const { return head_; }
    [[nodiscard]] PackHeadInfo& GetHeadInfo() { return head_; }
    [[nodiscard]] bool HasHead() const { return IsSuccessful(); }

private:
    [[nodiscard]] bool ReadProbe(LoadCommandContext& context);
    [[nodiscard]] bool ReadFullHead(LoadCommandContext& context);

    FileReader* stream_;
    PackHeadInfo head_;
    qel::ut::DynamicString cacheName_;
    FileCacheSettings cacheSettings_;
};

}  // namespace rk::fnd
