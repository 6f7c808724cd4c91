#include "engine/resource/load/read_file_command.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/resource/cache/file_buffer.h"
#include "engine/resource/cache/file_cache.h"
#include "engine/resource/cache/file_cache_entry.h"
#include "engine/resource/file/file_reader.h"
#include "engine/resource/uri/uri.h"

namespace rk::fnd {
namespace {

int16_t ToCachePriority(uint32_t priority) {
    return static_cast<int16_t>(std::min<uint32_t>(priority, std::numeric_limits<int16_t>::max()));
}

// The bytes a read takes from a source holding `available` bytes past the read's start:
// the read size when the source has that many, otherwise everything there is.
uint64_t BytesToRead(uint64_t readSize, uint64_t available) {
    return readSize != 0 && available >= readSize ? readSize : available;
}

}  // namespace

const LoadCommandClass ReadFileCommand::ClassRecord{"ReadFileCommand", &LoadCommand::ClassRecord};

ReadFileCommand::ReadFileCommand(qel::fnd::IAllocator* allocator, FileReader* stream, LoadCommandKind kind)
    : LoadCommand(allocator, kind), stream_(stream), allocator_(allocator) {
    if (stream_ != nullptr) {
        stream_->AddRef();
    }
    if (allocator != nullptr) {
        buffer_ = new (allocator) FileBuffer(allocator);
        if (buffer_ != nullptr) {
            buffer_->AddRef();
        }
    }
}

ReadFileCommand::~ReadFileCommand() {
    if (buffer_ != nullptr) {
        buffer_->Release();
    }
    if (stream_ != nullptr) {
        stream_->Release();
    }
}

void ReadFileCommand::SetFileName(const char* name) {
    if (buffer_ != nullptr) {
        buffer_->SetName(name);
    }
}

void ReadFileCommand::SetPath(const Uri& path) {
    if (buffer_ != nullptr) {
        buffer_->GetPath().SetText(path.GetText());
    }
}

bool ReadFileCommand::Reached(uint64_t got, uint64_t bytes) const {
    return got >= (exactSize_ != 0 ? exactSize_ : bytes);
}

bool ReadFileCommand::PrepareBuffer(LoadCommandContext& context, uint64_t bytes) {
    if (buffer_->GetData() != nullptr) {
        return true;
    }
    const uint64_t capacity = std::max(bytes, bufferCapacity_);
    if (allocator_ != nullptr && buffer_->Allocate(allocator_, capacity, alignment_) != nullptr) {
        return true;
    }
    if (retryWhenOutOfMemory_ != 0) {
        context.retry = 1;
    }
    return false;
}

void ReadFileCommand::Execute(LoadCommandContext& context) {
    SetSuccess(false);
    servedFromCache_ = 0;
    addedToCache_ = 0;
    if (buffer_ == nullptr) {
        return;
    }
    buffer_->SetCompression(compression_);
    FileCache* cache = FileCache::GetInstance();
    const bool useCache = cacheSettings_.use != 0 && !buffer_->GetName().IsEmpty() && cache != nullptr &&
                          cache->IsEnabled();
    if (useCache) {
        bool handled = false;
        const bool ok = ReadFromCache(context, &handled);
        if (handled) {
            SetSuccess(ok);
            return;
        }
    }
    ReadFromFile(context);
    if (IsSuccessful() && useCache) {
        const auto* data = static_cast<const uint8_t*>(buffer_->GetData()) + buffer_->GetOffset();
        addedToCache_ = cache->AddData(buffer_->GetName().GetCString(), data, buffer_->GetBytesDone(),
                                       cacheSettings_.tag, ToCachePriority(cacheSettings_.priority))
                            ? 1
                            : 0;
    }
}

bool ReadFileCommand::ReadFromCache(LoadCommandContext& context, bool* handled) {
    FileCache* cache = FileCache::GetInstance();
    FileCacheEntry* entry = nullptr;
    if (!cache->AcquireEntry(buffer_->GetName().GetCString(), &entry)) {
        return false;
    }
    if (!entry->IsFilled() || entry->GetBuffer() == nullptr) {
        cache->ReleaseEntry(entry, false);
        return false;
    }
    *handled = true;
    // The entry's block is rounded up; the bytes it really holds are those it was filled with.
    const uint64_t size = entry->GetBuffer()->GetBytesDone();
    const uint64_t bytes = BytesToRead(readSize_, size);
    bool ok = false;
    if (PrepareBuffer(context, bytes)) {
        const uint64_t wanted = exactSize_ != 0 ? exactSize_ : bytes;
        const uint64_t room = bufferOffset_ <= buffer_->GetSize() ? buffer_->GetSize() - bufferOffset_ : 0;
        const uint64_t got = std::min({wanted, size, room});
        if (got != 0) {
            std::memcpy(static_cast<uint8_t*>(buffer_->GetData()) + bufferOffset_, entry->GetData(), got);
        }
        buffer_->SetResult(got, bufferOffset_);
        ok = Reached(got, bytes);
        servedFromCache_ = 1;
    }
    cache->ReleaseEntry(entry, false);
    return ok;
}

void ReadFileCommand::ReadFromFile(LoadCommandContext& context) {
    if (stream_ == nullptr) {
        return;
    }
    const uint64_t size = stream_->GetSize();
    const uint64_t available = size > fileOffset_ ? size - fileOffset_ : 0;
    const uint64_t bytes = BytesToRead(readSize_, available);
    if (!PrepareBuffer(context, bytes)) {
        return;
    }
    const uint64_t wanted = exactSize_ != 0 ? exactSize_ : bytes;
    const uint64_t got = wanted != 0 ? buffer_->ReadAt(stream_, bufferOffset_, static_cast<int64_t>(fileOffset_),
                                                       wanted, 0)
                                     : 0;
    if (wanted == 0) {
        buffer_->SetResult(0, bufferOffset_);
    }
    SetSuccess(Reached(got, bytes));
}

}  // namespace rk::fnd
