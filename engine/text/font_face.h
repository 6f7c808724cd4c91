#pragma once
#include <cstdint>

#include "engine/core/memory/allocator.h"

namespace rk::font {

struct GlyphBitmap;

// The six metrics a face writes for a glyph: bitmap width and height, bearing x, top offset
// (from the line's top), advance x and y, in pixels.
struct GlyphMetrics {
    float bitmapWidth = 0.0f;
    float bitmapHeight = 0.0f;
    float bearingX = 0.0f;
    float topOffset = 0.0f;
    float advanceX = 0.0f;
    float advanceY = 0.0f;
};

// A font face turns character codes into glyph metrics and bitmaps.
class FontFace {
public:
    struct TypeRecord {
        const TypeRecord* parent;
    };
    static constexpr uint32_t kRenderBitmap = 1;

    virtual ~FontFace() = default;
    [[nodiscard]] virtual const TypeRecord* GetTypeRecord() const;
    // Opens the face from a font file image that must outlive the face; false when the
    // image is not a font the face can read.
    virtual bool Load(const void* image, uint64_t size) = 0;
    virtual void SetMonochrome(uint8_t mode) = 0;
    virtual void SetSizeScale(float scale) = 0;
    virtual bool LoadGlyph(uint16_t code, uint16_t pixelSize, GlyphMetrics* out, uint32_t flags) = 0;
    virtual bool GetBitmap(uint16_t code, uint16_t pixelSize, GlyphBitmap* out) = 0;
    [[nodiscard]] virtual bool HasGlyph(uint16_t code) const = 0;
    [[nodiscard]] virtual float GetUnitScale() const = 0;
    [[nodiscard]] virtual float GetAscenderRatio() const = 0;
    [[nodiscard]] virtual float GetDescenderRatio() const = 0;

    [[nodiscard]] static const TypeRecord* GetRootTypeRecord();
};

}  // namespace rk::font
