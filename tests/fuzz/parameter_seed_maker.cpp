// Writes the parameter fuzz target's seeds: for every file of the parameter table a record
// of zeros (every check passes) and one filled with a pattern byte (truth values that are
// not 0 or 1, lists that point nowhere).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/reflection/rfl_type_record.h"
#include "src/game/param/parameter_file_table.h"
#include "tools/pactool/pack_reader.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_parameter_seed_maker FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    const auto table = app::game::GetParameterFileTable();
    bool ok = true;
    std::string error;
    for (size_t i = 0; i < table.size(); ++i) {
        for (const uint8_t fill : {uint8_t{0x00}, uint8_t{0xA5}}) {
            pactool::Bytes seed(1 + table[i].rflClass->GetSize(), fill);
            seed[0] = static_cast<uint8_t>(i);
            const std::string name = table[i].fileName + std::string(fill == 0 ? "_zero" : "_pattern");
            ok &= pactool::WriteWholeFile((folder / name).string(), seed, &error);
        }
    }
    if (!ok) std::fprintf(stderr, "parameter seed maker failed: %s\n", error.c_str());
    return ok ? 0 : 1;
}
