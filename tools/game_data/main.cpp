// Builds one pack of the game's image from its readable sources:
//   game_data_tool pack <output.pac> <palette.yaml> <source.yaml>...
// A bad source stops it with "file:line: reason" and leaves the old pack as it was.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/game_data/pack_sources.h"

int main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[1], "pack") != 0) {
        std::fprintf(stderr, "usage: game_data_tool pack <output.pac> <palette.yaml> <source.yaml>...\n");
        return 2;
    }
    const std::vector<std::string> sources(argv + 4, argv + argc);
    game_data::SourceError error;
    if (!game_data::BuildPack(argv[2], argv[3], sources, &error)) {
        std::fprintf(stderr, "%s\n", error.ToString().c_str());
        return 1;
    }
    return 0;
}
