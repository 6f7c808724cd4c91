#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pactool/byte_sink.h"

// Writes resource archives: one "VDRARCV1" chunk whose payload is a run of entries, each an
// 8-character kind tag, a padded name and a length-prefixed padded blob. Model and material
// records go in with their offsets already resolved (WriteModel and WriteMaterial with
// `resolved`).
namespace modelwriter {

struct ArchiveEntry {
    std::string tag;  // "VDRMDLV5", "VDRMATV5", "VDRLDIV1", "VDRTEXV1"
    std::string name;
    pactool::Bytes data;
};

[[nodiscard]] pactool::Bytes WriteArchive(const std::vector<ArchiveEntry>& entries, const std::string& name = "");

// A LOD-info record: the mode, the level count and per level the value A, the float B and
// the byte C (the level's number); 292 bytes.
struct LodLevel {
    uint32_t a = 0;
    float b = 0;
    uint8_t c = 0;
};
[[nodiscard]] pactool::Bytes WriteLodInfo(uint8_t mode, const std::vector<LodLevel>& levels);

}  // namespace modelwriter
