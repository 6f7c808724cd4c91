#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

std::atomic<uint64_t> g_allocations{0};
std::atomic<uint64_t> g_liveBytes{0};
std::atomic<uint64_t> g_peakBytes{0};
std::atomic<bool> g_reportStacks{false};
// An allocation made while printing a report (the symbolizer's own) is not reported again.
thread_local bool t_reporting = false;

void WriteText(const char* text, std::size_t length) noexcept {
    while (length > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Written without the C library's formatting, which may itself allocate.
void WriteSize(std::size_t size) noexcept {
    char digits[32];
    std::size_t at = sizeof(digits);
    digits[--at] = '\n';
    do {
        digits[--at] = static_cast<char>('0' + size % 10);
        size /= 10;
    } while (size != 0 && at > 0);
    constexpr char kLead[] = "allocation of ";
    WriteText(kLead, sizeof(kLead) - 1);
    WriteText(digits + at, sizeof(digits) - at);
}

void ReportStack(std::size_t size) noexcept {
    if (!g_reportStacks.load(std::memory_order_relaxed) || t_reporting) return;
    t_reporting = true;
    WriteSize(size);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_print_stack_trace();
#else
    constexpr int kMostFrames = 48;
    void* frames[kMostFrames];
    backtrace_symbols_fd(frames, backtrace(frames, kMostFrames), STDERR_FILENO);
#endif
    t_reporting = false;
}

void RaisePeak(uint64_t live) noexcept {
    uint64_t peak = g_peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

// The C heap's own size of the block, so that a free subtracts exactly what its allocation added.
void NoteTaken(void* block) noexcept {
    if (block == nullptr) return;
    const uint64_t bytes = malloc_usable_size(block);
    RaisePeak(g_liveBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes);
}

// Every form takes from the C heap, so that no block crosses between two allocators.
void* CountedAllocate(std::size_t size, std::size_t alignment) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ReportStack(size);
    const std::size_t bytes = size != 0 ? size : 1;
    void* block = alignment <= alignof(std::max_align_t)
                      ? std::malloc(bytes)
                      : std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    NoteTaken(block);
    return block;
}

void* CountedOrThrow(std::size_t size, std::size_t alignment) {
    if (void* block = CountedAllocate(size, alignment)) return block;
    throw std::bad_alloc();
}

// Out of line, so that the compiler does not pair an inlined free with a new it can see.
[[gnu::noinline]] void GiveBack(void* block) noexcept {
    if (block == nullptr) return;
    g_liveBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

// Counting every allocation of the program shows whether a steady-state step allocates.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) { return CountedOrThrow(size, 0); }
void* operator new[](std::size_t size) { return CountedOrThrow(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return CountedOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return CountedOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return CountedAllocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return CountedAllocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* block) noexcept { GiveBack(block); }
void operator delete[](void* block) noexcept { GiveBack(block); }
void operator delete(void* block, std::size_t) noexcept { GiveBack(block); }
void operator delete[](void* block, std::size_t) noexcept { GiveBack(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { GiveBack(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { GiveBack(block); }
void operator delete(void* block, std::align_val_t) noexcept { GiveBack(block); }
void operator delete[](void* block, std::align_val_t) noexcept { GiveBack(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { GiveBack(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { GiveBack(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { GiveBack(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { GiveBack(block); }

namespace test_support {

uint64_t GlobalNewCount() { return g_allocations.load(); }

uint64_t GlobalNewLiveBytes() { return g_liveBytes.load(); }

uint64_t GlobalNewPeakBytes() { return g_peakBytes.load(); }

void ResetGlobalNewPeak() { g_peakBytes.store(g_liveBytes.load()); }

void SetAllocationStackReport(bool on) { g_reportStacks.store(on); }

}  // namespace test_support
