// Writes the chain-seed pattern files below an image root folder (the program reads them from
// "image/x64/raw" below the folder it starts in):
//   chain_seed_writer image/x64/raw
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/chain_seed_writer/chain_pattern_builder.h"

namespace {

// Written beside the target and renamed, so that a failed write leaves no half file.
bool WriteWhole(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code code;
    std::filesystem::create_directories(path.parent_path(), code);
    if (code) return false;
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, code);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, code);
    if (code) std::filesystem::remove(temporary, code);
    return !code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: chain_seed_writer IMAGE_ROOT   (for example image/x64/raw)\n", stderr);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const ChainSeedWriter::FileSpec& spec : ChainSeedWriter::GetShippedFiles()) {
        const std::vector<uint8_t> bytes = ChainSeedWriter::BuildFile(spec);
        if (bytes.empty()) {
            std::fprintf(stderr, "chain_seed_writer: no pattern fits %s\n", spec.name.c_str());
            return 1;
        }
        if (!WriteWhole(root / spec.name, bytes)) {
            std::fprintf(stderr, "chain_seed_writer: cannot write %s\n", (root / spec.name).string().c_str());
            return 1;
        }
        std::printf("%s: %zu bytes, chains of %u to %u\n", spec.name.c_str(), bytes.size(), bytes[0], bytes[1]);
    }
    return 0;
}
