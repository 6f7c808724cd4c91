#include "src/msg/res_archive_font.h"

#include <cstring>

#include "src/system/file/file_language.h"
#include "src/system/file/narc_archive.h"

namespace {

constexpr uint16_t kFallbackHeight = 24;
constexpr uint16_t kFallbackWidth = 12;
constexpr GlyphMetrics kFallbackMetrics{0, 12, 12};
constexpr GlyphRecord kFallbackRecord{nullptr, 0, 0, 0, 10, 256, 256, 16, 16, 0, 0, 0, 0xFFFF, 0, 0, 0xFFFF, nullptr};

ResSharedFont* sharedFont = nullptr;

bool HasExtension(const char* path, const char* extension) {
    const char* dot = std::strrchr(path, '.');
    return dot != nullptr && std::strcmp(dot, extension) == 0;
}

bool HasAnyExtension(const char* path) {
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    return dot != nullptr && (slash == nullptr || dot > slash);
}

}  // namespace

ResArchiveFont::~ResArchiveFont() = default;

void ResArchiveFont::Unload() { fonts_.clear(); }

bool ResArchiveFont::Load(const char* path, uint32_t pathMode) {
    if (path == nullptr) return false;
    char buffer[kPathBufferSize];
    const char* localised = File::LocalizeLanguageName(path, buffer, sizeof(buffer), pathMode);
    if (localised == nullptr || !HasAnyExtension(localised)) return false;
    fonts_.clear();
    if (HasExtension(localised, ".fnt")) return false;
    const int32_t archive = File::OpenArchive(path, pathMode, true);
    if (archive == File::kNoArchive) return false;
    const bool loaded = LoadFromArchive(archive);
    File::CloseArchive(archive);
    return loaded;
}

bool ResArchiveFont::LoadFromArchive(int32_t archive) {
    fonts_.clear();
    const uint32_t members = File::GetMemberCount(archive);
    const uint32_t fontCount = members / 2;
    fonts_.reserve(fontCount);
    uint32_t m = 0;
    for (uint32_t f = 0; f < fontCount && m < members; ++f) {
        auto font = std::make_unique<FifFont>();
        File::MemberData member = File::ReadMember(archive, m++);
        font->data = std::move(member.bytes);
        font->size = member.size;
        if (font->parser.Parse(font->data.get(), font->size)) {
            const uint16_t sheets = font->parser.GetHeader()->sheetCount;
            for (uint16_t s = 0; s < sheets && m < members; ++s) {
                font->sheets.push_back(std::make_unique<ResTex>(nullptr, archive, static_cast<int32_t>(m++),
                                                                ResTex::kUnownedOptions));
            }
        }
        fonts_.push_back(std::move(font));
    }
    return true;
}

uint16_t ResArchiveFont::GetFontHeight() const {
    const FifHeader* header = fonts_.empty() ? nullptr : fonts_[0]->parser.GetHeader();
    return header != nullptr ? header->glyphHeight : kFallbackHeight;
}

uint16_t ResArchiveFont::GetFontWidth() const {
    const FifHeader* header = fonts_.empty() ? nullptr : fonts_[0]->parser.GetHeader();
    return header != nullptr ? header->glyphWidth : kFallbackWidth;
}

uint8_t ResArchiveFont::GetCharWidth(uint16_t code) const {
    GlyphMetrics metrics{};
    GetGlyphInfo(&metrics, code);
    return metrics.advance;
}

const FifGlyphEntry* ResArchiveFont::FindEntry(uint16_t code, uint16_t* font) const {
    for (size_t f = 0; f < fonts_.size(); ++f) {
        if (const FifGlyphEntry* entry = fonts_[f]->parser.FindGlyph(code)) {
            *font = static_cast<uint16_t>(f);
            return entry;
        }
    }
    return nullptr;
}

void ResArchiveFont::GetGlyphInfo(GlyphMetrics* metrics, uint16_t code) const {
    uint16_t font = 0;
    const FifGlyphEntry* entry = FindEntry(code, &font);
    if (entry == nullptr) {
        *metrics = kFallbackMetrics;
        return;
    }
    metrics->leftBearing = entry->leftBearing;
    metrics->width = entry->inkWidth;
    metrics->advance = static_cast<uint8_t>(entry->leftBearing + entry->inkWidth + entry->rightBearing);
}

void ResArchiveFont::DrawGlyph(GlyphRecord* record, uint16_t code) const {
    GlyphMetrics metrics{};
    GetGlyphInfo(&metrics, code);
    uint16_t font = 0;
    const FifGlyphEntry* entry = FindEntry(code, &font);
    uint16_t sheet = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    ResTex* texture = nullptr;
    if (entry != nullptr && fonts_[font]->parser.GetCellPosition(entry, &sheet, &x, &y)) {
        texture = GetFontSheet(font, sheet);
    }
    if (texture == nullptr || texture->GetNativeTexture() == nullptr) {
        *record = kFallbackRecord;
        record->leftBearing = metrics.leftBearing;
        record->width = metrics.width;
        record->advance = metrics.advance;
        return;
    }
    const FifHeader* header = fonts_[font]->parser.GetHeader();
    record->pixels = texture->GetNativeTexture();
    record->leftBearing = metrics.leftBearing;
    record->width = metrics.width;
    record->advance = metrics.advance;
    record->heightByte = static_cast<uint8_t>(header->glyphHeight & 0xFF);
    record->valueA = header->valueA;
    record->valueB = header->valueB;
    const int32_t glyphX = static_cast<int32_t>(x) + metrics.leftBearing;
    record->x = static_cast<uint16_t>(glyphX < 0 ? 0 : glyphX);
    record->y = y;
    record->reserved = 0;
    record->format = texture->GetFormat();
    record->reservedWord = 0;
    record->sheet = sheet;
    record->centringX = static_cast<int8_t>((header->cellWidth - header->glyphWidth) / 2);
    record->centringY = static_cast<int8_t>((header->cellHeight - header->glyphHeight) / 2);
    record->font = font;
    record->sheetTexture = texture;
    texture->SetFilter(IsReady() ? 1 : 0);
}

ResTex* ResArchiveFont::GetGlyphSheet(const GlyphRecord* record) const {
    return record != nullptr ? GetFontSheet(record->font, record->sheet) : nullptr;
}

ResTex* ResArchiveFont::GetFontSheet(uint16_t font, uint16_t sheet) const {
    if (font >= fonts_.size() || sheet >= fonts_[font]->sheets.size()) return nullptr;
    return fonts_[font]->sheets[sheet].get();
}

ResSharedFont* ResSharedFont::GetInstance() {
    if (sharedFont == nullptr) sharedFont = new ResSharedFont();
    return sharedFont;
}

void ResSharedFont::DestroyInstance() {
    delete sharedFont;
    sharedFont = nullptr;
}
