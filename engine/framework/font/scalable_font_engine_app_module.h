#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/memory/allocator.h"
#include "engine/framework/app/framework_module.h"
#include "platform/os/critical_section.h"

namespace rk::font {

class Font;
class GlyphCachePool;

// What the application hands the font engine's set-up.
struct ScalableFontEngineSetupInfo {
    qel::fnd::IAllocator* allocator = nullptr;
    uint64_t glyphEntryCount = 4096;
    uint64_t atlasRectCount = 4096;
    uint16_t atlasPageWidth = 512;
    uint16_t atlasPageHeight = 512;
    uint64_t atlasPageCount = 16;
};

// The framework module through which the scalable font engine of the text system enters the
// program. It owns the engine's allocator adaptor, its glyph pools, cache and atlas, and the
// list of scalable fonts (a font's index is its id). Set-up, the cache and the atlas are the
// text system's.
class ScalableFontEngineAppModule final : public fw::FrameworkModule {
public:
    static constexpr uint64_t kFontReserve = 16;
    static const fw::ModuleTypeRecord kType;  // "ScalableFontEngineAppModule"

    // The module with its initial state; null when the allocation fails.
    [[nodiscard]] static fw::FrameworkModule* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const fw::ModuleTypeRecord* GetClass() { return &kType; }

    explicit ScalableFontEngineAppModule(qel::fnd::IAllocator* allocator);
    ~ScalableFontEngineAppModule() override;

    // Takes the application object; Finalize lets it go.
    void Initialize(fw::Application* application) override;
    void Finalize(fw::Application* application) override;

    // The engine's allocations, serialised and forwarded to the inner allocator.
    [[nodiscard]] qel::fnd::IAllocator* GetAllocatorAdaptor() { return &adaptor_; }
    void SetInnerAllocator(qel::fnd::IAllocator* allocator) { innerAllocator_ = allocator; }
    [[nodiscard]] qel::fnd::IAllocator* GetInnerAllocator() const { return innerAllocator_; }
    [[nodiscard]] GlyphCachePool* GetGlyphCachePool() const { return glyphCachePool_; }
    [[nodiscard]] fw::Application* GetApplication() const { return application_; }
    [[nodiscard]] const qel::ut::Array<Font*>& GetFonts() const { return fonts_; }

private:
    class AllocatorAdaptor final : public qel::fnd::IAllocator {
    public:
        explicit AllocatorAdaptor(ScalableFontEngineAppModule& module) : module_(module) {}
        [[nodiscard]] void* Alloc(uint64_t size, int32_t alignment) override;
        void Free(void* block) override;

    private:
        ScalableFontEngineAppModule& module_;
    };

    AllocatorAdaptor adaptor_;
    qel::fnd::IAllocator* innerAllocator_ = nullptr;
    platform::os::CriticalSection adaptorLock_;
    fw::Application* application_ = nullptr;
    GlyphCachePool* glyphCachePool_ = nullptr;
    fnd::ReferencedObject* glyphCache_ = nullptr;
    fnd::ReferencedObject* glyphAtlas_ = nullptr;
    qel::ut::Array<Font*> fonts_;
};

}  // namespace rk::font
