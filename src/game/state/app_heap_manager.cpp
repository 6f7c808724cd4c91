#include "src/game/state/app_heap_manager.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/core/memory/global_allocator.h"
#include "engine/framework/heap/app_memory.h"
#include "engine/framework/heap/heap_size_settings.h"

namespace app::fnd {
namespace {

AppHeapSizes g_sizes;
AppHeapManager* g_manager = nullptr;

void ApplySetting(const char* name, uint64_t* size) {
    const char* text = std::getenv(name);
    if (text == nullptr) return;
    uint64_t parsed = 0;
    if (rk::fw::ParseHeapSize(text, &parsed)) {
        *size = parsed;
        return;
    }
    std::fprintf(stderr, "The setting %s=\"%s\" is not a heap size; the heap keeps %llu bytes.\n", name, text,
                 static_cast<unsigned long long>(*size));
}

bool InitFreelist(rk::fnd::ThreadSafeOptimizedFreelistHeapAllocator& heap, qel::fnd::IAllocator* parent,
                  uint64_t size) {
    rk::fnd::OptimizedFreelistHeapSetupInfo setup;
    setup.size = size;
    setup.option = 1;
    return heap.Initialize(parent, setup);
}

}  // namespace

void SetAppHeapSizes(const AppHeapSizes& sizes) { g_sizes = sizes; }

const AppHeapSizes& GetAppHeapSizes() { return g_sizes; }

void ApplyAppHeapSizeSettings(AppHeapSizes* sizes) {
    ApplySetting(kResidentHeapSetting, &sizes->resident);
    ApplySetting(kFreetypeHeapSetting, &sizes->freetype);
    ApplySetting(kNetworkHeapSetting, &sizes->network);
    ApplySetting(kVadrelHeapSetting, &sizes->vadrel);
}

void InitAppMemory() {
    rk::fw::InitDefaultAppMemory();
    AppHeapSizes sizes = g_sizes;
    ApplyAppHeapSizeSettings(&sizes);
    g_sizes = sizes;
    CreateAppHeapManager();
}

void InstallAppMemoryFunctions() {
    rk::fw::AppMemoryFunctions functions;
    functions.initialize = &InitAppMemory;
    functions.destroyHeapManager = &DestroyAppHeapManager;
    rk::fw::SetAppMemoryFunctions(functions);
}

AppHeapManager::AppHeapManager(qel::fnd::IAllocator* parent, const AppHeapSizes& sizes) : parent_(parent) {
    bool ready = InitFreelist(resident_, parent, sizes.resident);
    ready = InitFreelist(freetype_, parent, sizes.freetype) && ready;
    ready = network_.Initialize(parent, rk::fnd::HeapSetupInfo{sizes.network, 1}) && ready;
    void* storage = parent != nullptr ? parent->Alloc(sizeof(rk::fnd::ThreadSafeOptimizedFreelistHeapAllocator), 16)
                                      : nullptr;
    if (storage != nullptr) {
        vadrel_ = new (storage) rk::fnd::ThreadSafeOptimizedFreelistHeapAllocator("vadrel");
        ready = InitFreelist(*vadrel_, parent, sizes.vadrel) && ready;
    } else {
        ready = false;
    }
    ready_ = ready;
}

// The renderer's heap goes with the manager: the manager is deleted at the very end of the
// run, after the renderer has given its blocks back.
AppHeapManager::~AppHeapManager() {
    if (vadrel_ != nullptr) {
        vadrel_->~ThreadSafeOptimizedFreelistHeapAllocator();
        parent_->Free(vadrel_);
    }
}

void* AppHeapManager::AllocVadrel(uint64_t size, int32_t alignment) {
    return vadrel_ != nullptr ? vadrel_->Alloc(size, alignment) : nullptr;
}

void AppHeapManager::FreeVadrel(void* block) {
    if (vadrel_ != nullptr) vadrel_->Free(block);
}

namespace {

AppHeapUse UseOf(const char* name, qel::fnd::HeapBase* heap) {
    AppHeapUse use;
    use.name = name;
    if (heap == nullptr) return use;
    qel::fnd::HeapStatistics statistics{};
    heap->GetStatistics(&statistics);
    use.budget = statistics.TotalSize;
    use.peak = statistics.PeakUsedSize;
    return use;
}

}  // namespace

std::array<AppHeapUse, kAppHeapCount> AppHeapManager::GetHeapUse() const {
    return {UseOf("resident", resident_.GetHeap()), UseOf("freetype", freetype_.GetHeap()),
            UseOf("network", network_.GetHeap()), UseOf("vadrel", vadrel_ != nullptr ? vadrel_->GetHeap() : nullptr)};
}

AppHeapManager* CreateAppHeapManager() {
    DestroyAppHeapManager();
    qel::fnd::IAllocator* parent = rk::fnd::GetGlobalAllocator();
    if (parent == nullptr) return nullptr;
    g_manager = new (parent) AppHeapManager(parent, g_sizes);
    return g_manager;
}

void DestroyAppHeapManager() {
    delete g_manager;
    g_manager = nullptr;
}

AppHeapManager* GetAppHeapManager() { return g_manager; }

qel::fnd::IAllocator* GetResidentAllocator() {
    return g_manager != nullptr ? g_manager->GetResidentAllocator() : nullptr;
}

qel::fnd::IAllocator* GetFreetypeAllocator() {
    return g_manager != nullptr ? g_manager->GetFreetypeAllocator() : nullptr;
}

qel::fnd::IAllocator* GetNetworkAllocator() {
    return g_manager != nullptr ? g_manager->GetNetworkAllocator() : nullptr;
}

void* AllocVadrel(uint64_t size, int32_t alignment) {
    return g_manager != nullptr ? g_manager->AllocVadrel(size, alignment) : nullptr;
}

void FreeVadrel(void* block) {
    if (g_manager != nullptr) g_manager->FreeVadrel(block);
}

}  // namespace app::fnd
