#include "engine/resource/cache/file_cache.h"

#include <algorithm>
#include <limits>

#include "engine/core/config/config_store.h"
#include "engine/core/heap/heap_allocator_holder.h"
#include "engine/core/heap/tlsf_heap_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"
#include "engine/core/thread/time_stamp.h"
#include "engine/resource/cache/file_buffer.h"
#include "engine/resource/cache/file_cache_entry.h"

namespace rk::fnd {
namespace {

qel::fnd::SingletonNode gNode{[] { return static_cast<void*>(FileCache::Create()); },
                              &qel::fnd::DestroySingletonInstance<FileCache>, nullptr, nullptr,
                              qel::fnd::ToOrder(qel::fnd::SingletonOrder::kFileCache2)};
qel::fnd::SingletonRegistrar gRegistrar(gNode);

constexpr uint64_t RoundUp(uint64_t value, uint64_t step) { return (value + step - 1) / step * step; }

using Locked = platform::os::ScopedCriticalSection;

qel::fnd::IAllocator* GetEngineHeapAllocator() {
    if (const HeapAllocatorHolder* holder = GetEngineHeapHolder(); holder != nullptr) {
        return holder->GetHeapAllocator();
    }
    return nullptr;
}

}  // namespace

void* FileCache::HeapAllocator::Alloc(uint64_t size, int32_t alignment) {
    if (!cache_.heap_->IsInitialized()) {
        return nullptr;
    }
    const uint32_t magnitude = alignment < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(alignment))
                                             : static_cast<uint32_t>(alignment);
    return cache_.heap_->AllocFront(size, magnitude);
}

void FileCache::HeapAllocator::Free(void* block) {
    if (block != nullptr) {
        cache_.heap_->Free(block);
    }
}

FileCache* FileCache::Create() {
    qel::fnd::IAllocator* allocator = GetEngineHeapAllocator();
    if (allocator == nullptr) {
        return nullptr;
    }
    return new (allocator) FileCache(allocator);
}

FileCache* FileCache::GetInstance() { return static_cast<FileCache*>(gNode.instance); }

qel::fnd::SingletonNode& FileCache::GetSingletonNode() { return gNode; }

uint64_t FileCache::GetConfiguredSize() {
    int32_t megabytes = 256;
    if (const ConfigStore* config = ConfigStore::GetInstance(); config != nullptr) {
        megabytes = config->GetInt("app_heap", "file_cache_size", 256);
    }
    return megabytes > 0 ? static_cast<uint64_t>(megabytes) * 1048576u : 0;
}

FileCache::FileCache(qel::fnd::IAllocator* allocator)
    : heapAllocator_(*this), allocator_(allocator), nameIndex_(allocator), entries_(allocator) {
    heap_.emplace(kHeapName);
}

FileCache::~FileCache() {
    if (initialized_ != 0) {
        // Entries still being filled go too: their memory is about to leave with the heap.
        Locked lock(lock_);
        while (!entries_.IsEmpty()) {
            RemoveEntry(entries_.Count() - 1);
        }
    }
    heap_.reset();
    if (block_ != nullptr && blockAllocator_ != nullptr) {
        blockAllocator_->Free(block_);
    }
    block_ = nullptr;
}

void FileCache::Initialize(const FileCacheSetupInfo& setup) {
    Locked lock(lock_);
    if (initialized_ != 0) {
        return;
    }
    if (setup.allocator != nullptr && setup.size != 0) {
        block_ = setup.allocator->Alloc(setup.size, 16);
        if (block_ != nullptr) {
            heap_->Initialize(block_, setup.size);
            blockAllocator_ = setup.allocator;
        }
    }
    const uint64_t count = setup.entryCount > 0 ? static_cast<uint64_t>(setup.entryCount) : 0;
    (void)nameIndex_.Reserve(count * 2);
    if (entries_.Capacity() < count) {
        (void)entries_.Reserve(std::max(count, entries_.Capacity() * 2));
    }
    aging_ = setup.aging;
    ageLimit_ = setup.ageLimit;
    initialized_ = 1;
}

FileCacheEntry* FileCache::Find(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    Locked lock(lock_);
    return reinterpret_cast<FileCacheEntry*>(nameIndex_.GetValueOr(name, 0));
}

bool FileCache::AddData(const char* name, const void* data, uint64_t size, uint32_t tag, int16_t priority) {
    if (name == nullptr || data == nullptr) {
        return false;
    }
    Locked lock(lock_);
    if (nameIndex_.Contains(name)) {
        return false;
    }
    return CreateEntry(name, data, size, tag, priority) != nullptr;
}

bool FileCache::ReserveEntry(const char* name, uint64_t size, uint32_t tag, int16_t priority,
                             FileCacheEntry** entry) {
    if (entry == nullptr) {
        return false;
    }
    *entry = nullptr;
    if (name == nullptr) {
        return false;
    }
    FileCacheEntry* created = nullptr;
    {
        Locked lock(lock_);
        if (nameIndex_.Contains(name)) {
            return false;
        }
        created = CreateEntry(name, nullptr, size, tag, priority);
        if (created == nullptr) {
            return false;
        }
        created->AddRef();
        created->SetTimeStamp(qel::fnd::GetTimeStamp());
    }
    created->Lock();
    *entry = created;
    return true;
}

bool FileCache::AcquireEntry(const char* name, FileCacheEntry** entry) {
    if (entry == nullptr) {
        return false;
    }
    *entry = nullptr;
    if (name == nullptr) {
        return false;
    }
    FileCacheEntry* found = nullptr;
    {
        Locked lock(lock_);
        found = reinterpret_cast<FileCacheEntry*>(nameIndex_.GetValueOr(name, 0));
        if (found == nullptr) {
            return false;
        }
        found->AddRef();
        found->SetTimeStamp(qel::fnd::GetTimeStamp());
    }
    // The reference keeps the entry alive while we spin outside the cache lock, so the holder
    // of the entry lock can still reach the cache to release it.
    found->Lock();
    *entry = found;
    return true;
}

void FileCache::ReleaseEntry(FileCacheEntry* entry, bool notify) {
    (void)notify;
    if (entry == nullptr) {
        return;
    }
    entry->Unlock();
    entry->Release();
}

void FileCache::RemoveEntry(uint64_t position) {
    Locked lock(lock_);
    if (position >= entries_.Count()) {
        return;
    }
    FileCacheEntry* entry = entries_[position];
    nameIndex_.Erase(entry->GetName());
    entries_.RemoveAt(position);
    dirty_ = 1;
    entry->Release();
}

void FileCache::ReleaseUnused() {
    Locked lock(lock_);
    for (uint64_t i = entries_.Count(); i > 0; --i) {
        if (entries_[i - 1]->IsFilled()) {
            RemoveEntry(i - 1);
        }
    }
}

void* FileCache::Alloc(uint64_t size, int32_t alignment) { return heapAllocator_.Alloc(size, alignment); }

void FileCache::Free(void* block) { heapAllocator_.Free(block); }

uint64_t FileCache::GetEntryCount() {
    Locked lock(lock_);
    return entries_.Count();
}

FileCacheEntry* FileCache::GetEntryAt(uint64_t position) {
    Locked lock(lock_);
    return position < entries_.Count() ? entries_[position] : nullptr;
}

FileCacheEntry* FileCache::CreateEntry(const char* name, const void* data, uint64_t size, uint32_t tag,
                                       int16_t priority) {
    if (initialized_ == 0 || allocator_ == nullptr) {
        return nullptr;
    }
    if (entries_.Count() >= entries_.Capacity() && !MakeRoomInTable(priority)) {
        return nullptr;
    }
    auto* buffer = new (allocator_) FileBuffer(allocator_);
    if (buffer == nullptr) {
        return nullptr;
    }
    buffer->AddRef();
    const uint64_t rounded = RoundUp(size, kDataAlignment);
    if (rounded < size || (buffer->Allocate(&heapAllocator_, rounded, kDataAlignment) == nullptr &&
                           !MakeRoomInHeap(buffer, rounded, priority))) {
        buffer->Release();
        return nullptr;
    }
    auto* entry = new (allocator_) FileCacheEntry(allocator_, name, buffer);
    buffer->Release();  // the entry holds it now
    if (entry == nullptr) {
        return nullptr;
    }
    if (data != nullptr) {
        buffer->CopyFrom(data, size);
        entry->SetFilled(true);
    }
    entry->SetAging(aging_ != 0);
    entry->SetTag(tag);
    entry->SetSerial(serialCounter_.fetch_add(1) + 1);
    entry->SetPriority(priority);
    entry->SetTimeStamp(qel::fnd::GetTimeStamp());
    entry->AddRef();
    if (!entries_.PushBack(entry)) {
        entry->Release();
        return nullptr;
    }
    dirty_ = 1;
    if (!nameIndex_.Insert(entry->GetName(), reinterpret_cast<uintptr_t>(entry))) {
        entries_.PopBack();
        entry->Release();
        return nullptr;
    }
    return entry;
}

bool FileCache::IsAgedOut(const FileCacheEntry* entry, uint64_t now) const {
    if (aging_ == 0 || !entry->Ages()) {
        return false;
    }
    const uint64_t stamp = entry->GetTimeStamp();
    const int64_t age = now > stamp ? qel::fnd::TimeStampToSeconds(now - stamp) : 0;
    return age >= ageLimit_;
}

bool FileCache::IsEvictableFor(const FileCacheEntry* entry, int16_t priority, uint64_t now) const {
    return entry->GetPriority() > priority || (entry->GetPriority() == priority && IsAgedOut(entry, now));
}

bool FileCache::MakeRoomInTable(int16_t priority) {
    const uint64_t now = qel::fnd::GetTimeStamp();
    int64_t victim = -1;
    for (uint64_t i = 0; i < entries_.Count(); ++i) {
        const FileCacheEntry* entry = entries_[i];
        if (victim < 0) {
            if (IsEvictableFor(entry, priority, now)) {
                victim = static_cast<int64_t>(i);
            }
            continue;
        }
        const FileCacheEntry* chosen = entries_[static_cast<uint64_t>(victim)];
        if (entry->GetPriority() > chosen->GetPriority() ||
            (entry->GetPriority() == chosen->GetPriority() && IsAgedOut(entry, now) &&
             entry->GetTimeStamp() < chosen->GetTimeStamp())) {
            victim = static_cast<int64_t>(i);
        }
    }
    if (victim < 0) {
        return false;
    }
    RemoveEntry(static_cast<uint64_t>(victim));
    return true;
}

void FileCache::SortEntries() {
    // Highest priority and, within a priority, the oldest ageing entry end up last, where
    // the eviction walk starts. An entry that does not age sorts as the newest of all.
    auto key = [](const FileCacheEntry* entry) {
        return entry->Ages() ? entry->GetTimeStamp() : std::numeric_limits<uint64_t>::max();
    };
    std::stable_sort(entries_.begin(), entries_.end(), [&](const FileCacheEntry* a, const FileCacheEntry* b) {
        if (a->GetPriority() != b->GetPriority()) {
            return a->GetPriority() < b->GetPriority();
        }
        return key(a) > key(b);
    });
}

bool FileCache::MakeRoomInHeap(FileBuffer* buffer, uint64_t size, int16_t priority) {
    const uint64_t now = qel::fnd::GetTimeStamp();
    qel::fnd::HeapInfo info{};
    heap_->GetInfo(&info);
    uint64_t total = info.TotalFreeSize;
    bool enough = false;
    for (uint64_t i = 0; i < entries_.Count() && !enough; ++i) {
        const FileCacheEntry* entry = entries_[i];
        if (entry->IsFilled() && IsEvictableFor(entry, priority, now)) {
            total += entry->GetSize();
            enough = total >= size;
        }
    }
    if (!enough) {
        return false;
    }
    if (dirty_ != 0) {
        dirty_ = 0;
        SortEntries();
    }
    const uint64_t needed = RoundUp(RoundUp(kBlockHeaderSize, kDataAlignment) + size, kDataAlignment);
    for (uint64_t i = entries_.Count(); i > 0; --i) {
        if (!IsEvictableFor(entries_[i - 1], priority, now)) {
            break;
        }
        RemoveEntry(i - 1);
        // A free block that fits exactly is enough: waiting for a larger one would evict
        // entries for nothing, and fail outright once the evictable ones run out.
        heap_->GetInfo(&info);
        if (info.MaxFreeSize >= needed && buffer->Allocate(&heapAllocator_, size, kDataAlignment) != nullptr) {
            break;
        }
    }
    return buffer->GetData() != nullptr;
}

}  // namespace rk::fnd
