#pragma once
#include <cstdint>
#include <memory>

#include "engine/text/font_face.h"

// FreeType's handles, kept out of the header.
struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_MemoryRec_;

namespace rk::font {

// A scalable (outline) face over FreeType. Each face owns its own FreeType library, which
// allocates through the face's allocator. Used only under the glyph work lock.
class ScalableFontFace final : public FontFace {
public:
    static constexpr uint8_t kHintLight = 1;
    static constexpr uint8_t kHintMono = 2;
    static constexpr uint8_t kHintLcd = 3;
    static constexpr uint8_t kHintLcdVertical = 4;

    explicit ScalableFontFace(qel::fnd::IAllocator* allocator);
    ~ScalableFontFace() override;
    ScalableFontFace(const ScalableFontFace&) = delete;
    ScalableFontFace& operator=(const ScalableFontFace&) = delete;

    [[nodiscard]] static const TypeRecord* GetStaticTypeRecord();
    [[nodiscard]] const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    bool Load(const void* image, uint64_t size) override;
    void SetMonochrome(uint8_t mode) override { monochrome_ = mode; }
    void SetSizeScale(float scale) override { sizeScale_ = scale; }
    void SetHintingTarget(uint8_t target) { hinting_ = target; }
    [[nodiscard]] uint8_t GetHintingTarget() const { return hinting_; }
    bool LoadGlyph(uint16_t code, uint16_t pixelSize, GlyphMetrics* out, uint32_t flags) override;
    bool GetBitmap(uint16_t code, uint16_t pixelSize, GlyphBitmap* out) override;
    [[nodiscard]] bool HasGlyph(uint16_t code) const override;
    [[nodiscard]] float GetUnitScale() const override { return unitScale_; }
    [[nodiscard]] float GetAscenderRatio() const override { return ascenderRatio_; }
    [[nodiscard]] float GetDescenderRatio() const override { return descenderRatio_; }

    [[nodiscard]] bool IsOpen() const { return face_ != nullptr; }
    // The size FreeType is set to for a requested size: scaled and raised to a whole number.
    [[nodiscard]] uint32_t ScaledPixelSize(uint16_t pixelSize) const;
    [[nodiscard]] uint32_t GetLoadCount() const { return loadCount_; }

private:
    void ForgetLastLoad();

    qel::fnd::IAllocator* allocator_;
    FT_LibraryRec_* library_ = nullptr;
    std::unique_ptr<FT_MemoryRec_> memory_;
    FT_FaceRec_* face_ = nullptr;
    uint8_t hinting_ = kHintLight;
    uint16_t lastCode_ = 0;
    uint16_t lastSize_ = 0;
    uint8_t lastRendered_ = 0;
    uint8_t monochrome_ = 0;
    float unitScale_ = 1.0f;
    float ascenderRatio_ = 0.0f;
    float descenderRatio_ = 0.0f;
    float sizeScale_ = 1.0f;
    uint32_t loadCount_ = 0;
};

// A face made with (and allocating through) the allocator; null without memory.
std::unique_ptr<ScalableFontFace> CreateScalableFontFace(qel::fnd::IAllocator* allocator);

}  // namespace rk::font
