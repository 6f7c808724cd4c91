#include "src/app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/core/heap/heap_base.h"
#include "engine/framework/heap/crt_heap.h"
#include "engine/framework/heap/heap_manager.h"
#include "engine/framework/run/framework_context.h"
#include "engine/render/gfx/graphics.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_table.h"
#include "src/game/state/app_heap_manager.h"

namespace app {
namespace {

// An hour at 60 frames per second: the lists grow past it only in longer runs.
constexpr size_t kReservedFrames = 60 * 60 * 60;
constexpr double kPercentile = 0.99;

double ElapsedCpuMs(const timespec& from, const timespec& to) {
    return static_cast<double>(to.tv_sec - from.tv_sec) * 1e3 + static_cast<double>(to.tv_nsec - from.tv_nsec) * 1e-6;
}

timespec ThreadCpuNow() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now;
}

// The program's start as near as it can be told from inside: when its statics are made,
// before main and the framework.
const std::chrono::steady_clock::time_point g_programStart = std::chrono::steady_clock::now();

constexpr double kBytesPerMiB = 1024.0 * 1024.0;
constexpr double kKiBPerMiB = 1024.0;

void PrintHeapUse(std::FILE* stream, const char* name, uint64_t peak, uint64_t budget) {
    std::fprintf(stream, " %s %.1f of %.1f MiB", name, static_cast<double>(peak) / kBytesPerMiB,
                 static_cast<double>(budget) / kBytesPerMiB);
}

void PrintMemoryUse(std::FILE* stream) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stream, "memory: peak resident set %.1f MiB", static_cast<double>(usage.ru_maxrss) / kKiBPerMiB);
    if (fnd::AppHeapManager* heaps = fnd::GetAppHeapManager()) {
        std::fputs("; heaps, peak of budget:", stream);
        for (const fnd::AppHeapUse& use : heaps->GetHeapUse()) {
            PrintHeapUse(stream, use.name, use.peak, use.budget);
        }
    }
    if (const rk::fw::HeapManager* engineHeaps = rk::fw::GetCrtHeapManager()) {
        const rk::fw::HeapManager::HeapList list = engineHeaps->ListHeaps();
        if (list.count != 0) std::fputs("; engine heaps, peak of budget:", stream);
        for (uint32_t i = 0; i < list.count; ++i) {
            qel::fnd::HeapStatistics statistics{};
            list.heaps[i]->GetStatistics(&statistics);
            PrintHeapUse(stream, list.heaps[i]->GetName(), statistics.PeakUsedSize, statistics.TotalSize);
        }
    }
    std::fputc('\n', stream);
}

// The heap every other engine heap lies in: the program's own memory (in builds that keep the
// standard operators new, their blocks come from the C library instead).
constexpr const char kMainHeapName[] = "main";

// The bytes of [start, end) whose pages are resident; 0 when the range cannot be asked about.
uint64_t ResidentBytesOf(uintptr_t start, uintptr_t end) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    if (page == 0 || end <= start) return 0;
    const uintptr_t first = start / page * page;
    const uintptr_t last = (end + page - 1) / page * page;
    std::vector<unsigned char> pages((last - first) / page);
    if (mincore(reinterpret_cast<void*>(first), last - first, pages.data()) != 0) return 0;
    const auto resident = static_cast<uint64_t>(std::count_if(pages.begin(), pages.end(), [](unsigned char p) {
        return (p & 1u) != 0;
    }));
    return resident * page;
}

// The process's resident bytes now (not its peak).
uint64_t ProcessResidentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    unsigned long long total = 0;
    unsigned long long resident = 0;
    const bool read = std::fscanf(statm, "%llu %llu", &total, &resident) == 2;
    std::fclose(statm);
    return read ? resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// One mapping of the process, from /proc/self/smaps: its range and its resident bytes.
struct ResidentMapping {
    uintptr_t start = 0;
    uintptr_t end = 0;
    uint64_t residentBytes = 0;
};

// Every mapping of the process with its resident bytes; empty when the list cannot be read.
std::vector<ResidentMapping> ReadResidentMappings() {
    std::vector<ResidentMapping> mappings;
    std::FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (smaps == nullptr) return mappings;
    // Whole lines however long, so that a long file name never reads as a mapping of its own.
    char* line = nullptr;
    size_t capacity = 0;
    while (::getline(&line, &capacity, smaps) >= 0) {
        unsigned long long start = 0;
        unsigned long long end = 0;
        unsigned long long kib = 0;
        char dash = 0;
        if (std::sscanf(line, "%llx%c%llx ", &start, &dash, &end) == 3 && dash == '-') {
            mappings.push_back({static_cast<uintptr_t>(start), static_cast<uintptr_t>(end), 0});
        } else if (!mappings.empty() && std::sscanf(line, "Rss: %llu kB", &kib) == 1) {
            mappings.back().residentBytes = kib * 1024u;
        }
    }
    std::free(line);
    std::fclose(smaps);
    return mappings;
}

// The game image's packs as they sit in memory: their bytes, and the resident bytes of the
// file views that hold them (outside the main heap region: a pack is read by mapping its file).
struct PackMemory {
    uint64_t bytes = 0;
    uint64_t viewResidentBytes = 0;
};

PackMemory LoadedPackMemory(const std::vector<ResidentMapping>& mappings, uintptr_t heapStart, uintptr_t heapEnd) {
    PackMemory memory;
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    rk::fnd::ResourceTable* packs =
        manager != nullptr ? manager->GetResourceTable(rk::fnd::Packfile::GetTypeInfo()) : nullptr;
    if (packs == nullptr) return memory;
    std::vector<const ResidentMapping*> counted;
    for (uint32_t i = 0; i < packs->GetResourceCount(); ++i) {
        const rk::fnd::ManagedResource* pack = packs->GetResourceAt(static_cast<int32_t>(i));
        if (pack == nullptr) continue;
        memory.bytes += pack->GetSize();
        const auto data = reinterpret_cast<uintptr_t>(pack->GetData());
        if (data >= heapStart && data < heapEnd) continue;  // a pack read into the heap counts there
        for (const ResidentMapping& mapping : mappings) {
            if (data < mapping.start || data >= mapping.end) continue;
            // A view is counted once, however many resources point into it.
            if (std::find(counted.begin(), counted.end(), &mapping) == counted.end()) {
                counted.push_back(&mapping);
                memory.viewResidentBytes += mapping.residentBytes;
            }
            break;
        }
    }
    return memory;
}

// Where the resident memory lies at the end of the run: the engine's main heap region (the
// program's own heaps and, outside the sanitizer builds, every block of its operators new),
// the game image's packs in their file views, and the rest of the process (code, the C
// library's heap, where the GL driver keeps its copies of the textures).
void PrintMemorySplit(std::FILE* stream) {
    const rk::fw::HeapManager* engineHeaps = rk::fw::GetCrtHeapManager();
    if (engineHeaps == nullptr) return;
    const rk::fw::HeapManager::HeapList list = engineHeaps->ListHeaps();
    for (uint32_t i = 0; i < list.count; ++i) {
        qel::fnd::HeapBase* heap = list.heaps[i];
        if (std::strcmp(heap->GetName(), kMainHeapName) != 0) continue;
        const uint64_t own = ResidentBytesOf(heap->GetHeapStart(), heap->GetHeapEnd());
        const PackMemory packs = LoadedPackMemory(ReadResidentMappings(), heap->GetHeapStart(), heap->GetHeapEnd());
        const uint64_t process = ProcessResidentBytes();
        const uint64_t counted = own + packs.viewResidentBytes;
        std::fprintf(stream,
                     "memory at the end: main heap region resident %.1f MiB; game image packs %.1f MiB, "
                     "their file views resident %.1f MiB; the rest of the process %.1f MiB\n",
                     static_cast<double>(own) / kBytesPerMiB, static_cast<double>(packs.bytes) / kBytesPerMiB,
                     static_cast<double>(packs.viewResidentBytes) / kBytesPerMiB,
                     static_cast<double>(process > counted ? process - counted : 0) / kBytesPerMiB);
        return;
    }
}

void PrintSummary(std::FILE* stream, const char* name, const FrameTimeSummary& summary) {
    std::fprintf(stream, "%s mean %.3f ms, 99th percentile %.3f ms, worst %.3f ms", name, summary.meanMs,
                 summary.percentile99Ms, summary.worstMs);
}

}  // namespace

FrameTimeSummary SummarizeFrameTimes(std::vector<float> milliseconds) {
    FrameTimeSummary summary;
    summary.frames = milliseconds.size();
    if (milliseconds.empty()) return summary;
    const double total = std::accumulate(milliseconds.begin(), milliseconds.end(), 0.0);
    summary.meanMs = total / static_cast<double>(milliseconds.size());
    // Nearest rank: the value at rank ceil(0.99 n), counting from 1.
    const auto rank = static_cast<size_t>(std::ceil(kPercentile * static_cast<double>(milliseconds.size())));
    const size_t index = std::max<size_t>(rank, 1) - 1;
    std::nth_element(milliseconds.begin(), milliseconds.begin() + static_cast<std::ptrdiff_t>(index),
                     milliseconds.end());
    summary.percentile99Ms = milliseconds[index];
    summary.worstMs = *std::max_element(milliseconds.begin(), milliseconds.end());
    return summary;
}

FrameStatsListener::FrameStatsListener() {
    engineMs_.reserve(kReservedFrames);
    wholeMs_.reserve(kReservedFrames);
}

bool FrameStatsListener::IsAsked() {
    const char* value = std::getenv(kVariable);
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

void FrameStatsListener::OnFrameBegin(rk::fw::FrameworkContext* context) {
    (void)context;
    const Clock::time_point now = Clock::now();
    if (frameStart_ != Clock::time_point{}) {
        wholeMs_.push_back(std::chrono::duration<float, std::milli>(now - frameStart_).count());
    }
    frameStart_ = now;
    frameCpuStart_ = ThreadCpuNow();
    inFrame_ = true;
}

void FrameStatsListener::OnPostDraw(rk::fw::FrameworkContext* context) {
    if (!inFrame_) return;
    inFrame_ = false;
    engineMs_.push_back(static_cast<float>(ElapsedCpuMs(frameCpuStart_, ThreadCpuNow())));
    const rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance();
    if (deviceFrame_ < 0 && graphics != nullptr && graphics->GetRenderingDevice() != nullptr) {
        deviceFrame_ = context != nullptr ? context->frameNumber : 0;
    }
    if (firstFrameMs_ < 0.0) {
        firstFrameMs_ = std::chrono::duration<double, std::milli>(Clock::now() - g_programStart).count();
    }
}

void FrameStatsListener::Print(std::FILE* stream) const {
    std::fprintf(stream, "frame stats: %zu frames; ", engineMs_.size());
    PrintSummary(stream, "engine CPU", SummarizeFrameTimes(engineMs_));
    PrintSummary(stream, "; whole frame", SummarizeFrameTimes(wholeMs_));
    if (firstFrameMs_ >= 0.0) std::fprintf(stream, "; first frame done %.1f ms after start", firstFrameMs_);
    std::fputc('\n', stream);
    PrintMemoryUse(stream);
    PrintMemorySplit(stream);
    if (deviceFrame_ < 0) {
        std::fputs("graphics device: none made\n", stream);
    } else {
        std::fprintf(stream, "graphics device: made by frame %d\n", deviceFrame_);
    }
    std::fflush(stream);
}

}  // namespace app
