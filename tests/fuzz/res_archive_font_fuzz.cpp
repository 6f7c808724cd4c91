#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "src/msg/res_archive_font.h"
#include "src/system/file/narc_archive.h"

// A bitmap font archive as the text displays use it: the archive is opened from an exact-size
// copy, its fonts and sheets loaded, and every code asked for its width, metrics and glyph.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size == 0 ? 1 : size]);
    if (size != 0) std::memcpy(copy.get(), data, size);
    const int32_t archive = File::OpenArchiveFromMemory("fuzz_font.narc", copy.get(), static_cast<uint32_t>(size));
    if (archive == File::kNoArchive) return 0;
    {
        ResArchiveFont font(nullptr);
        (void)font.LoadFromArchive(archive);
        volatile uint32_t sink = font.GetFontHeight() + font.GetFontWidth();
        for (uint32_t code = 0; code <= 0xFFFF; code += (code < 0x100 ? 1 : 0x7F)) {
            const auto c = static_cast<uint16_t>(code);
            GlyphMetrics metrics{};
            font.GetGlyphInfo(&metrics, c);
            GlyphRecord record{};
            font.DrawGlyph(&record, c);
            sink = sink + font.GetCharWidth(c) + metrics.width + record.x + record.y;
        }
    }
    File::CloseMemoryArchive(archive);
    return 0;
}
