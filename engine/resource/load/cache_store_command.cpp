#include "engine/resource/load/cache_store_command.h"

#include <algorithm>
#include <limits>

#include "engine/resource/cache/file_buffer.h"
#include "engine/resource/cache/file_cache.h"
#include "engine/resource/cache/file_cache_entry.h"
#include "engine/resource/file/file_reader.h"

namespace rk::fnd {

const LoadCommandClass CacheStoreCommand::ClassRecord{"CacheStoreCommand", &LoadCommand::ClassRecord};

CacheStoreCommand::CacheStoreCommand(qel::fnd::IAllocator* allocator, FileReader* stream)
    : LoadCommand(allocator, LoadCommandKind::kIo), stream_(stream), name_(nullptr, allocator) {
    if (stream_ != nullptr) {
        stream_->AddRef();
    }
}

CacheStoreCommand::~CacheStoreCommand() {
    if (stream_ != nullptr) {
        stream_->Release();
    }
}

void CacheStoreCommand::Execute(LoadCommandContext& context) {
    (void)context;
    stored_ = 0;
    FileCache* cache = FileCache::GetInstance();
    if (cache == nullptr || stream_ == nullptr || name_.IsEmpty()) {
        SetSuccess(false);
        return;
    }
    const uint64_t fileSize = stream_->GetSize();
    const uint64_t available = fileSize > fileOffset_ ? fileSize - fileOffset_ : 0;
    const uint64_t bytes = size_ != 0 && available >= size_ ? size_ : available;
    const uint64_t room = (bytes + 63) & ~uint64_t{63};
    const auto priority =
        static_cast<int16_t>(std::min<uint32_t>(cacheSettings_.priority, std::numeric_limits<int16_t>::max()));
    FileCacheEntry* entry = nullptr;
    if (cache->ReserveEntry(name_.GetCString(), room, cacheSettings_.tag, priority, &entry)) {
        const uint64_t got =
            entry->GetBuffer()->ReadAt(stream_, 0, static_cast<int64_t>(fileOffset_), bytes, 0);
        if (got == bytes) {
            entry->SetFilled(true);
            stored_ = 1;
        }
        cache->ReleaseEntry(entry, false);
    }
    SetSuccess(stored_ != 0);
}

}  // namespace rk::fnd
