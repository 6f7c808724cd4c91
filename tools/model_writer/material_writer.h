#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/model_writer/relocatable_writer.h"

// Writes material records of the engine's big-endian material format as relocatable
// blocks: the plain form (a material context behind the plain header) or, when the
// material carries attributes, the node form (a "Material" node holding an "SCAParam" node
// of attribute nodes and a "Contexts" node with the context).
namespace modelwriter {

struct MaterialParameter {
    std::string name;
    std::vector<std::array<uint32_t, 4>> vectors;  // float parameters hold float bits
};

struct MaterialTexture {
    std::string entryName;
    std::string resource;
    std::string slot;
    uint8_t texcoord = 0;
    uint8_t addressU = 0;
    uint8_t addressV = 0;
};

// An attribute node: an 8-character key (padded with blanks), its value, and for
// "Property" the text it carries.
struct MaterialAttributeNode {
    std::string key;
    uint32_t value = 0;
    std::string text;
};

struct MaterialDesc {
    std::string program;
    uint8_t alphaThreshold = 0;
    uint8_t culling = 0;
    uint8_t blend = 0;
    std::vector<MaterialParameter> floats;
    std::vector<MaterialParameter> integers;
    std::vector<MaterialParameter> booleans;
    std::vector<MaterialTexture> textures;
    bool nodeForm = false;  // also implied by attributes
    std::vector<MaterialAttributeNode> attributes;
};

// The block, or nothing with `error` naming the reason (more than 255 items of a kind or
// vectors in a parameter, a key longer than 8 characters).
[[nodiscard]] std::optional<pactool::Bytes> WriteMaterial(const MaterialDesc& material, std::string* error,
                                                          bool resolved = false);

// Node lists shared with the model writer: a node's header is written once its size is
// known.
class NodeListWriter {
public:
    explicit NodeListWriter(RelocatableWriter& data) : data_(data) {}
    // Opens a node; its children or payload follow. Returns the node's position.
    uint32_t Open(const std::string& tag, uint32_t value);
    // Closes the node at `at`: its size covers what was written since, padded to 16.
    void Close(uint32_t at, bool last, bool hasChildren);

private:
    RelocatableWriter& data_;
};

// Attribute nodes as a list of siblings, the last one marked.
void WriteAttributeNodes(NodeListWriter& nodes, RelocatableWriter& data, const std::vector<MaterialAttributeNode>& list);

}  // namespace modelwriter
