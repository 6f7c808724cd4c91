// Writes the seeds of the light and light-field reader's fuzz target with the light writer
// (a light of each kind and a light field of each version), and those of the versioned data
// blocks (a block of each checked version, with counts and names).
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/model_writer/light_writer.h"

namespace {

void WriteLightSeed(const std::filesystem::path& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(folder);
    std::ofstream file(folder / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "light_file";
    for (uint32_t type = 0; type < 3; ++type) {
        modelwriter::LightSource light;
        light.type = type;
        light.vector = {1.0f, -1.0f, 0.5f};
        light.color = {1.0f, 0.75f, 0.5f};
        light.direction = {0.0f, -1.0f, 0.0f};
        light.innerCone = 0.25f;
        light.outerCone = 0.5f;
        light.range = 12.0f;
        WriteLightSeed(folder, "light_" + std::to_string(type), modelwriter::WriteLightFile(light));
    }
    for (uint32_t version = 1; version <= 3; ++version) {
        modelwriter::LightFieldSource field;
        field.version = version;
        field.boxMin = {-4.0f, 0.0f, -4.0f};
        field.boxMax = {4.0f, 2.0f, 4.0f};
        field.nodes = {{1, 1}, {2, 0}, {3, 1}};
        field.indices = {0, 1};
        modelwriter::LightFieldSource::Cell cell;
        cell.fill(0.5f);
        field.cells = {cell, cell};
        field.secondCells = {cell};
        WriteLightSeed(folder, "light_field_" + std::to_string(version), modelwriter::WriteLightFieldFile(field));
    }
    const std::filesystem::path blocks = std::filesystem::path(argv[1]) / "data_block";
    const uint32_t heads[][2] = {{0, 1}, {0, 2}, {0, 7}, {1, 1}, {0, 0}};
    for (const auto& head : heads) {
        std::vector<uint8_t> block(512, 0);
        const uint32_t words[] = {head[0], head[1], 2, 0, 16, 0};
        for (size_t i = 0; i < std::size(words); ++i) {
            for (int b = 0; b < 4; ++b) block[4 * i + b] = static_cast<uint8_t>(words[i] >> (8 * b));
        }
        block[148] = 3;  // a texture count
        for (size_t i = 400; i < 410; ++i) block[i] = static_cast<uint8_t>('a' + i % 26);
        WriteLightSeed(blocks, "block_" + std::to_string(head[0]) + "_" + std::to_string(head[1]), block);
    }
    std::vector<uint8_t> instance(96, 0);
    std::memcpy(instance.data(), "MINS", 4);
    instance[7] = 1;
    WriteLightSeed(blocks, "instance_form", instance);
    return 0;
}
