// Writes the seeds of the renderer's fuzz targets: shader containers made with the
// container writer, DDS and TGA images, shader lists written by the BINA writer, and shader
// packages: one of the engine's default texture names, and one with a shader list and a
// texture the device refuses.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/default_texture_writer/default_texture_writer.h"
#include "tools/pactool/bina_writer.h"
#include "tools/pactool/pac_writer.h"
#include "tools/shader_chunk/chunk_writer.h"

namespace {

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> Dds(bool extension, uint32_t mips) {
    const size_t header = extension ? 148 : 128;
    std::vector<uint8_t> bytes(header + 64 + 16 + 4, 0x5A);
    std::memset(bytes.data(), 0, header);
    std::memcpy(bytes.data(), "DDS ", 4);
    Put32(bytes, 4, 124);
    Put32(bytes, 8, 0x21007);
    Put32(bytes, 12, 4);
    Put32(bytes, 16, 4);
    Put32(bytes, 28, mips);
    Put32(bytes, 76, 32);
    if (extension) {
        Put32(bytes, 80, 4);
        std::memcpy(&bytes[84], "DX10", 4);
        Put32(bytes, 128, 28);
        Put32(bytes, 132, 3);
        Put32(bytes, 140, 1);
    } else {
        Put32(bytes, 80, 0x41);
        Put32(bytes, 88, 32);
        Put32(bytes, 92, 0xFF);
        Put32(bytes, 96, 0xFF00);
        Put32(bytes, 100, 0xFF0000);
        Put32(bytes, 104, 0xFF000000);
    }
    return bytes;
}

std::vector<uint8_t> Tga(uint8_t type, uint8_t depth, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = type;
    bytes[12] = 4;
    bytes[14] = 2;
    bytes[16] = depth;
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    const std::string footer("\0\0\0\0\0\0\0\0TRUEVISION-XFILE.\0", 26);
    bytes.insert(bytes.end(), footer.begin(), footer.end());
    return bytes;
}

// A shader list block of `version` whose pair table names `names` (values 7, 8, ...), the
// names after the table; the pointer words are BINA offsets.
std::vector<uint8_t> ShaderList(uint32_t version, const std::vector<std::string>& names) {
    pactool::BinaBlock block;
    const size_t table = 40;
    const size_t texts = table + 16 * names.size();
    block.data.assign(texts, 0);
    const auto put = [&](size_t at, uint64_t value, size_t bytes) { std::memcpy(&block.data[at], &value, bytes); };
    put(4, version, 4);
    put(24, table, 8);  // body + 16: the pair table
    put(32, names.size(), 4);
    block.offsets = {24};
    for (size_t i = 0; i < names.size(); ++i) {
        put(table + 16 * i, block.data.size(), 8);
        put(table + 16 * i + 8, 7 + i, 8);
        block.offsets.push_back(table + 16 * i);
        block.data.insert(block.data.end(), names[i].begin(), names[i].end());
        block.data.push_back(0);
    }
    while (block.data.size() % 8 != 0) block.data.push_back(0);
    std::vector<uint8_t> file;
    std::string error;
    if (!pactool::WriteBina({block}, pactool::BinaOptions{}, &file, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    return file;
}

// One pack file of the entries (empty when the writer refuses or splits them).
std::vector<uint8_t> Package(const std::vector<pactool::PacEntry>& entries) {
    std::vector<pactool::PackFile> files;
    std::string error;
    if (!pactool::BuildPackFiles("shader.pac", entries, pactool::PacOptions{}, &files, &error) || files.size() != 1) {
        std::fprintf(stderr, "render_fuzz_seed_maker: cannot pack the shader package: %s\n", error.c_str());
        return {};
    }
    return files.front().bytes;
}

// Every default texture's name, each holding a small image: the names the engine binds, at a
// size the fuzzer can change quickly.
std::vector<uint8_t> DefaultNamesPackage() {
    const default_texture_writer::Bytes image = default_texture_writer::WriteDds(default_texture_writer::MakeMipColor(4));
    std::vector<pactool::PacEntry> entries;
    for (const default_texture_writer::NamedTexture& texture : default_texture_writer::MakeDefaultTextures()) {
        entries.push_back(pactool::PacEntry{"ResTexture", texture.name, "dds", image, false});
    }
    return Package(entries);
}

std::vector<uint8_t> SmallPackage() {
    return Package({{"ResTexture", "mip_color", "dds", Dds(false, 3), false},
                    {"ResTexture", "moon", "dds", {'D', 'D', 'S', ' ', 1, 2, 3}, false},
                    {"ResShaderList", "model_lists", "shlist", ShaderList(2, {"alpha", "beta"}), true}});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_fuzz_seed_maker <seed folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::filesystem::create_directories(root / "shader_container");
    std::filesystem::create_directories(root / "texture_file");
    std::filesystem::create_directories(root / "shader_list");
    using tools::chunk::ShaderFlag;
    Write(root / "shader_container" / "plain", tools::chunk::WriteShaderContainer("plain.hlsl", {}, {"void main() {}"}));
    Write(root / "shader_container" / "flags",
          tools::chunk::WriteShaderContainer("flags.hlsl", {{"A", true}, {"BB", false}}, {"a", "b", "c", "d"}));
    Write(root / "shader_container" / "table",
          tools::chunk::WriteShaderContainerWithTable("", {{"FOG", false}}, {0, 0}, {"one"}));
    const std::vector<tools::chunk::ShaderReflection> reflections = {
        {{2, 10, 0xFF, 0, 0, 32, "frame"}, {3, 11, 0, 0, 0, 16, "tint"}, {6, 14, 0, 0, 16, 16, "fog_on"},
         {0, 0, 0xFF, 1, 0, 0, "albedo"}}};
    Write(root / "shader_container" / "reflected",
          tools::chunk::WriteShaderContainer("reflected.hlsl", {}, {"code"}, &reflections));
    Write(root / "texture_file" / "legacy.dds", Dds(false, 3));
    Write(root / "texture_file" / "extended.dds", Dds(true, 1));
    Write(root / "texture_file" / "packed.dds",
          default_texture_writer::PackDds(default_texture_writer::WriteDds(default_texture_writer::MakeMipColor(4))));
    Write(root / "texture_file" / "plain.tga", Tga(2, 32, std::vector<uint8_t>(32, 7)));
    Write(root / "texture_file" / "runs.tga", Tga(10, 24, {0x83, 1, 2, 3, 0x03, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6}));
    Write(root / "shader_list" / "named.bin", ShaderList(2, {"alpha", "beta", "gamma"}));
    Write(root / "shader_list" / "first_version.bin", ShaderList(1, {}));
    std::filesystem::create_directories(root / "shader_package");
    const std::vector<uint8_t> defaults = DefaultNamesPackage();
    const std::vector<uint8_t> small = SmallPackage();
    if (defaults.empty() || small.empty()) return 1;
    Write(root / "shader_package" / "default_names.pac", defaults);
    Write(root / "shader_package" / "small.pac", small);
    return 0;
}
