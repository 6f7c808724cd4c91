// Writes the engine's default-texture package: default_texture_pack <output .pac>.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/default_texture_writer/default_texture_writer.h"
#include "tools/pactool/pac_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: default_texture_pack <output.pac>\n");
        return 2;
    }
    const std::string output = argv[1];
    std::vector<pactool::PacEntry> entries;
    for (const default_texture_writer::NamedTexture& texture : default_texture_writer::MakeDefaultTextures()) {
        pactool::PacEntry entry;
        entry.type = "ResTexture";
        entry.name = texture.name;
        entry.extension = "dds";
        entry.data = texture.dds;
        entries.push_back(entry);
    }
    const size_t slash = output.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : output.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? output : output.substr(slash + 1);
    std::vector<pactool::PackFile> files;
    std::string error;
    if (!pactool::BuildPackFiles(file, entries, pactool::PacOptions{}, &files, &error)) {
        std::fprintf(stderr, "default_texture_pack: %s\n", error.c_str());
        return 1;
    }
    for (const pactool::PackFile& made : files) {
        const std::string path = folder + made.name;
        const std::string partial = path + ".part";
        {
            std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
            stream.write(reinterpret_cast<const char*>(made.bytes.data()), static_cast<std::streamsize>(made.bytes.size()));
            if (!stream) {
                std::fprintf(stderr, "default_texture_pack: cannot write %s\n", partial.c_str());
                return 1;
            }
        }
        // Written aside and renamed, so that a failed run leaves no half-written package.
        if (std::rename(partial.c_str(), path.c_str()) != 0) {
            std::fprintf(stderr, "default_texture_pack: cannot replace %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
