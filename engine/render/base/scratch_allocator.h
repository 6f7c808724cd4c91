#pragma once
#include <cstdint>

namespace rk::vadrel {

// The two process-wide pools of pre-made pages that scratch allocators draw from, so that
// a frame's short-lived data does not touch the heap: 32 KB pages and 640 KB pages. A pool
// is used only while pages have been reserved for it.
class ScratchPagePool {
public:
    static constexpr uint32_t kSmallPageBytes = 32768;
    static constexpr uint32_t kLargePageBytes = 655360;
    static constexpr uint32_t kSmallPageCapacity = 32720;

    // Each answers the number of pages made (fewer when the heap runs out).
    static uint32_t ReserveSmallPages(uint32_t count);
    static uint32_t ReserveLargePages(uint32_t count);
    // Frees up to `count` pooled pages; answers `count`.
    static uint32_t FreeSmallPages(uint32_t count);
    static uint32_t FreeLargePages(uint32_t count);
    [[nodiscard]] static void* PopSmallPage();
    static void PushSmallPage(void* page);
    [[nodiscard]] static void* PopLargePage();
    static void PushLargePage(void* page);
    [[nodiscard]] static uint32_t GetSmallPageCount();
    [[nodiscard]] static uint32_t GetLargePageCount();
    [[nodiscard]] static uint32_t GetSmallPageCapacity() { return kSmallPageCapacity; }
    [[nodiscard]] static uint64_t GetPeakSmallPageBytes();
    // Pages and blocks made from the heap and not yet given back.
    [[nodiscard]] static uint32_t GetLiveHeapPages();
    [[nodiscard]] static uint32_t GetLiveHeapBlocks();
};

// A linear allocator over a chain of pages: allocation advances an offset, and everything
// goes back at once when the allocator (or one of its scopes) ends. It does not align:
// callers ask for multiples of their alignment (16 as a rule).
class ScratchAllocator {
public:
    static constexpr uint64_t kPageHeader = 32;
    static constexpr uint64_t kInitialBlock = 2048;

    explicit ScratchAllocator(bool startEmpty = false);
    // A scope of `parent`: it allocates behind the parent's current offset and gives back
    // what it added when it ends, after which the parent resumes where it was.
    ScratchAllocator(ScratchAllocator& parent, bool nested);
    ~ScratchAllocator();
    ScratchAllocator(const ScratchAllocator&) = delete;
    ScratchAllocator& operator=(const ScratchAllocator&) = delete;

    // Null only when no page could be made for the request.
    [[nodiscard]] void* Allocate(uint64_t size);
    [[nodiscard]] bool AddPage(uint64_t size);
    void Reset();

    [[nodiscard]] uint64_t GetCapacity() const { return capacity_; }
    [[nodiscard]] uint64_t GetUsed() const { return used_; }
    [[nodiscard]] uint32_t GetHeadPageKind() const;
    [[nodiscard]] bool IsNested() const { return (flags_ & kNested) != 0; }
    [[nodiscard]] bool HasOpenScope() const { return (flags_ & kScopeOpen) != 0; }

private:
    static constexpr uint32_t kNested = 0x1;
    static constexpr uint32_t kScopeOpen = 0x2;

    void GiveBackPagesDownTo(uint8_t* stop);

    uint8_t* head_ = nullptr;
    uint64_t used_ = 0;
    uint64_t capacity_ = 0;
    ScratchAllocator* parent_ = nullptr;
    void* initialBlock_ = nullptr;
    uint32_t handedOn_ = 0;
    uint32_t flags_ = 0;
};

}  // namespace rk::vadrel
