#pragma once
#include <array>
#include <cstdint>

#include "engine/core/heap/optimized_freelist_heap_allocator.h"
#include "engine/core/heap/tlsf_heap_allocator.h"
#include "engine/core/object/referenced_object.h"

namespace app::fnd {

// Sizes of the application's named heaps. They are settings: the defaults are the game's,
// and a program or test that runs in less memory sets smaller ones before the heaps are made.
struct AppHeapSizes {
    uint64_t resident = 0x1800000;  // resident resources and the game modes' resources
    uint64_t freetype = 0x200000;   // the font engine
    uint64_t network = 0x4000000;   // the network layer
    uint64_t vadrel = 0x8000000;    // the renderer
};

void SetAppHeapSizes(const AppHeapSizes& sizes);
[[nodiscard]] const AppHeapSizes& GetAppHeapSizes();

// The environment variables that replace the sizes when the memory is set up: bytes,
// decimal or 0x-hexadecimal, optionally followed by K, M or G, as for the engine's heaps.
inline constexpr const char kResidentHeapSetting[] = "FALLBLOCK_APP_HEAP_RESIDENT";
inline constexpr const char kFreetypeHeapSetting[] = "FALLBLOCK_APP_HEAP_FREETYPE";
inline constexpr const char kNetworkHeapSetting[] = "FALLBLOCK_APP_HEAP_NETWORK";
inline constexpr const char kVadrelHeapSetting[] = "FALLBLOCK_APP_HEAP_VADREL";

// Replaces the sizes whose settings are given and valid; reports the others on standard
// error and keeps those sizes.
void ApplyAppHeapSizeSettings(AppHeapSizes* sizes);

// The most one named heap held so far, against its size.
struct AppHeapUse {
    const char* name = "";
    uint64_t budget = 0;
    uint64_t peak = 0;
};
inline constexpr uint32_t kAppHeapCount = 4;

// The application's four named heaps, each with its own lock. The renderer's heap is a
// separate object, made from the same parent allocator.
class AppHeapManager final : public rk::fnd::ReferencedObject {
public:
    AppHeapManager(qel::fnd::IAllocator* parent, const AppHeapSizes& sizes);
    ~AppHeapManager() override;

    // False when the parent could not supply one of the heaps (its requests then all fail).
    [[nodiscard]] bool IsReady() const { return ready_; }

    [[nodiscard]] qel::fnd::IAllocator* GetResidentAllocator() { return &resident_; }
    [[nodiscard]] qel::fnd::IAllocator* GetFreetypeAllocator() { return &freetype_; }
    [[nodiscard]] qel::fnd::IAllocator* GetNetworkAllocator() { return &network_; }
    [[nodiscard]] void* AllocVadrel(uint64_t size, int32_t alignment);
    // Resident, font engine, network and renderer, in that order.
    [[nodiscard]] std::array<AppHeapUse, kAppHeapCount> GetHeapUse() const;
    void FreeVadrel(void* block);

private:
    rk::fnd::ThreadSafeOptimizedFreelistHeapAllocator resident_{"resident"};
    rk::fnd::ThreadSafeOptimizedFreelistHeapAllocator freetype_{"freetype"};
    rk::fnd::ThreadSafeTlsfHeapAllocator network_{"network"};
    rk::fnd::ThreadSafeOptimizedFreelistHeapAllocator* vadrel_ = nullptr;
    qel::fnd::IAllocator* parent_;
    bool ready_ = false;
};

// The memory set-up before the framework starts: the engine's heaps, published as the
// process-wide default allocator, then the application's heap manager on them.
void InitAppMemory();
// Makes the boot use InitAppMemory and DestroyAppHeapManager.
void InstallAppMemoryFunctions();

// The process-wide manager: made (replacing a previous one) on the default allocator with
// the size settings, and deleted at the end of the run.
AppHeapManager* CreateAppHeapManager();
void DestroyAppHeapManager();
[[nodiscard]] AppHeapManager* GetAppHeapManager();

// The named heaps of the process-wide manager; null (or nothing) without one.
[[nodiscard]] qel::fnd::IAllocator* GetResidentAllocator();
[[nodiscard]] qel::fnd::IAllocator* GetFreetypeAllocator();
[[nodiscard]] qel::fnd::IAllocator* GetNetworkAllocator();
[[nodiscard]] void* AllocVadrel(uint64_t size, int32_t alignment);
void FreeVadrel(void* block);

}  // namespace app::fnd
