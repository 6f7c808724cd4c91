// shader_chunk_tool: wraps compiled GLSL stage files into a shader container.
//   shader_chunk_tool <output> <name> [--shifts B U] [--flag NAME[=1]]...
//                     <block file> [--reflect JSON]...
// With n flags, 2^n block files follow, combination j (bit k = flag k) using file j. A
// block file followed by --reflect carries the compiler's JSON reflection; binding points
// are moved back to registers by the shifts (constant buffers B, textures and samplers U).
// Either every block has a reflection or none.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/shader_chunk/chunk_writer.h"
#include "tools/shader_chunk/reflection_json.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: shader_chunk_tool <output> <name> [--shifts B U] [--flag NAME[=1]]... "
                 "<block file> [--reflect JSON]...\n");
    return 2;
}

bool ReadFile(const char* path, std::string* text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const char* output = argv[1];
    const std::string name = argv[2];
    std::vector<tools::chunk::ShaderFlag> flags;
    std::vector<std::string> blocks;
    std::vector<tools::chunk::ShaderReflection> reflections;
    uint32_t bufferShift = 0;
    uint32_t unitShift = 0;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shifts") == 0) {
            if (i + 2 >= argc) return Usage();
            bufferShift = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
            unitShift = static_cast<uint32_t>(std::strtoul(argv[i + 2], nullptr, 10));
            i += 2;
            continue;
        }
        if (std::strcmp(argv[i], "--reflect") == 0) {
            std::string json;
            std::string error;
            if (i + 1 >= argc || blocks.empty() || reflections.size() + 1 != blocks.size()) return Usage();
            reflections.emplace_back();
            if (!ReadFile(argv[++i], &json) ||
                !tools::chunk::ReadReflectionJson(json, bufferShift, unitShift, &reflections.back(), &error)) {
                std::fprintf(stderr, "shader_chunk_tool: cannot read the reflection %s %s\n", argv[i], error.c_str());
                return 1;
            }
            continue;
        }
        if (std::strcmp(argv[i], "--flag") == 0) {
            if (i + 1 >= argc) return Usage();
            std::string flag = argv[++i];
            const bool on = flag.size() > 2 && flag.compare(flag.size() - 2, 2, "=1") == 0;
            if (on) flag.resize(flag.size() - 2);
            flags.push_back({flag, on});
            continue;
        }
        std::string block;
        if (!ReadFile(argv[i], &block)) {
            std::fprintf(stderr, "shader_chunk_tool: cannot read %s\n", argv[i]);
            return 1;
        }
        blocks.push_back(std::move(block));
    }
    if (flags.size() > 16 || blocks.size() != (size_t{1} << flags.size())) {
        std::fprintf(stderr, "shader_chunk_tool: %zu flags need %zu block files, not %zu\n", flags.size(),
                     flags.size() > 16 ? 0 : size_t{1} << flags.size(), blocks.size());
        return 1;
    }
    if (!reflections.empty() && reflections.size() != blocks.size()) {
        std::fprintf(stderr, "shader_chunk_tool: %zu blocks but %zu reflections\n", blocks.size(), reflections.size());
        return 1;
    }
    const std::vector<uint8_t> bytes =
        tools::chunk::WriteShaderContainer(name, flags, blocks, reflections.empty() ? nullptr : &reflections);
    std::ofstream file(output, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "shader_chunk_tool: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
