#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/resource/resource/resource_manager.h"
#include "engine/text/glyph_texture_device.h"

namespace rk::fnd {
class ResScalableFontSet;
}

namespace rk::font {
class FontManager;
class ScalableFont;
class ScalableFontEngine;
}  // namespace rk::font

namespace rk::ui {

// Makes a scalable font for every font set the resource manager holds, registers it under the
// set's name in a font registry the text database finds its fonts in, and lets it go when the
// set is unloaded. The fonts share one glyph cache and atlas whose pages are textures of the
// given device. Their glyph requests are applied once a frame by `Update`, waiting for the
// ones still being rasterised, so that a text shows on the same frame in every run.
class ScalableFontLoader final : public fnd::ResourceManager::ResourceListener {
public:
    // Sizes a font keeps room for at first; it grows past them when asked.
    static constexpr uint64_t kSizeCount = 32;

    // `device` makes the atlas pages' textures (null: the pages are never drawn). Without an
    // allocator the fonts take their memory where the program's operator new does.
    ScalableFontLoader(qel::fnd::IAllocator* allocator, platform::gpu::Device* device);
    ~ScalableFontLoader() override;
    ScalableFontLoader(const ScalableFontLoader&) = delete;
    ScalableFontLoader& operator=(const ScalableFontLoader&) = delete;

    // Takes the font sets already loaded and hears of later loads and unloads until Stop.
    void Start(fnd::ResourceManager& manager);
    void Stop();
    // Once a frame, before the texts step: finished glyph requests reach the atlas.
    void Update();

    [[nodiscard]] font::FontManager* GetRegistry() const { return registry_; }
    [[nodiscard]] size_t GetFontCount() const { return fonts_.size(); }

    void OnResourceAdded(fnd::ManagedResource* resource) override;
    void OnResourceRemoved(fnd::ManagedResource* resource) override;

private:
    struct Loaded {
        fnd::ResScalableFontSet* set;
        font::ScalableFont* font;
    };

    void Add(fnd::ResScalableFontSet* set);
    void Remove(const fnd::ResScalableFontSet* set);

    class NewBlockAllocator final : public qel::fnd::IAllocator {
    public:
        [[nodiscard]] void* Alloc(uint64_t size, int32_t alignment) override;
        void Free(void* block) override;
    };

    NewBlockAllocator newBlocks_;
    qel::fnd::IAllocator* allocator_;
    std::unique_ptr<font::GlyphTextureDevice> glyphDevice_;
    std::unique_ptr<font::ScalableFontEngine> engine_;
    font::FontManager* registry_ = nullptr;
    std::vector<Loaded> fonts_;
    fnd::ResourceManager* manager_ = nullptr;
};

}  // namespace rk::ui
