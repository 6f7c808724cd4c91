#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "src/graphic/res_tex.h"
#include "src/msg/fif_parser.h"

class ResFontBase : public ResDraw {
public:
    using ResDraw::ResDraw;
};

struct GlyphMetrics {
    int8_t leftBearing;
    uint8_t width;
    uint8_t advance;
};

// Where a glyph sits on its sheet and how to place it, as the text displays read it.
struct GlyphRecord {
    void* pixels;  // the sheet's texture, null when the glyph is missing
    int8_t leftBearing;
    uint8_t width;
    uint8_t advance;
    uint8_t heightByte;
    uint16_t valueA;
    uint16_t valueB;
    uint16_t x;
    uint16_t y;
    uint8_t reserved;
    uint32_t format;
    uint64_t reservedWord;
    uint16_t sheet;
    int8_t centringX;
    int8_t centringY;
    uint16_t font;
    ResTex* sheetTexture;
};

// A NARC archive of bitmap fonts: each font's FONTDATF description followed by its glyph
// sheets. Glyphs are found by character code, in the first font that has them.
class ResArchiveFont : public ResFontBase {
public:
    static constexpr uint32_t kPathBufferSize = 512;
    static constexpr uint16_t kNoIndex = 0xFFFF;

    explicit ResArchiveFont(TaskBase* owner) : ResFontBase(owner) {}
    ~ResArchiveFont() override;

    // Replaces the fonts with those of the archive at the localised path; false (and no
    // fonts) for a missing archive, a loose ".fnt" file or a path without extension.
    bool Load(const char* path, uint32_t pathMode);
    // The same from an archive already open.
    bool LoadFromArchive(int32_t archive);
    [[nodiscard]] uint16_t GetFontHeight() const;
    [[nodiscard]] uint16_t GetFontWidth() const;
    [[nodiscard]] uint8_t GetCharWidth(uint16_t code) const;
    void DrawGlyph(GlyphRecord* record, uint16_t code) const;
    void GetGlyphInfo(GlyphMetrics* metrics, uint16_t code) const;
    [[nodiscard]] ResTex* GetGlyphSheet(const GlyphRecord* record) const;
    void Unload();
    [[nodiscard]] ResTex* GetFontSheet(uint16_t font, uint16_t sheet) const;
    [[nodiscard]] bool IsReady() const { return true; }
    [[nodiscard]] uint16_t GetFontCount() const { return static_cast<uint16_t>(fonts_.size()); }

private:
    struct FifFont {
        std::unique_ptr<uint8_t[]> data;
        uint32_t size = 0;
        FifParser parser;
        std::vector<std::unique_ptr<ResTex>> sheets;
    };

    // The first font that has the code, with its entry; null entry when none does.
    const FifGlyphEntry* FindEntry(uint16_t code, uint16_t* font) const;

    std::vector<std::unique_ptr<FifFont>> fonts_;
};

// The process-wide shared font, made on first use without fonts.
class ResSharedFont final : public ResArchiveFont {
public:
    ResSharedFont() : ResArchiveFont(nullptr) {}
    [[nodiscard]] static ResSharedFont* GetInstance();
    static void DestroyInstance();
};
