#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/framework/font/font.h"

namespace rk::fnd {
class ManagedResource;
class ResBitmapFont;
struct BitmapFontRecord;
}  // namespace rk::fnd

namespace rk::font {

// A bitmap font resource as a font of the text system: the fonts' sizes and their resolved
// textures, held while the object uses them.
class BitmapFont final : public Font {
public:
    explicit BitmapFont(qel::fnd::IAllocator* allocator);
    ~BitmapFont() override;

    // Takes the resource's fonts; false (the object cleared) for null or when a texture is
    // not resolved yet.
    bool SetResource(fnd::ResBitmapFont* resource);

    [[nodiscard]] static const FontClassInfo* GetStaticClassInfo();
    [[nodiscard]] const FontClassInfo* GetClassInfo() const override { return GetStaticClassInfo(); }

    // A font index below 0 picks the resource's default font.
    bool GetGlyphMetrics(int32_t fontIndex, uint16_t code, float* metrics) override;
    [[nodiscard]] bool IsReady() const override { return resource_ != nullptr; }
    [[nodiscard]] const char* GetName() const override;
    [[nodiscard]] bool HasGlyph(uint16_t code) const override;
    [[nodiscard]] bool HasGlyphInSize(int32_t fontIndex, uint16_t code) const override {
        return GetGlyphRecord(fontIndex, code, nullptr);
    }
    bool GetGlyphRecord(int32_t fontIndex, uint16_t code, const void** glyph) const override;
    [[nodiscard]] fnd::ReferencedObject* GetTexture(int32_t fontIndex, uint32_t index) const override;
    [[nodiscard]] int32_t GetPixelSize(int32_t fontIndex) const override;
    // A bitmap font's glyphs sit on the line's top: the ascent is the whole pixel size.
    [[nodiscard]] float GetAscent(int32_t pixelSize) const override { return static_cast<float>(pixelSize); }
    [[nodiscard]] float GetLineAscent(int32_t pixelSize) const override { return GetAscent(pixelSize); }
    [[nodiscard]] float GetDescent(int32_t pixelSize) const override { (void)pixelSize; return 0.0f; }

    [[nodiscard]] const void* FindGlyphRecord(int32_t fontIndex, uint16_t code) const {
        const void* glyph = nullptr;
        return GetGlyphRecord(fontIndex, code, &glyph) ? glyph : nullptr;
    }
    [[nodiscard]] float Scale(uint32_t value) const { return static_cast<float>(value) * scale_; }
    [[nodiscard]] float Offset(uint32_t value) const { return static_cast<float>(value) - Scale(value); }
    [[nodiscard]] uint16_t GetHeaderWord() const { return headerWord_; }
    [[nodiscard]] uint32_t GetFontCount() const { return fontCount_; }
    [[nodiscard]] int32_t GetDefaultFontIndex() const { return defaultFontIndex_; }
    [[nodiscard]] uint8_t GetHeaderByte() const { return headerByte_; }

    [[nodiscard]] float GetScale() const { return scale_; }
    [[nodiscard]] fnd::ResBitmapFont* GetResource() const { return resource_; }

private:
    using TextureList = qel::ut::Array<fnd::ManagedResource*>;

    void Clear();
    [[nodiscard]] const fnd::BitmapFontRecord* PickFont(int32_t fontIndex) const;

    qel::fnd::IAllocator* allocator_;
    fnd::ResBitmapFont* resource_ = nullptr;
    qel::ut::Array<uint32_t> designSizes_;
    qel::ut::Array<uint32_t> pixelSizes_;
    qel::ut::Array<TextureList> textures_;
    float scale_ = 1.0f;
    uint16_t headerWord_ = 0;
    uint32_t fontCount_ = 0;
    int32_t defaultFontIndex_ = -1;
    uint8_t headerByte_ = 0;
};

}  // namespace rk::font
