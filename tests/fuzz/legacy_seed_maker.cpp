// Writes the seeds of the legacy 2D layer's readers: hit masks, bitmap font descriptions
// and message tables, made by our own writer.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/legacy_data_writer/legacy_data_writer.h"

namespace {

namespace fs = std::filesystem;
using legacy_data_writer::Bytes;

void Write(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

legacy_data_writer::MaskImage Mask(int32_t width, int32_t height, uint16_t bits) {
    legacy_data_writer::MaskImage image{width, height, bits, {}};
    for (int32_t i = 0; i < width * height; ++i) image.indices.push_back(static_cast<uint8_t>(i * 7));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    const fs::path root = argv[1];
    Write(root / "bmp_hit_mask" / "one_bit.bmp", legacy_data_writer::WriteBmpMask(Mask(40, 6, 1)));
    Write(root / "bmp_hit_mask" / "four_bit_top_down.bmp", legacy_data_writer::WriteBmpMask(Mask(9, 5, 4), true));
    Write(root / "bmp_hit_mask" / "eight_bit_core.bmp", legacy_data_writer::WriteBmpMask(Mask(7, 3, 8), false, true));

    legacy_data_writer::FontDescription font;
    font.cellsPerRow = 4;
    font.rowsPerSheet = 2;
    for (uint16_t i = 0; i < 10; ++i) {
        font.glyphs.push_back({static_cast<int8_t>(i % 3 - 1), static_cast<uint8_t>(4 + i), 1,
                               static_cast<uint16_t>(0x41 + 0x100 * (i % 3)), i});
    }
    Write(root / "fontdatf" / "small.fnt", legacy_data_writer::WriteFontDatf(font));
    font.glyphs.resize(1);
    Write(root / "fontdatf" / "one.fnt", legacy_data_writer::WriteFontDatf(font));

    Write(root / "message_table" / "three_groups.mtx",
          legacy_data_writer::WriteMessageTable({{u"Yes", u"No"}, {u"Connecting"}, {u"A", u"", u"the last"}}, 7));
    Write(root / "message_table" / "one.mtx", legacy_data_writer::WriteMessageTable({{u"only"}}));
    return 0;
}
