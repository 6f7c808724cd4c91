#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::font {

// The font interface of the text system, as far as the resource side's fonts fill it:
// header fields copied from a font file, the default font index and the glyph, texture and
// size queries that text drawing makes.
class Font : public fnd::ReferencedObject {
public:
    explicit Font(qel::fnd::IAllocator* allocator) : fnd::ReferencedObject(allocator) {}
    ~Font() override = default;

    // Copies the six glyph metrics of (font, code); false when there is no such glyph.
    virtual bool GetGlyphMetrics(int32_t fontIndex, uint16_t code, uint32_t* metrics) = 0;
    [[nodiscard]] virtual bool IsReady() const = 0;
    [[nodiscard]] virtual const char* GetName() const = 0;
    [[nodiscard]] virtual bool HasGlyph(uint16_t code) const = 0;
    [[nodiscard]] virtual const void* FindGlyph(int32_t fontIndex, uint16_t code) const = 0;
    virtual bool FindGlyph(int32_t fontIndex, uint16_t code, const void** glyph) const = 0;
    [[nodiscard]] virtual fnd::ReferencedObject* GetTexture(int32_t fontIndex, uint32_t index) const = 0;
    [[nodiscard]] virtual uint32_t GetPixelSize(int32_t fontIndex) const = 0;
    [[nodiscard]] virtual float Scale(uint32_t value) const = 0;
    [[nodiscard]] virtual float Offset(uint32_t value) const = 0;

    [[nodiscard]] uint16_t GetHeaderWord() const { return headerWord_; }
    [[nodiscard]] uint32_t GetFontCount() const { return fontCount_; }
    [[nodiscard]] int32_t GetDefaultFontIndex() const { return defaultFontIndex_; }
    [[nodiscard]] uint8_t GetHeaderByte() const { return headerByte_; }

protected:
    void SetHeader(uint16_t word, uint32_t fontCount, int32_t defaultFont, uint8_t byte) {
        headerWord_ = word;
        fontCount_ = fontCount;
        defaultFontIndex_ = defaultFont;
        headerByte_ = byte;
    }

private:
    uint16_t headerWord_ = 0;
    uint32_t fontCount_ = 0;
    int32_t defaultFontIndex_ = -1;
    uint8_t headerByte_ = 0;
};

}  // namespace rk::font
