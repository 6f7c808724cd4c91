#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

// The records of a bitmap font file: the first data block of a BINA container, loaded in
// place, so every reference is a 64-bit address.
struct BitmapFontHeader {
    uint32_t tag;
    uint32_t reserved4;
    uint8_t fontCount;
    uint8_t defaultFont;
    uint16_t headerWord;
    uint8_t headerByte;
    uint8_t reserved13[11];
    uint64_t fonts;  // fontCount addresses of BitmapFontRecord
};
static_assert(sizeof(BitmapFontHeader) == 32);
static_assert(offsetof(BitmapFontHeader, fontCount) == 8);
static_assert(offsetof(BitmapFontHeader, headerWord) == 10);
static_assert(offsetof(BitmapFontHeader, headerByte) == 12);
static_assert(offsetof(BitmapFontHeader, fonts) == 24);

struct BitmapFontRecord {
    float designSize;
    uint16_t pixelSize;
    uint16_t glyphCount;
    uint16_t kerningFirstCount;
    uint16_t textureCount;
    uint32_t reserved12;
    uint64_t codes;         // glyphCount u16 codes, ascending
    uint64_t textureNames;  // textureCount addresses of texts
    uint64_t textures;      // textureCount resolved texture resources (null until resolved)
    uint64_t glyphs;        // glyphCount BitmapGlyph, in the order of the codes
    uint64_t kerning;       // kerningFirstCount BitmapKerningFirst, ascending first code
};
static_assert(sizeof(BitmapFontRecord) == 56);
static_assert(offsetof(BitmapFontRecord, codes) == 16);
static_assert(offsetof(BitmapFontRecord, kerning) == 48);

struct BitmapGlyph {
    uint32_t field0;
    uint32_t metrics[6];
    uint8_t rest[16];
};
static_assert(sizeof(BitmapGlyph) == 44);
static_assert(offsetof(BitmapGlyph, metrics) == 4);

struct BitmapKerningFirst {
    uint16_t first;
    uint16_t pairCount;
    uint32_t reserved4;
    uint64_t pairs;  // pairCount BitmapKerningPair, ascending second code
};
static_assert(sizeof(BitmapKerningFirst) == 16);

struct BitmapKerningPair {
    uint16_t second;
    int16_t x;
    int16_t y;
    uint16_t reserved6;
};
static_assert(sizeof(BitmapKerningPair) == 8);

// A bitmap font file; the data is kept only when the file begins with the font tag. Every
// record a query follows is checked to lie inside the file's data first: a record that does
// not is treated as absent.
class ResBitmapFont : public ManagedResource {
public:
    // The bytes 54 4E 46 42 read as a little-endian word.
    static constexpr uint32_t kTag = 0x42464E54u;

    explicit ResBitmapFont(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}

    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;
    // Fills every unresolved texture slot whose name is set with the resolver's "ResTexture".
    void ResolveReferences(ResourceResolver* resolver) override;

    [[nodiscard]] void* GetFontData() const { return font_; }
    [[nodiscard]] const BitmapFontHeader* GetHeader() const;
    [[nodiscard]] uint32_t GetFontCount() const;

    // Index clamped below at 0; null at or beyond the font count.
    [[nodiscard]] const BitmapFontRecord* GetFont(int32_t index) const;
    [[nodiscard]] const BitmapGlyph* FindGlyph(const BitmapFontRecord* font, uint16_t code) const;
    [[nodiscard]] bool GetKerning(const BitmapFontRecord* font, uint16_t first, uint16_t second, float* x,
                                  float* y) const;
    // The i-th texture slot of a font (resolved texture or null), or null out of range.
    [[nodiscard]] ManagedResource* GetTexture(const BitmapFontRecord* font, uint32_t index) const;
    [[nodiscard]] const char* GetTextureName(const BitmapFontRecord* font, uint32_t index) const;

    // Whether `count` records of `size` bytes at `address`, aligned to `alignment`, lie
    // inside the data.
    [[nodiscard]] bool Holds(uint64_t address, uint64_t count, uint64_t size, uint64_t alignment = 1) const;

private:
    void ClearTextureSlots();

    void* font_ = nullptr;
};

}  // namespace rk::fnd
