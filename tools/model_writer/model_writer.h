#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/model_writer/material_writer.h"
#include "tools/pactool/byte_sink.h"

// Writes a model as one relocatable big-endian block, in its plain form a five-word header
// (block size, format version, 0, data start, offset-table start), the model context at the
// data start (in the node form the context sits in the "Contexts" node), the node and mesh-group records, the meshes with their indices, vertices and
// vertex declarations, the names, and last the offset table (a count, then the position of
// every offset field counted from the data start). Offset fields hold big-endian positions
// counted from the data start, as a reader expects them before it resolves the table.
namespace modelwriter {

using pactool::Bytes;

// The one vertex layout the writer emits: position, normal, texture coordinate and an RGBA
// colour word (0xAARRGGBB), all big-endian.
struct Vertex {
    std::array<float, 3> position = {0, 0, 0};
    std::array<float, 3> normal = {0, 1, 0};
    std::array<float, 2> uv = {0, 0};
    uint32_t color = 0xFFFFFFFFu;
    // Written only for a blended mesh: up to four entries of the mesh's bone list, each with
    // its weight (255 the whole vertex).
    std::array<uint8_t, 4> blendIndices = {0, 0, 0, 0};
    std::array<uint8_t, 4> blendWeights = {0, 0, 0, 0};
};

inline constexpr uint16_t kStripRestart = 0xFFFF;
inline constexpr uint32_t kNoParent = 0xFFFFFFFFu;

// A triangle strip; kStripRestart starts a new strip.
struct Mesh {
    std::string material;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    // The model's nodes the mesh's blend indices name: 8-bit indices below format version 6,
    // 16-bit ones from it. None: the mesh is not skinned.
    std::vector<uint16_t> bones;
    // The vertices carry their blend weights and indices (after the colour word, in the
    // blended stride), so that the mesh can be skinned.
    bool blended = false;
    // With `blended`: the indices are written as four 16-bit words (the wide stride) rather
    // than four bytes.
    bool wideIndices = false;
};

struct MeshGroup {
    std::string name;
    std::vector<Mesh> opaque;
    std::vector<Mesh> transparent;
    std::vector<Mesh> punchThrough;
};

struct Node {
    std::string name;
    uint32_t parent = kNoParent;  // an earlier node's index, or kNoParent for a root
    std::array<float, 16> matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // as stored
};

// The attributes of one node (node form only), as a material's attribute nodes.
struct NodeAttributes {
    uint32_t node = 0;
    std::vector<MaterialAttributeNode> attributes;
};

struct ModelDesc {
    std::vector<Node> nodes;
    std::vector<MeshGroup> groups;
    uint32_t version = 6;
    // The node form: the context inside a "Model   " node, with an optional topology node
    // and the nodes' attributes; otherwise the plain form.
    bool nodeForm = false;
    std::optional<uint32_t> topology;
    std::vector<NodeAttributes> nodeAttributes;
    // The model's own box (node form only): {min x, max x, min y, max y, min z, max z}.
    std::optional<std::array<float, 6>> userBox;
};

// Layout of the written block, for readers and tests.
inline constexpr uint32_t kHeaderSize = 20;
inline constexpr uint32_t kDataStart = 32;
inline constexpr uint32_t kVertexStride = 36;
inline constexpr uint32_t kBlendedVertexStride = 44;
inline constexpr uint32_t kWideBlendedVertexStride = 48;
inline constexpr uint16_t kDeclarationEnd = 0x00FF;
// Vertex element type codes: three and two big-endian floats, one big-endian colour word.
inline constexpr uint32_t kFloat3Type = 0x2A23B9;
inline constexpr uint32_t kFloat2Type = 0x2C23A5;
inline constexpr uint32_t kColorType = 0x182886;
// Four unsigned normalised bytes (blend weights) and four byte indices (blend indices).
inline constexpr uint32_t kWeightsType = 0x1A2086;
inline constexpr uint32_t kByteIndicesType = 0x1A2286;
// Four 16-bit indices (wide blend indices).
inline constexpr uint32_t kWordIndicesType = 0x1A225A;
// Vertex element usages.
inline constexpr uint8_t kUsagePosition = 0;
inline constexpr uint8_t kUsageNormal = 3;
inline constexpr uint8_t kUsageTexCoord = 5;
inline constexpr uint8_t kUsageColor = 10;
inline constexpr uint8_t kUsageBlendWeight = 1;
inline constexpr uint8_t kUsageBlendIndices = 2;
inline constexpr uint32_t kWideBoneVersion = 6;

// The written block, or nothing with `error` naming the mesh or node and the reason: an
// index past the mesh's vertices, more vertices than 16-bit indices reach, a parent that is
// not an earlier node. With `resolved` the offset fields are written already resolved
// (native, relative to the field), as a resource archive keeps its model records.
[[nodiscard]] std::optional<Bytes> WriteModel(const ModelDesc& model, std::string* error, bool resolved = false);

}  // namespace modelwriter
