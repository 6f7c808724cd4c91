// Writes the vibration fuzz target's seeds with the vibration writer.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/pactool/pack_reader.h"
#include "tools/vibration_writer/vibration_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vibration_seed_maker <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code code;
    std::filesystem::create_directories(folder, code);

    vibtool::TrackSource stepped{0, 1, 1, 1, {{0.0f, 0.2f, 1}, {0.5f, 0.9f, 2, 1, 1, 1, -1}, {1.0f, 0.0f}}};
    vibtool::TrackSource linear{1, 0, 0, 0, {{0.0f, 1.0f}, {2.0f, 0.0f}}};
    vibtool::TrackSource master{4, 0, 0, 0, {{0.0f, 0.8f}, {1.0f, 0.8f}}};
    const vibtool::VibrationSource sources[] = {
        {"Hit", 10, 0, 0, {stepped, linear, master}},
        {"Loop", 20, 1, 1, {linear}},
        {"Empty", 30, 0, 0, {}},
    };
    for (int count = 1; count <= 3; ++count) {
        pactool::BinaBlock block;
        std::string error;
        pactool::Bytes file;
        if (!vibtool::WriteVibrationBlock({sources, sources + count}, &block, &error) ||
            !pactool::WriteBina({block}, pactool::BinaOptions{}, &file, &error) ||
            !pactool::WriteWholeFile((folder / ("vibration_" + std::to_string(count) + ".vib")).string(), file,
                                     &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
