#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::font {

// The class record a font answers; `parent` leads to the base class's record (null at the
// root), so that callers can tell a scalable font from a bitmap one.
struct FontClassInfo {
    const FontClassInfo* parent;
    const char* name;
};

// What the glyph lookups hand out: a glyph record (i32 page index, then bitmap width and
// height, bearing x, top offset, advance x and y as f32) and the texture of its page.
struct GlyphReference {
    const void* record = nullptr;
    fnd::ReferencedObject* texture = nullptr;
};

struct KerningRecord {
    uint16_t first = 0;
    uint16_t second = 0;
    float x = 0.0f;
    float y = 0.0f;
};

struct FloatChange {
    float oldValue;
    float newValue;
};

inline constexpr int32_t kGlyphMetricCount = 6;
// Flag of FindGlyph and its relatives: try the other sizes when the asked one lacks the glyph.
inline constexpr uint32_t kFindInOtherSizes = 1;

// The font interface of the text system. The bitmap font of the resource layer and the
// scalable font of the text system implement it; text layout, the writer and glyph placement
// see fonts only through it.
class Font : public fnd::ReferencedObject {
public:
    explicit Font(qel::fnd::IAllocator* allocator) : fnd::ReferencedObject(allocator) {}
    ~Font() override = default;

    [[nodiscard]] static const FontClassInfo* GetStaticClassInfo();
    [[nodiscard]] virtual const FontClassInfo* GetClassInfo() const { return GetStaticClassInfo(); }
    // True when this font's class is `info` or derives from it.
    [[nodiscard]] bool IsKindOf(const FontClassInfo* info) const;

    virtual bool GetGlyphMetrics(int32_t sizeIndex, uint16_t code, float* metrics) = 0;
    virtual void OnSizeScaleChanged(FloatChange change) { (void)change; }
    virtual void OnFirstOffsetFactorChanged(FloatChange change) { (void)change; }
    virtual void OnSecondOffsetFactorChanged(FloatChange change) { (void)change; }
    [[nodiscard]] virtual bool IsReady() const = 0;
    [[nodiscard]] virtual const char* GetName() const = 0;
    [[nodiscard]] virtual bool HasGlyph(uint16_t code) const = 0;
    [[nodiscard]] virtual bool HasGlyphInSize(int32_t sizeIndex, uint16_t code) const = 0;
    virtual bool GetGlyphRecord(int32_t sizeIndex, uint16_t code, const void** record) const = 0;
    [[nodiscard]] virtual fnd::ReferencedObject* GetTexture(int32_t sizeIndex, uint32_t page) const = 0;
    [[nodiscard]] virtual int32_t GetPixelSize(int32_t sizeIndex) const = 0;
    [[nodiscard]] virtual float GetAscent(int32_t pixelSize) const = 0;
    [[nodiscard]] virtual float GetLineAscent(int32_t pixelSize) const = 0;
    [[nodiscard]] virtual float GetDescent(int32_t pixelSize) const = 0;
    virtual bool GetPairKerning(int32_t sizeIndex, uint16_t first, uint16_t second, uint32_t flags,
                                KerningRecord* out) {
        (void)sizeIndex, (void)first, (void)second, (void)flags, (void)out;
        return false;
    }
    virtual bool GetOpticalPairKerning(int32_t sizeIndex, uint16_t first, uint16_t second,
                                       uint32_t flags, KerningRecord* out) {
        (void)sizeIndex, (void)first, (void)second, (void)flags, (void)out;
        return false;
    }
    virtual bool MakeSizeReady(int32_t sizeIndex) {
        (void)sizeIndex;
        return false;
    }
    virtual void Update() {}

    // U+00A0 is drawn as a space and U+2011 as a hyphen.
    [[nodiscard]] static uint16_t MapFontCharacter(uint16_t code);
    [[nodiscard]] int32_t ScaleSize(int32_t pixelSize) const;
    // -1 with fewer than two sizes (the caller keeps the current size).
    [[nodiscard]] int32_t SelectSizeIndex(float requested) const;
    [[nodiscard]] bool HasMappedGlyph(uint16_t code) const { return HasGlyph(MapFontCharacter(code)); }
    bool GetDefaultGlyph(int32_t sizeIndex, GlyphReference* out) const;
    bool FindGlyph(int32_t sizeIndex, uint16_t code, uint32_t flags, GlyphReference* out,
                   int32_t* usedSize) const;
    bool GetGlyph(int32_t sizeIndex, uint16_t code, uint32_t flags, GlyphReference* out, int32_t* usedSize);
    bool FindGlyphMetrics(int32_t sizeIndex, uint16_t code, uint32_t flags, float* metrics, int32_t* usedSize);
    bool GetGlyphMetricsOrDefault(int32_t sizeIndex, uint16_t code, uint32_t flags, float* metrics,
                                  int32_t* usedSize);
    bool GetKerning(int32_t sizeIndex, uint16_t first, uint16_t second, KerningRecord* out);
    bool GetOpticalKerning(int32_t sizeIndex, uint16_t first, uint16_t second, KerningRecord* out);
    void SetSizeScale(float value);
    void SetFirstOffsetFactor(float value);
    void SetSecondOffsetFactor(float value);

    [[nodiscard]] uint16_t GetDefaultCharacter() const { return defaultCharacter_; }
    void SetDefaultCharacter(uint16_t code) { defaultCharacter_ = code; }
    [[nodiscard]] int32_t GetSizeCount() const { return sizeCount_; }
    [[nodiscard]] int32_t GetCurrentSizeIndex() const { return currentSizeIndex_; }
    void SetCurrentSizeIndex(int32_t index) { currentSizeIndex_ = index; }
    [[nodiscard]] float GetSizeScale() const { return sizeScale_; }
    [[nodiscard]] float GetFirstOffsetFactor() const { return firstOffsetFactor_; }
    [[nodiscard]] float GetSecondOffsetFactor() const { return secondOffsetFactor_; }

protected:
    void SetSizeCount(int32_t count) { sizeCount_ = count; }
    void SetReservedWord(int32_t value) { reservedWord_ = value; }

private:
    bool FindGlyphIn(int32_t sizeIndex, uint16_t code, GlyphReference* out) const;
    bool MetricsOfRecord(int32_t sizeIndex, uint16_t code, float* metrics) const;

    uint16_t defaultCharacter_ = 0x0020;
    int32_t sizeCount_ = 1;
    int32_t currentSizeIndex_ = 0;
    int32_t reservedWord_ = -1;
    float sizeScale_ = 1.0f;
    float firstOffsetFactor_ = 0.0f;
    float secondOffsetFactor_ = 0.0f;
    uint64_t reserved_ = 0;
};

}  // namespace rk::font
