// Writes the seeds of the font target (into <root>/font): scalable font sets made by the font-set writer (one
// around the DejaVu face the text tests use, one holding only kerning), and a kerning table
// and a bitmap font written as BINA files by the pack tool's writer.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/resource/resource/res_bitmap_font.h"
#include "tools/pactool/bina_writer.h"
#include "tools/text_pack_writer/font_set_writer.h"

namespace {

constexpr const char* kFacePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool Save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

template <class T>
void Put(std::vector<uint8_t>& bytes, size_t at, T value) {
    std::memcpy(&bytes[at], &value, sizeof(T));
}

std::vector<uint8_t> Bina(pactool::BinaBlock block) {
    pactool::Bytes file;
    std::string error;
    if (!pactool::WriteBina({block}, pactool::BinaOptions{}, &file, &error)) {
        std::fprintf(stderr, "font_seed_maker: %s\n", error.c_str());
    }
    return file;
}

// Two first codes with two and one pairs, and the name of the set they belong to.
std::vector<uint8_t> KerningTable() {
    pactool::BinaBlock block;
    std::vector<uint8_t>& d = block.data;
    d.assign(80, 0);
    Put<uint32_t>(d, 4, 2);
    Put<uint64_t>(d, 8, 24);
    Put<uint64_t>(d, 16, 72);
    Put<uint16_t>(d, 24, u'A');
    Put<uint16_t>(d, 26, 2);
    Put<uint64_t>(d, 32, 56);
    Put<uint16_t>(d, 40, u'V');
    Put<uint16_t>(d, 42, 1);
    Put<uint64_t>(d, 48, 64);
    const uint16_t pairs[] = {u'V', 0xFFC0, u'a', 0xFFE0, u'A', 0xFFC0};
    std::memcpy(&d[56], pairs, sizeof pairs);
    std::memcpy(&d[72], "latin", 6);
    block.offsets = {8, 16, 32, 48};
    return Bina(block);
}

// One font of 12 pixels drawn at 24 with glyphs 'A', 'V' and 'a', the pair ('A', 'V') and
// one texture name.
std::vector<uint8_t> BitmapFont() {
    pactool::BinaBlock block;
    std::vector<uint8_t>& d = block.data;
    d.assign(288, 0);
    Put<uint32_t>(d, 0, rk::fnd::ResBitmapFont::kTag);
    d[8] = 1;
    Put<uint16_t>(d, 10, 0x1234);
    d[12] = 7;
    Put<uint64_t>(d, 24, 32);
    Put<uint64_t>(d, 32, 40);
    Put<float>(d, 40, 24.0f);
    Put<uint16_t>(d, 44, 12);
    Put<uint16_t>(d, 46, 3);
    Put<uint16_t>(d, 48, 1);
    Put<uint16_t>(d, 50, 1);
    Put<uint64_t>(d, 56, 96);
    Put<uint64_t>(d, 64, 104);
    Put<uint64_t>(d, 72, 112);
    Put<uint64_t>(d, 80, 120);
    Put<uint64_t>(d, 88, 256);
    Put<uint16_t>(d, 96, u'A');
    Put<uint16_t>(d, 98, u'V');
    Put<uint16_t>(d, 100, u'a');
    Put<uint64_t>(d, 104, 280);
    for (uint32_t g = 0; g < 3; ++g) Put<uint32_t>(d, 120 + 44 * g + 4, 100 + g);
    Put<uint16_t>(d, 256, u'A');
    Put<uint16_t>(d, 258, 1);
    Put<uint64_t>(d, 264, 272);
    Put<uint16_t>(d, 272, u'V');
    Put<int16_t>(d, 274, -2);
    Put<int16_t>(d, 276, 3);
    std::memcpy(&d[280], "tex_a", 6);
    block.offsets = {24, 32, 56, 64, 72, 80, 88, 104, 264};
    return Bina(block);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: font_seed_maker <seed root>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "font";
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    std::ifstream in(kFacePath, std::ios::binary);
    const std::vector<uint8_t> face((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<text_pack_writer::KerningPairModel> pairs = {{u'A', u'V', -64}, {u'V', u'a', -32}, {u'A', u'a', 16}};
    bool ok = !face.empty() && Save(folder / "dejavu_set.bin", text_pack_writer::WriteFontSet({"latin", face, pairs}));
    ok = Save(folder / "kerning_only_set.bin", text_pack_writer::WriteFontSet({"empty", {}, pairs})) && ok;
    ok = Save(folder / "kerning.bin", KerningTable()) && ok;
    ok = Save(folder / "bitmap_font.bin", BitmapFont()) && ok;
    if (!ok) {
        std::fprintf(stderr, "font_seed_maker: cannot write the seeds under %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
