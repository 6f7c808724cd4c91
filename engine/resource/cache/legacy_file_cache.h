#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/container/string_hash_map.h"
#include "engine/core/heap/freelist_heap.h"
#include "engine/core/heap/mutex.h"
#include "engine/core/object/base_object.h"
#include "platform/os/critical_section.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace rk::fnd {

class LegacyFileCache;

// Told when the older cache drops its entries.
class LegacyFileCacheListener {
public:
    virtual void OnCleared(LegacyFileCache* cache) = 0;

protected:
    ~LegacyFileCacheListener() = default;
};

// The file cache of the older loading path. It is still made at start-up, but the loader
// uses the newer cache; nothing stores into this one, so it only ever clears an empty table.
class LegacyFileCache final : public BaseObject {
public:
    static constexpr const char* kHeapName = "fcache";
    static constexpr uint64_t kListenerReserve = 4;

    [[nodiscard]] static LegacyFileCache* Create();
    [[nodiscard]] static LegacyFileCache* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

    explicit LegacyFileCache(qel::fnd::IAllocator* allocator);
    ~LegacyFileCache() override;

    bool AddListener(LegacyFileCacheListener* listener);
    // Drops every entry (giving its block back to the heap) and tells every listener.
    void Clear();

    [[nodiscard]] bool IsInitialized() const { return initialized_ != 0; }
    [[nodiscard]] uint64_t GetEntryCount() const { return entries_.Count(); }

private:
    qel::fnd::FreelistHeapTemplate<qel::fnd::Mutex> heap_;
    platform::os::CriticalSection lock_;
    uint8_t initialized_ = 0;
    qel::ut::StringHashMap index_;
    qel::ut::Array<void*> entries_;
    qel::ut::Array<LegacyFileCacheListener*> listeners_;
};

}  // namespace rk::fnd
