// cuetool: writes the program's generated sound set, or lists a cue sheet's cues.
//
//   cuetool generate <image folder>   writes sound/*.cues, sound/*.wav and sound/sound.snds
//   cuetool list <cue sheet>          prints every cue with its wave, length and categories
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/cue_sheet_reader.h"
#include "tools/cuetool/sound_set.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: cuetool generate <image folder>\n       cuetool list <cue sheet>\n");
    return 2;
}

int Generate(const char* folder) {
    for (const cuetool::GeneratedFile& file : cuetool::MakeSoundSet()) {
        const std::filesystem::path path = std::filesystem::path(folder) / file.path;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        // Written beside and renamed, so a reader never sees half a file.
        const std::filesystem::path partial = path.string() + ".part";
        {
            std::ofstream out(partial, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
            if (!out) {
                std::fprintf(stderr, "cuetool: %s could not be written\n", partial.c_str());
                return 1;
            }
        }
        std::filesystem::rename(partial, path, error);
        if (error) {
            std::fprintf(stderr, "cuetool: %s could not be written: %s\n", path.c_str(), error.message().c_str());
            return 1;
        }
    }
    return 0;
}

int List(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cuetool: %s cannot be opened\n", path);
        return 1;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* sheet = nullptr;
    std::vector<platform::audio::CueEntry> cues;
    platform::audio::AudioError error;
    if (!platform::audio::ReadCueSheet(bytes.data(), bytes.size(), &sheet, &cues, &error)) {
        std::fprintf(stderr, "cuetool: %s: %s\n", path, error.text);
        return 1;
    }
    std::printf("%s: %zu cues\n", sheet, cues.size());
    for (const platform::audio::CueEntry& cue : cues) {
        std::printf("%s\t%s\t%d ms\tcategory %u\n", cue.name, cue.waveName, cue.lengthMs,
                    cue.categoryCount != 0 ? cue.categories[0] : 0xFFFFu);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    if (std::strcmp(argv[1], "generate") == 0) return Generate(argv[2]);
    if (std::strcmp(argv[1], "list") == 0) return List(argv[2]);
    return Usage();
}
