// The engine heaps against the C library's malloc and mimalloc on the engine's own mix:
// blocks of 16 bytes to 64 KiB (every power-of-two range equally likely), freed in random
// order, from one thread and from four threads sharing one heap. The thread's temporary
// allocator is compared with std::pmr::monotonic_buffer_resource.
//
// This program has its own executable so that nothing links mimalloc into it: Debian's
// mimalloc replaces malloc process-wide once linked, which would make the "glibc" side
// mimalloc as well. mimalloc is loaded privately (RTLD_LOCAL | RTLD_DEEPBIND) and called
// through its own entry points; the process's malloc stays the C library's.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory_resource>
#include <random>
#include <type_traits>
#include <vector>

#include "bench/engine/core/peer_ratio.h"
#include "engine/core/heap/mutex.h"
#include "engine/core/heap/optimized_freelist_heap.h"
#include "engine/core/heap/tlsf_heap.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/memory/thread_temp_allocator.h"

namespace {

constexpr uint32_t kBatch = 1024;         // blocks alive at once per thread
constexpr uint64_t kHeapBytes = 256ull << 20;  // room for four threads' batches and fragments
constexpr uint32_t kAlignment = 16;       // what the engine's operator new asks for

// The engine heaps own their memory from the start; so that the C heap is not timed
// handing pages back to the kernel after every batch and faulting them in again, it keeps
// what it has too.
const bool kRetainCHeap = [] {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    return true;
}();

struct Workload {
    std::vector<uint32_t> sizes;
    std::vector<uint32_t> freeOrder;
};

// Sizes log-uniform over [16, 64 KiB]; a fixed seed per thread so every side runs the same.
Workload MakeWorkload(uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> exponent(4.0, 16.0);
    Workload workload;
    for (uint32_t i = 0; i < kBatch; ++i) {
        workload.sizes.push_back(static_cast<uint32_t>(std::exp2(exponent(random))));
        workload.freeOrder.push_back(i);
    }
    std::shuffle(workload.freeOrder.begin(), workload.freeOrder.end(), random);
    return workload;
}

// Memory for an engine heap, touched once so that no side pays for first-touch faults.
void* HeapMemory(uint64_t size) {
    void* memory = std::aligned_alloc(4096, size);
    std::memset(memory, 0, size);
    return memory;
}

struct GlibcSide {
    static void Prepare() {}
    static void* Alloc(uint64_t size) { return std::malloc(size); }
    static void Free(void* block) { std::free(block); }
};

struct Mimalloc {
    void* (*malloc)(size_t) = nullptr;
    void (*free)(void*) = nullptr;
    bool (*owns)(const void*) = nullptr;
};

const Mimalloc& GetMimalloc() {
    static const Mimalloc mimalloc = [] {
        Mimalloc entry;
        void* library = dlopen("libmimalloc.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
        if (library == nullptr) return entry;
        entry.malloc = reinterpret_cast<void* (*)(size_t)>(dlsym(library, "mi_malloc"));
        entry.free = reinterpret_cast<void (*)(void*)>(dlsym(library, "mi_free"));
        entry.owns =
            reinterpret_cast<bool (*)(const void*)>(dlsym(library, "mi_is_in_heap_region"));
        if (entry.malloc == nullptr || entry.free == nullptr) entry = Mimalloc{};
        return entry;
    }();
    return mimalloc;
}

struct MimallocSide {
    static void Prepare() {}
    static void* Alloc(uint64_t size) { return GetMimalloc().malloc(size); }
    static void Free(void* block) { GetMimalloc().free(block); }
    static bool Available() { return GetMimalloc().malloc != nullptr; }
};

// The engine heaps are reached through their virtual interface, as engine code reaches
// them through its allocators.
template <class Heap>
Heap& SharedHeap() {
    static Heap* heap = [] {
        auto* made = new Heap("bench");
        if constexpr (std::is_base_of_v<qel::fnd::TlsfHeapBase, Heap>) {
            made->Initialize(HeapMemory(kHeapBytes), kHeapBytes);
        } else {
            made->Initialize({HeapMemory(kHeapBytes), kHeapBytes, 4096, 1});
        }
        return made;
    }();
    return *heap;
}

template <class Heap>
struct HeapSide {
    static void Prepare() { (void)SharedHeap<Heap>(); }
    static void* Alloc(uint64_t size) {
        return static_cast<qel::fnd::HeapBase&>(SharedHeap<Heap>()).AllocFront(size, kAlignment);
    }
    static void Free(void* block) {
        static_cast<qel::fnd::HeapBase&>(SharedHeap<Heap>()).Free(block);
    }
};

using PlainTlsf = HeapSide<qel::fnd::TlsfHeapBase>;
using LockedTlsf = HeapSide<qel::fnd::TlsfHeapTemplate<qel::fnd::Mutex>>;
// The same heap under its lock alone, without the cache of freed blocks in front.
using UncachedTlsf = HeapSide<qel::fnd::LockedHeap<qel::fnd::TlsfHeapBase, qel::fnd::Mutex>>;
using PlainPooled = HeapSide<qel::fnd::OptimizedFreelistHeapBase>;
using LockedPooled = HeapSide<qel::fnd::OptimizedFreelistHeapTemplate<qel::fnd::Mutex>>;

// The C library's malloc must still be its own: a block from it that mimalloc claims
// means mimalloc took malloc over and the comparison would be void.
bool MallocIsTheCLibrarys() {
    const Mimalloc& mimalloc = GetMimalloc();
    if (mimalloc.owns == nullptr) return true;
    void* block = std::malloc(64);
    const bool own = !mimalloc.owns(block);
    std::free(block);
    return own;
}

template <class Side>
bool SideAvailable() {
    if constexpr (std::is_same_v<Side, MimallocSide>) {
        return MimallocSide::Available();
    } else if constexpr (std::is_same_v<Side, GlibcSide>) {
        return MallocIsTheCLibrarys();
    } else {
        return true;
    }
}

template <class Side>
void BM_Mix(benchmark::State& state) {
    if (!SideAvailable<Side>()) {
        state.SkipWithError("mimalloc not loadable, or malloc is not the C library's");
        return;
    }
    Side::Prepare();
    const Workload workload = MakeWorkload(1234 + static_cast<uint32_t>(state.thread_index()));
    std::vector<void*> blocks(kBatch);
    for (auto _ : state) {
        for (uint32_t i = 0; i < kBatch; ++i) {
            auto* block = static_cast<uint8_t*>(Side::Alloc(workload.sizes[i]));
            if (block == nullptr) {
                state.SkipWithError("out of memory");
                return;
            }
            block[0] = static_cast<uint8_t>(i);
            blocks[i] = block;
        }
        for (uint32_t index : workload.freeOrder) Side::Free(blocks[index]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch * 2);
}

// The latest samples of one operation, kept in a ring so a long run needs no more memory.
class LatencySamples {
public:
    LatencySamples() : samples_(1u << 20) {}
    void Add(uint32_t nanoseconds) {
        samples_[next_++ & (samples_.size() - 1)] = nanoseconds;
        if (count_ < samples_.size()) ++count_;
    }
    uint64_t Percentile(double fraction) {
        if (count_ == 0) return 0;
        const auto end = samples_.begin() + static_cast<ptrdiff_t>(count_);
        const auto index = std::min<size_t>(count_ - 1, static_cast<size_t>(fraction * count_));
        std::nth_element(samples_.begin(), samples_.begin() + static_cast<ptrdiff_t>(index), end);
        return samples_[index];
    }

private:
    std::vector<uint32_t> samples_;
    size_t next_ = 0;
    size_t count_ = 0;
};

uint32_t NanosecondsSince(std::chrono::steady_clock::time_point start) {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
}

void ReportLatency(benchmark::State& state, LatencySamples& allocs, LatencySamples& frees) {
    const auto average = benchmark::Counter::kAvgThreads;
    state.counters["alloc_p50_ns"] = benchmark::Counter(allocs.Percentile(0.5), average);
    state.counters["alloc_p999_ns"] = benchmark::Counter(allocs.Percentile(0.999), average);
    state.counters["free_p50_ns"] = benchmark::Counter(frees.Percentile(0.5), average);
    state.counters["free_p999_ns"] = benchmark::Counter(frees.Percentile(0.999), average);
}

// Every operation timed on its own (the clock's own cost, some 20 ns, is in every figure).
template <class Side>
void BM_MixLatency(benchmark::State& state) {
    if (!SideAvailable<Side>()) {
        state.SkipWithError("mimalloc not loadable, or malloc is not the C library's");
        return;
    }
    Side::Prepare();
    const Workload workload = MakeWorkload(1234 + static_cast<uint32_t>(state.thread_index()));
    std::vector<void*> blocks(kBatch);
    LatencySamples allocs;
    LatencySamples frees;
    for (auto _ : state) {
        for (uint32_t i = 0; i < kBatch; ++i) {
            const auto start = std::chrono::steady_clock::now();
            auto* block = static_cast<uint8_t*>(Side::Alloc(workload.sizes[i]));
            allocs.Add(NanosecondsSince(start));
            if (block == nullptr) {
                state.SkipWithError("out of memory");
                return;
            }
            block[0] = static_cast<uint8_t>(i);
            blocks[i] = block;
        }
        for (uint32_t index : workload.freeOrder) {
            const auto start = std::chrono::steady_clock::now();
            Side::Free(blocks[index]);
            frees.Add(NanosecondsSince(start));
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch * 2);
    ReportLatency(state, allocs, frees);
}

#define MIX_BENCHMARKS(Side, ...)                                             \
    BENCHMARK(BM_Mix<Side>)->Name("Mix/" #Side)->UseRealTime() __VA_ARGS__; \
    BENCHMARK(BM_MixLatency<Side>)->Name("MixLatency/" #Side)->UseRealTime() __VA_ARGS__

MIX_BENCHMARKS(GlibcSide, ->Threads(1)->Threads(4));
MIX_BENCHMARKS(MimallocSide, ->Threads(1)->Threads(4));
MIX_BENCHMARKS(PlainTlsf, ->Threads(1));
MIX_BENCHMARKS(LockedTlsf, ->Threads(1)->Threads(4));
MIX_BENCHMARKS(UncachedTlsf, ->Threads(1)->Threads(4));
MIX_BENCHMARKS(PlainPooled, ->Threads(1));
MIX_BENCHMARKS(LockedPooled, ->Threads(1)->Threads(4));

// Temporary allocations: a burst of small blocks (16 to 512 bytes, as temporary strings
// and paths take them) released together, LIFO on the thread's stack allocator, all at
// once on the monotonic resource.
constexpr uint32_t kTempBurst = 64;
constexpr uint64_t kTempArea = 256 * 1024;

std::vector<uint32_t> TempSizes() {
    std::mt19937 random(99);
    std::vector<uint32_t> sizes;
    for (uint32_t i = 0; i < kTempBurst; ++i) sizes.push_back(16 + random() % 497);
    return sizes;
}

class MallocParent final : public qel::fnd::IAllocator {
public:
    void* Alloc(uint64_t size, int32_t) override { return std::aligned_alloc(16, (size + 15) & ~15ull); }
    void Free(void* block) override { std::free(block); }
};

void BM_TempAllocator(benchmark::State& state) {
    MallocParent parent;
    rk::fnd::ThreadTempAllocator* temp = rk::fnd::ThreadTempAllocator::Create(&parent, kTempArea);
    const std::vector<uint32_t> sizes = TempSizes();
    void* blocks[kTempBurst];
    for (auto _ : state) {
        for (uint32_t i = 0; i < kTempBurst; ++i) {
            blocks[i] = temp->Alloc(sizes[i], 16);
            benchmark::DoNotOptimize(blocks[i]);
        }
        for (uint32_t i = kTempBurst; i > 0; --i) temp->Free(blocks[i - 1]);
    }
    state.SetItemsProcessed(state.iterations() * kTempBurst);
    rk::fnd::ThreadTempAllocator::Destroy(temp);
}

void BM_PmrMonotonic(benchmark::State& state) {
    std::vector<uint8_t> area(kTempArea);
    std::pmr::monotonic_buffer_resource resource(area.data(), area.size(),
                                                 std::pmr::null_memory_resource());
    const std::vector<uint32_t> sizes = TempSizes();
    for (auto _ : state) {
        for (uint32_t i = 0; i < kTempBurst; ++i) {
            void* block = resource.allocate(sizes[i], 16);
            benchmark::DoNotOptimize(block);
        }
        resource.release();
    }
    state.SetItemsProcessed(state.iterations() * kTempBurst);
}

void BM_TempAllocatorLatency(benchmark::State& state) {
    MallocParent parent;
    rk::fnd::ThreadTempAllocator* temp = rk::fnd::ThreadTempAllocator::Create(&parent, kTempArea);
    const std::vector<uint32_t> sizes = TempSizes();
    void* blocks[kTempBurst];
    LatencySamples allocs;
    LatencySamples frees;
    for (auto _ : state) {
        for (uint32_t i = 0; i < kTempBurst; ++i) {
            const auto start = std::chrono::steady_clock::now();
            blocks[i] = temp->Alloc(sizes[i], 16);
            allocs.Add(NanosecondsSince(start));
        }
        for (uint32_t i = kTempBurst; i > 0; --i) {
            const auto start = std::chrono::steady_clock::now();
            temp->Free(blocks[i - 1]);
            frees.Add(NanosecondsSince(start));
        }
    }
    state.SetItemsProcessed(state.iterations() * kTempBurst);
    ReportLatency(state, allocs, frees);
    rk::fnd::ThreadTempAllocator::Destroy(temp);
}

void BM_PmrMonotonicLatency(benchmark::State& state) {
    std::vector<uint8_t> area(kTempArea);
    std::pmr::monotonic_buffer_resource resource(area.data(), area.size(),
                                                 std::pmr::null_memory_resource());
    const std::vector<uint32_t> sizes = TempSizes();
    LatencySamples allocs;
    LatencySamples frees;
    for (auto _ : state) {
        for (uint32_t i = 0; i < kTempBurst; ++i) {
            const auto start = std::chrono::steady_clock::now();
            void* block = resource.allocate(sizes[i], 16);
            allocs.Add(NanosecondsSince(start));
            benchmark::DoNotOptimize(block);
        }
        const auto start = std::chrono::steady_clock::now();
        resource.release();
        frees.Add(NanosecondsSince(start));
    }
    state.SetItemsProcessed(state.iterations() * kTempBurst);
    ReportLatency(state, allocs, frees);
}

BENCHMARK(BM_TempAllocator)->Name("Temp/ThreadTempAllocator");
BENCHMARK(BM_PmrMonotonic)->Name("Temp/PmrMonotonic");
BENCHMARK(BM_TempAllocatorLatency)->Name("TempLatency/ThreadTempAllocator");
BENCHMARK(BM_PmrMonotonicLatency)->Name("TempLatency/PmrMonotonic");

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::RunBenchmarksWithPeerRatios(
        argc, argv,
        {
            {"/PlainTlsf/", {"/GlibcSide/", "/MimallocSide/"}},
            {"/LockedTlsf/", {"/GlibcSide/", "/MimallocSide/"}},
            {"/UncachedTlsf/", {"/GlibcSide/", "/MimallocSide/"}},
            {"/PlainPooled/", {"/GlibcSide/", "/MimallocSide/"}},
            {"/LockedPooled/", {"/GlibcSide/", "/MimallocSide/"}},
            {"/ThreadTempAllocator", {"/PmrMonotonic"}},
        });
}
