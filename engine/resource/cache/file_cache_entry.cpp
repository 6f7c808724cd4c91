#include "engine/resource/cache/file_cache_entry.h"

#include <thread>

#include "engine/resource/cache/file_buffer.h"

namespace rk::fnd {

FileCacheEntry::FileCacheEntry(qel::fnd::IAllocator* allocator, const char* name, FileBuffer* buffer)
    : ReferencedObject(allocator), name_(name, allocator), buffer_(buffer) {
    if (buffer_ != nullptr) {
        buffer_->AddRef();
    }
}

FileCacheEntry::~FileCacheEntry() {
    if (buffer_ != nullptr) {
        buffer_->Release();
    }
}

void* FileCacheEntry::GetData() const { return buffer_ != nullptr ? buffer_->GetData() : nullptr; }

uint64_t FileCacheEntry::GetSize() const { return buffer_ != nullptr ? buffer_->GetSize() : 0; }

void FileCacheEntry::Lock() {
    uint32_t expected = 0;
    while (!entryLock_.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
        expected = 0;
        std::this_thread::yield();
    }
}

void FileCacheEntry::Unlock() { entryLock_.store(0, std::memory_order_release); }

}  // namespace rk::fnd
