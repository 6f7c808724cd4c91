#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "tools/pactool/byte_sink.h"

namespace modelwriter {

// One light of a light file: a directional light's vector is the way it shines (readers
// negate it into the direction the light comes from); a point light uses position, colour and range; a spot light also its
// direction and cone angles.
struct LightSource {
    uint32_t type = 0;
    std::array<float, 3> vector{};  // directional: shine direction; otherwise the position
    std::array<float, 3> color{};
    std::array<float, 3> direction{};
    float innerCone = 0.0f;
    float outerCone = 0.0f;
    float range = 0.0f;
    uint32_t version = 1;
};

// A light file with its header and (empty) offset table.
[[nodiscard]] pactool::Bytes WriteLightFile(const LightSource& light);

// A light field: its box, nodes (kind, value), indices and cells of 25 values. Version 1
// stores the cells as bytes (value × 255, rounded), version 2 as floats, version 3 as two
// float arrays (`cells` and `secondCells`) that readers sum.
struct LightFieldSource {
    struct Node {
        uint32_t kind = 0;
        uint32_t value = 0;
    };
    using Cell = std::array<float, 25>;

    uint32_t version = 2;
    std::array<float, 3> boxMin{};
    std::array<float, 3> boxMax{};
    std::vector<Node> nodes;
    std::vector<uint32_t> indices;
    std::vector<Cell> cells;
    std::vector<Cell> secondCells;
};

[[nodiscard]] pactool::Bytes WriteLightFieldFile(const LightFieldSource& field);

}  // namespace modelwriter
