#pragma once
#include <atomic>
#include <cstdint>
#include <optional>

#include "engine/core/container/array.h"
#include "engine/core/container/string_hash_map.h"
#include "engine/core/heap/freelist_heap.h"
#include "engine/core/heap/mutex.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/object/base_object.h"
#include "platform/os/critical_section.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace rk::fnd {

class FileBuffer;
class FileCacheEntry;

struct FileCacheSetupInfo {
    qel::fnd::IAllocator* allocator = nullptr;  // gives the heap's block
    uint64_t size = 0;                          // bytes of the heap's block
    int32_t entryCount = 1024;
    uint8_t aging = 0;    // non-zero: entries of equal priority may be evicted by age
    int32_t ageLimit = 0;  // seconds after which an ageing entry may be evicted
};

// Whole files kept in memory under their path names, inside a heap of the cache's own, so
// that data read once is found again without touching the disk. When the entry table or the
// heap is full, entries are evicted by priority (higher goes first) and, among equal
// priorities, by age. Its allocator side hands out blocks of the cache's heap (pack preload
// buffers).
class FileCache final : public BaseObject, public qel::fnd::IAllocator {
public:
    static constexpr const char* kHeapName = "fcache2";
    static constexpr uint64_t kDataAlignment = 16;
    // The free-list heap's header in front of every block.
    static constexpr uint64_t kBlockHeaderSize = 32;

    // The singleton's create function: the cache on the engine heap, with no memory yet.
    [[nodiscard]] static FileCache* Create();
    [[nodiscard]] static FileCache* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

    // Reads "file_cache_size" of section "app_heap" (MiB, 256 by default) as the application
    // sizes the cache.
    [[nodiscard]] static uint64_t GetConfiguredSize();

    explicit FileCache(qel::fnd::IAllocator* allocator);
    ~FileCache() override;

    // Once only: takes the heap's block and sizes the tables.
    void Initialize(const FileCacheSetupInfo& setup);

    [[nodiscard]] FileCacheEntry* Find(const char* name);
    // Adds a filled entry holding a copy of `size` bytes; false when the name is cached
    // already or no room can be made.
    bool AddData(const char* name, const void* data, uint64_t size, uint32_t tag, int16_t priority);
    // Adds an empty entry with room for `size` bytes and hands it out acquired, with a
    // reference for the caller; false (and null) when the name is cached or no room can be
    // made. The caller fills it, marks it filled and calls ReleaseEntry.
    bool ReserveEntry(const char* name, uint64_t size, uint32_t tag, int16_t priority, FileCacheEntry** entry);
    // Finds the entry, adds a reference, renews its time stamp and takes its lock.
    bool AcquireEntry(const char* name, FileCacheEntry** entry);
    void ReleaseEntry(FileCacheEntry* entry, bool notify);
    void RemoveEntry(uint64_t position);
    // Removes every filled entry; entries still being filled stay.
    void ReleaseUnused();

    [[nodiscard]] void* Alloc(uint64_t size, int32_t alignment) override;
    void Free(void* block) override;

    [[nodiscard]] bool IsInitialized() const { return initialized_ != 0; }
    [[nodiscard]] bool IsEnabled() const { return enabled_ != 0; }
    void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }
    [[nodiscard]] uint64_t GetEntryCount();
    // The entry at a position of the entry array (no reference added), or null.
    [[nodiscard]] FileCacheEntry* GetEntryAt(uint64_t position);
    [[nodiscard]] qel::fnd::FreelistHeapTemplate<qel::fnd::Mutex>& GetHeap() { return *heap_; }

private:
    // Forwards to the heap's front allocation and free.
    class HeapAllocator final : public qel::fnd::IAllocator {
    public:
        explicit HeapAllocator(FileCache& cache) : cache_(cache) {}
        [[nodiscard]] void* Alloc(uint64_t size, int32_t alignment) override;
        void Free(void* block) override;

    private:
        FileCache& cache_;
    };

    [[nodiscard]] FileCacheEntry* CreateEntry(const char* name, const void* data, uint64_t size, uint32_t tag,
                                              int16_t priority);
    [[nodiscard]] bool MakeRoomInTable(int16_t priority);
    [[nodiscard]] bool MakeRoomInHeap(FileBuffer* buffer, uint64_t size, int16_t priority);
    [[nodiscard]] bool IsEvictableFor(const FileCacheEntry* entry, int16_t priority, uint64_t now) const;
    [[nodiscard]] bool IsAgedOut(const FileCacheEntry* entry, uint64_t now) const;
    void SortEntries();

    HeapAllocator heapAllocator_;
    // Destroyed before its block goes back, so that the heap lets go of the memory first.
    std::optional<qel::fnd::FreelistHeapTemplate<qel::fnd::Mutex>> heap_;
    qel::fnd::IAllocator* allocator_;
    qel::fnd::IAllocator* blockAllocator_ = nullptr;
    void* block_ = nullptr;
    uint8_t initialized_ = 0;
    uint8_t enabled_ = 1;
    uint8_t dirty_ = 1;
    qel::ut::StringHashMap nameIndex_;
    qel::ut::Array<FileCacheEntry*> entries_;
    uint8_t aging_ = 0;
    int32_t ageLimit_ = 0;
    std::atomic<uint32_t> serialCounter_{0};
    platform::os::CriticalSection lock_;
};

}  // namespace rk::fnd
