#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/framework/font/font.h"
#include "engine/text/glyph_set.h"

namespace rk::fnd {
class ResScalableFontSet;
}

namespace rk::font {

class GlyphRequestQueue;
class ScalableFontEngine;
class ScalableFontFace;
class SizedFont;

// What the scalable font reads of its font set: the font file image and the kerning pairs.
// (The set's 40-byte header: tag, u16 pair-record count, then pointers to the name, the
// image, the u64 image size and the pair records.)
struct FontSetHeader {
    uint32_t tag;
    uint16_t kerningCount;
    uint16_t pad;
    uint64_t name;
    uint64_t image;
    uint64_t imageSize;
    uint64_t kerning;
};
static_assert(sizeof(FontSetHeader) == 40);

struct ScalableFontSetupInfo {
    fnd::ResScalableFontSet* resource = nullptr;
    uint64_t sizeCount = 32;
};

// Follows a scalable font's sizes and glyphs.
class FontListener {
public:
    virtual ~FontListener() = default;
    virtual void OnFontDestroyed(Font* font) { (void)font; }
    virtual void OnSizeAdded(Font* font, SizedFont* size) { (void)font, (void)size; }
    virtual void OnSizeRemoved(Font* font, SizedFont* size) { (void)font, (void)size; }
    virtual void OnSizeChanged(Font* font, SizedFont* size) { (void)font, (void)size; }
    virtual void OnGlyphsReady(Font* font) { (void)font; }
};

// A font of a font-set resource, rendered through a FreeType face into the shared glyph
// cache and atlas pages.
class ScalableFont final : public Font {
public:
    ScalableFont(qel::fnd::IAllocator* allocator, ScalableFontEngine& engine);
    ~ScalableFont() override;

    [[nodiscard]] static const FontClassInfo* GetStaticClassInfo();
    [[nodiscard]] const FontClassInfo* GetClassInfo() const override { return GetStaticClassInfo(); }

    void Setup(const ScalableFontSetupInfo& info);
    // The face's load result: false for a set whose font image does not open.
    bool AttachResource(fnd::ResScalableFontSet* resource);
    SizedFont* GetOrAddSize(uint16_t pixelSize);
    void AddGlyph(uint16_t pixelSize, uint16_t code);
    void ReleaseGlyph(uint16_t pixelSize, uint16_t code);
    void BuildGlyphs(const GlyphSet& set);
    uint32_t RequestGlyphs(const GlyphSet& set);
    [[nodiscard]] bool IsRequestDone(uint32_t id);
    [[nodiscard]] GlyphSet CreateGlyphSet() { return GlyphSet(this); }
    void AddListener(FontListener* listener) { listeners_.push_back(listener); }
    void NotifyGlyphsReady();

    [[nodiscard]] uint16_t GetFontId() const { return fontId_; }
    [[nodiscard]] ScalableFontEngine& GetEngine() { return engine_; }
    [[nodiscard]] ScalableFontFace* GetFace() { return face_.get(); }
    // The rasteriser's one-byte setting (the face's hinting target); false without a face.
    bool SetRasterizerSetting(uint8_t setting);
    [[nodiscard]] const std::vector<SizedFont*>& GetSizes() const { return sizes_; }

    bool GetGlyphMetrics(int32_t sizeIndex, uint16_t code, float* metrics) override;
    void OnSizeScaleChanged(FloatChange change) override;
    void OnFirstOffsetFactorChanged(FloatChange change) override;
    void OnSecondOffsetFactorChanged(FloatChange change) override;
    [[nodiscard]] bool IsReady() const override { return resource_ != nullptr; }
    [[nodiscard]] const char* GetName() const override;
    [[nodiscard]] bool HasGlyph(uint16_t code) const override;
    [[nodiscard]] bool HasGlyphInSize(int32_t sizeIndex, uint16_t code) const override;
    bool GetGlyphRecord(int32_t sizeIndex, uint16_t code, const void** record) const override;
    [[nodiscard]] fnd::ReferencedObject* GetTexture(int32_t sizeIndex, uint32_t page) const override;
    [[nodiscard]] int32_t GetPixelSize(int32_t sizeIndex) const override;
    [[nodiscard]] float GetAscent(int32_t pixelSize) const override;
    [[nodiscard]] float GetLineAscent(int32_t pixelSize) const override { return GetAscent(pixelSize); }
    [[nodiscard]] float GetDescent(int32_t pixelSize) const override;
    bool GetPairKerning(int32_t sizeIndex, uint16_t first, uint16_t second, uint32_t flags, KerningRecord* out) override;
    bool MakeSizeReady(int32_t sizeIndex) override;
    void Update() override;

private:
    void Clear();
    void UpdateOffsets(float oldFactor, float newFactor, bool first);
    [[nodiscard]] const FontSetHeader* Header() const;

    ScalableFontEngine& engine_;
    fnd::ResScalableFontSet* resource_ = nullptr;
    uint16_t fontId_;
    std::unique_ptr<ScalableFontFace> face_;
    std::unique_ptr<GlyphRequestQueue> queue_;
    std::vector<SizedFont*> sizes_;
    std::vector<std::unique_ptr<SizedFont>> sizeStore_;
    std::vector<FontListener*> listeners_;
};

}  // namespace rk::font
