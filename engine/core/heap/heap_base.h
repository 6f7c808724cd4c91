#pragma once
#include <cstdint>

#include "engine/core/container/offset_linked_list.h"

namespace qel::fnd {

class HeapBase;

// What `GetInfo` reports: blocks handed out and the free space, in bytes.
struct HeapInfo {
    uint32_t BlockCount;
    uint64_t TotalFreeSize;
    uint64_t MaxFreeSize;  // largest single free block
    uint64_t HeapSize;     // end - start
};

struct HeapStatistics {
    uint64_t TotalSize;
    uint64_t UsedSize;
    uint64_t PeakUsedSize;
    uint32_t AllocatedBlockCount;
    uint32_t AllocationCount;  // requests made, successful or not
};

// One static record per heap class; a kind test walks the parent links.
struct HeapTypeInfo {
    const HeapTypeInfo* parent;
};

// Called once for every free block by `WalkFreeBlocks`.
class HeapBlockVisitor {
public:
    virtual void Visit(void* block, uint64_t size) = 0;

protected:
    ~HeapBlockVisitor() = default;
};

// Told when a heap has been initialised and when an initialised heap is destroyed.
class HeapListener {
public:
    virtual ~HeapListener() = default;
    virtual void OnHeap(HeapBase* heap) = 0;
};

// A process-wide set of up to eight listeners.
class HeapListenerDispatcher {
public:
    static constexpr uint32_t kMaxListeners = 8;

    [[nodiscard]] bool Add(HeapListener* listener);
    void Remove(HeapListener* listener);
    void Notify(HeapBase* heap) const;

private:
    HeapListener* listeners_[kMaxListeners] = {};
};

HeapListenerDispatcher& GetHeapInitializedListeners();
HeapListenerDispatcher& GetHeapDestroyedListeners();

// Base of every engine heap: a heap manages one contiguous memory block handed to it at
// initialisation. Every initialised heap is filed in the registry under the deepest
// registered heap whose memory contains its own, so that the heap tree mirrors the memory.
//
// Sizes are 64-bit throughout: a request larger than any heap could hold fails, it never
// wraps into a small block.
class HeapBase {
public:
    static constexpr uint32_t kNameCapacity = 16;
    static constexpr uint32_t kNotCounted = 0xFFFFFFFFu;

    explicit HeapBase(const char* name);
    HeapBase(const HeapBase&) = delete;
    HeapBase& operator=(const HeapBase&) = delete;

    virtual const HeapTypeInfo* GetTypeInfo() const;
    virtual ~HeapBase();
    [[nodiscard]] virtual void* AllocFront(uint64_t size, uint32_t alignment) = 0;
    [[nodiscard]] virtual void* AllocBack(uint64_t size, uint32_t alignment) = 0;
    virtual void Free(void* block) = 0;
    virtual const char* GetTypeName() const = 0;
    virtual bool IsInHeap(const void* address) const = 0;
    virtual uint64_t GetBlockSize(const void* block) = 0;
    virtual void GetInfo(HeapInfo* info);
    virtual void GetStatistics(HeapStatistics* statistics) = 0;
    virtual uintptr_t GetHeapStart() const = 0;
    virtual uintptr_t GetHeapEnd() const = 0;
    virtual uint32_t GetAllocatedBlockCount() = 0;
    virtual uint32_t GetAllocationCount() = 0;
    virtual bool AcceptsChildHeaps() const;
    virtual void ExtensionHookA(void* argument);
    virtual bool CheckAllocations(void* context) = 0;
    virtual void SetOption1(uint8_t value);
    virtual void SetOption2(uint8_t value);
    virtual void SetOption3(uint8_t value);
    virtual void ExtensionHookB();
    virtual bool WalkFreeBlocks(HeapBlockVisitor* visitor);
    virtual uint32_t GetFreeBlockCount();
    virtual bool IsThreadSafe() const;
    virtual void Lock();
    virtual void Unlock();
    virtual bool ReportAllocationCheck(void* context, uint32_t blockCount);
    virtual void PrintInformation();

    // Formats the name; at most 15 characters are kept.
    void SetName(const char* format, ...) __attribute__((format(printf, 2, 3)));
    [[nodiscard]] const char* GetName() const { return name_; }
    void SetUserValue(uint64_t value) { userValue_ = value; }
    [[nodiscard]] uint64_t GetUserValue() const { return userValue_; }
    // The first option byte is set directly by whoever sets the heap up.
    void SetOption0(uint8_t value) { options_[0] = value; }
    [[nodiscard]] uint8_t GetOption(uint32_t index) const { return options_[index & 3]; }

    // Files the heap under the deepest registered heap containing `memoryStart`.
    void Register(const void* memoryStart);
    void Unregister();
    [[nodiscard]] bool IsRegistered() const { return registered_ != 0; }
    [[nodiscard]] HeapBase* GetParent() const { return parent_; }
    [[nodiscard]] const ut::OffsetLinkedList<HeapBase>& GetChildren() const { return children_; }

    // The deepest heap of `list` (searched with its children) that accepts child heaps
    // and contains `address`; null when none does.
    static HeapBase* FindHeap(const ut::OffsetLinkedList<HeapBase>& list, const void* address);
    // The top-level heaps of the registry.
    static const ut::OffsetLinkedList<HeapBase>& GetRootHeaps();
    // Whether `type` is `base` or derives from it.
    static bool IsKindOf(const HeapTypeInfo* type, const HeapTypeInfo* base);

    static const HeapTypeInfo kTypeInfo;

private:
    [[nodiscard]] uint16_t LinkOffset() const;

    char name_[kNameCapacity];
    HeapBase* parent_ = nullptr;
    ut::OffsetLinkedList<HeapBase> children_;
    ut::OffsetListLink link_;
    uint8_t registered_ = 0;
    uint8_t options_[4] = {};
    uint64_t userValue_ = ~uint64_t{0};
};

}  // namespace qel::fnd
