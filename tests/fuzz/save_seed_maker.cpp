// Writes the seeds of the NARC reader and the save-image reader: archives in both byte
// orders, and the block area of a new save file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "src/game/save_data.h"
#include "tools/narc_writer/narc_writer.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_seed_maker <folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::error_code code;
    std::filesystem::create_directories(root / "narc", code);
    std::filesystem::create_directories(root / "save_image", code);
    const std::vector<std::vector<uint8_t>> members = {
        Bytes("member zero"), {}, narc_writer::PackedMember(64, Bytes("packed")), Bytes("last")};
    bool ok = WriteFile(root / "narc" / "little.narc", narc_writer::Write(members, false)) &&
              WriteFile(root / "narc" / "big.narc", narc_writer::Write(members, true)) &&
              WriteFile(root / "narc" / "empty.narc", narc_writer::Write({}, false));
    // The blocks, the stamp and the two words behind it of a new save file.
    std::vector<uint8_t> image(SaveData::kStampOffset + 32, 0);
    SaveData::InitImage(image.data());
    ok = ok && WriteFile(root / "save_image" / "new_blocks.bin", image);
    if (!ok) {
        std::fprintf(stderr, "cannot write the seeds under %s\n", root.string().c_str());
        return 1;
    }
    return 0;
}
