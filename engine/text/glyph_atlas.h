#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/object/referenced_object.h"
#include "engine/framework/font/atlas_rect.h"
#include "engine/text/glyph_texture_device.h"

namespace rk::font {

// A rasterised glyph as the face hands it over.
struct GlyphBitmap {
    static constexpr uint16_t kModeGray = 0;
    static constexpr uint16_t kModeMono = 1;
    static constexpr uint16_t kModeOther = 2;

    uint16_t width = 0;
    uint16_t rows = 0;
    uint16_t pitch = 0;
    uint16_t mode = kModeOther;
    const uint8_t* buffer = nullptr;
};

// What drawing code receives for a page: the texture the page shows at the moment. The
// texture changes only when the page swaps in its last upload.
class GlyphTextureRef final : public fnd::ReferencedObject {
public:
    [[nodiscard]] const std::shared_ptr<GlyphTexture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<GlyphTexture> texture) { texture_ = std::move(texture); }

private:
    std::shared_ptr<GlyphTexture> texture_;
};

// One page's pixels (8-bit coverage, rows of `width` bytes) with the texture made from them.
// Pixels change on the CPU copy; Upload makes a new texture of the whole page and
// SwapTexture makes it the one drawing sees.
class GlyphAtlas {
public:
    GlyphAtlas(uint16_t width, uint16_t height);

    void ClearRect(const AtlasRect& rect);
    void ClearFrame(const AtlasRect& rect, int32_t border);
    // Copies the bitmap with its top-left pixel at (x, y); pixels outside the page are cut.
    void Blit(const GlyphBitmap& bitmap, int32_t x, int32_t y);
    void Upload(GlyphTextureDevice* device);
    void SwapTexture();

    [[nodiscard]] bool IsDirty();
    [[nodiscard]] uint16_t GetWidth() const { return width_; }
    [[nodiscard]] uint16_t GetHeight() const { return height_; }
    [[nodiscard]] const std::vector<uint8_t>& GetPixels() const { return pixels_; }
    [[nodiscard]] GlyphTextureRef* GetTextureRef() { return &textureRef_; }
    [[nodiscard]] bool HasPendingTexture();

private:
    void MarkDirty();
    void SetPixel(int32_t x, int32_t y, uint8_t value);

    GlyphTextureRef textureRef_;
    bool dirty_ = true;
    uint16_t width_;
    uint16_t height_;
    std::vector<uint8_t> pixels_;
    std::shared_ptr<GlyphTexture> pending_;
    std::recursive_mutex lock_;
};

}  // namespace rk::font
