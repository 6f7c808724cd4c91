// shader_chunk_tool: wraps compiled GLSL stage files into a shader container.
//   shader_chunk_tool <output> <name> [--flag NAME[=1]]... <block file>...
// With n flags, 2^n block files follow, combination j (bit k = flag k) using file j.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/shader_chunk/chunk_writer.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: shader_chunk_tool <output> <name> [--flag NAME[=1]]... <block file>...\n");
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
    for (int i = 3; i < argc; ++i) {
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
    const std::vector<uint8_t> bytes = tools::chunk::WriteShaderContainer(name, flags, blocks);
    std::ofstream file(output, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "shader_chunk_tool: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
