#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/text/font.h"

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

    bool GetGlyphMetrics(int32_t fontIndex, uint16_t code, uint32_t* metrics) override;
    [[nodiscard]] bool IsReady() const override { return resource_ != nullptr; }
    [[nodiscard]] const char* GetName() const override;
    [[nodiscard]] bool HasGlyph(uint16_t code) const override;
    [[nodiscard]] const void* FindGlyph(int32_t fontIndex, uint16_t code) const override;
    bool FindGlyph(int32_t fontIndex, uint16_t code, const void** glyph) const override;
    [[nodiscard]] fnd::ReferencedObject* GetTexture(int32_t fontIndex, uint32_t index) const override;
    [[nodiscard]] uint32_t GetPixelSize(int32_t fontIndex) const override;
    [[nodiscard]] float Scale(uint32_t value) const override { return static_cast<float>(value) * scale_; }
    [[nodiscard]] float Offset(uint32_t value) const override { return static_cast<float>(value) - Scale(value); }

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
};

}  // namespace rk::font
