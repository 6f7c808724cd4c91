#include "tools/model_writer/model_writer.h"

#include <bit>
#include <cstring>
#include <map>

#include "tools/model_writer/material_writer.h"
#include "tools/model_writer/relocatable_writer.h"

namespace modelwriter {
namespace {

using pactool::ByteSink;

// Sizes of the records, in bytes.
constexpr uint32_t kContextSize = 32;
constexpr uint32_t kGroupFixedSize = 40;  // the inline name follows
constexpr uint32_t kMeshSize = 36;
constexpr uint32_t kNodeSize = 8;
constexpr uint32_t kMatrixSize = 64;
constexpr uint32_t kDeclarationElementSize = 12;
constexpr uint32_t kEndType = 0xFFFFFFFFu;
constexpr uint64_t kLargestIndexedVertexCount = 0xFFFF;  // 0xFFFF itself restarts a strip

struct DeclarationElement {
    uint16_t offset;
    uint32_t type;
    uint8_t usage;
};
constexpr DeclarationElement kDeclaration[] = {
    {0, kFloat3Type, kUsagePosition},
    {12, kFloat3Type, kUsageNormal},
    {24, kFloat2Type, kUsageTexCoord},
    {32, kColorType, kUsageColor},
};

// A blended mesh's vertices add their weights and indices after the colour word; its
// declaration names them right after the position and the normal, the order in which the
// renderer's skinned programs read their inputs.
constexpr uint16_t kBlendWeightOffset = 36;
constexpr uint16_t kBlendIndexOffset = 40;
constexpr DeclarationElement kBlendedDeclaration[] = {
    {0, kFloat3Type, kUsagePosition},
    {12, kFloat3Type, kUsageNormal},
    {kBlendWeightOffset, kWeightsType, kUsageBlendWeight},
    {kBlendIndexOffset, kByteIndicesType, kUsageBlendIndices},
    {24, kFloat2Type, kUsageTexCoord},
    {32, kColorType, kUsageColor},
};

// The same with the indices as four 16-bit words.
constexpr DeclarationElement kWideBlendedDeclaration[] = {
    {0, kFloat3Type, kUsagePosition},
    {12, kFloat3Type, kUsageNormal},
    {kBlendWeightOffset, kWeightsType, kUsageBlendWeight},
    {kBlendIndexOffset, kWordIndicesType, kUsageBlendIndices},
    {24, kFloat2Type, kUsageTexCoord},
    {32, kColorType, kUsageColor},
};

using DataWriter = RelocatableWriter;

// The declarations the meshes point at: the plain one, and the blended one when a mesh is
// blended (0 otherwise).
struct Declarations {
    uint32_t plain = 0;
    uint32_t blended = 0;
    uint32_t wide = 0;
};

// Four bytes as one big-endian word whose lowest byte is the first, the order the reader's
// byte-quad conversions turn back.
uint32_t LowFirstWord(const std::array<uint8_t, 4>& bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

bool CheckModel(const ModelDesc& model, std::string* error) {
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        const uint32_t parent = model.nodes[n].parent;
        if (parent != kNoParent && parent >= n) {
            *error = "node " + model.nodes[n].name + ": parent " + std::to_string(parent) +
                     " is not an earlier node";
            return false;
        }
    }
    for (const MeshGroup& group : model.groups) {
        for (const auto* list : {&group.opaque, &group.transparent, &group.punchThrough}) {
            for (const Mesh& mesh : *list) {
                const std::string where = "mesh group " + group.name + ", material " + mesh.material;
                if (mesh.vertices.size() > kLargestIndexedVertexCount) {
                    *error = where + ": " + std::to_string(mesh.vertices.size()) +
                             " vertices are more than 16-bit indices reach";
                    return false;
                }
                for (uint16_t bone : mesh.bones) {
                    if (model.version < kWideBoneVersion && bone > 0xFF) {
                        *error = where + ": bone " + std::to_string(bone) + " does not fit the 8-bit indices of version " +
                                 std::to_string(model.version);
                        return false;
                    }
                }
                for (uint16_t index : mesh.indices) {
                    if (index != kStripRestart && index >= mesh.vertices.size()) {
                        *error = where + ": index " + std::to_string(index) + " past its " +
                                 std::to_string(mesh.vertices.size()) + " vertices";
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

template <size_t N>
uint32_t WriteDeclaration(DataWriter& data, const DeclarationElement (&declaration)[N]) {
    const uint32_t at = data.Reserve(kDeclarationElementSize * (N + 1));
    ByteSink& sink = data.Sink();
    uint32_t element = at;
    for (const DeclarationElement& e : declaration) {
        sink.Put16(element + 0, 0);  // stream
        sink.Put16(element + 2, e.offset);
        sink.Put32(element + 4, e.type);
        sink.Put8(element + 9, e.usage);
        element += kDeclarationElementSize;
    }
    sink.Put16(element + 0, kDeclarationEnd);
    sink.Put32(element + 4, kEndType);
    return at;
}

void WriteBones(DataWriter& data, uint32_t record, const Mesh& mesh, uint32_t version) {
    ByteSink& sink = data.Sink();
    sink.Put32(record + 28, static_cast<uint32_t>(mesh.bones.size()));
    if (mesh.bones.empty()) return;
    const bool wide = version >= kWideBoneVersion;
    const uint32_t bones = data.Reserve(static_cast<uint32_t>(mesh.bones.size() * (wide ? 2 : 1)));
    for (size_t b = 0; b < mesh.bones.size(); ++b) {
        if (wide) {
            sink.Put16(bones + 2 * b, mesh.bones[b]);
        } else {
            sink.Put8(bones + b, static_cast<uint8_t>(mesh.bones[b]));
        }
    }
    sink.Align(4);
    data.Offset(record + 32, bones);
}

void WriteMesh(DataWriter& data, uint32_t record, const Mesh& mesh, const Declarations& declarations,
               uint32_t version) {
    const bool wide = mesh.blended && mesh.wideIndices;
    const uint32_t stride = wide ? kWideBlendedVertexStride : mesh.blended ? kBlendedVertexStride : kVertexStride;
    ByteSink& sink = data.Sink();
    data.NameOffset(record + 0, mesh.material);
    sink.Put32(record + 4, static_cast<uint32_t>(mesh.indices.size()));
    const uint32_t indices = data.Reserve(static_cast<uint32_t>(mesh.indices.size() * 2));
    for (size_t i = 0; i < mesh.indices.size(); ++i) {
        sink.Put16(indices + 2 * i, mesh.indices[i]);
    }
    sink.Align(4);
    data.Offset(record + 8, indices);
    sink.Put32(record + 12, static_cast<uint32_t>(mesh.vertices.size()));
    sink.Put32(record + 16, stride);
    const uint32_t vertices = data.Reserve(static_cast<uint32_t>(mesh.vertices.size() * stride));
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        const Vertex& vertex = mesh.vertices[v];
        const uint32_t at = vertices + static_cast<uint32_t>(v) * stride;
        for (int c = 0; c < 3; ++c) {
            data.PutFloat(at + 4 * c, vertex.position[c]);
            data.PutFloat(at + 12 + 4 * c, vertex.normal[c]);
        }
        data.PutFloat(at + 24, vertex.uv[0]);
        data.PutFloat(at + 28, vertex.uv[1]);
        sink.Put32(at + 32, vertex.color);
        if (mesh.blended) {
            sink.Put32(at + kBlendWeightOffset, LowFirstWord(vertex.blendWeights));
            if (!wide) {
                sink.Put32(at + kBlendIndexOffset, LowFirstWord(vertex.blendIndices));
            } else {
                // The first index last, as the reader's word-quad conversion turns them back.
                for (uint32_t i = 0; i < 4; ++i) sink.Put16(at + kBlendIndexOffset + 2 * (3 - i), vertex.blendIndices[i]);
            }
        }
    }
    data.Offset(record + 20, vertices);
    data.Offset(record + 24, wide ? declarations.wide : mesh.blended ? declarations.blended : declarations.plain);
    WriteBones(data, record, mesh, version);
}

// A count and an array of offsets of mesh records, written after the array.
void WriteMeshList(DataWriter& data, uint32_t countField, const std::vector<Mesh>& meshes,
                   const Declarations& declaration, uint32_t version) {
    data.Sink().Put32(countField, static_cast<uint32_t>(meshes.size()));
    if (meshes.empty()) {
        return;
    }
    const uint32_t list = data.Reserve(static_cast<uint32_t>(meshes.size() * 4));
    data.Offset(countField + 4, list);
    for (size_t m = 0; m < meshes.size(); ++m) {
        const uint32_t record = data.Reserve(kMeshSize);
        data.Offset(list + static_cast<uint32_t>(m) * 4, record);
        WriteMesh(data, record, meshes[m], declaration, version);
    }
}

void WriteGroup(DataWriter& data, uint32_t record, const MeshGroup& group, const Declarations& declaration,
                uint32_t version) {
    ByteSink& sink = data.Sink();
    const uint32_t name = record + kGroupFixedSize;
    for (size_t i = 0; i < group.name.size(); ++i) {
        sink.Put8(name + i, static_cast<uint8_t>(group.name[i]));
    }
    sink.Put8(name + group.name.size(), 0);
    sink.Align(4);
    WriteMeshList(data, record + 0, group.opaque, declaration, version);
    WriteMeshList(data, record + 8, group.transparent, declaration, version);
    WriteMeshList(data, record + 16, group.punchThrough, declaration, version);
    sink.Put32(record + 24, 0);  // no special categories
}

void WriteNodes(DataWriter& data, uint32_t context, const ModelDesc& model) {
    ByteSink& sink = data.Sink();
    sink.Put32(context + 16, static_cast<uint32_t>(model.nodes.size()));
    if (model.nodes.empty()) {
        return;
    }
    const uint32_t list = data.Reserve(static_cast<uint32_t>(model.nodes.size() * 4));
    data.Offset(context + 20, list);
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        const uint32_t record = data.Reserve(kNodeSize);
        data.Offset(list + static_cast<uint32_t>(n) * 4, record);
        sink.Put32(record + 0, model.nodes[n].parent);
        data.NameOffset(record + 4, model.nodes[n].name);
    }
    const uint32_t matrices = data.Reserve(static_cast<uint32_t>(model.nodes.size() * kMatrixSize));
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        for (size_t e = 0; e < 16; ++e) {
            data.PutFloat(matrices + static_cast<uint32_t>(n * kMatrixSize + e * 4), model.nodes[n].matrix[e]);
        }
    }
    data.Offset(context + 24, matrices);
}

bool AnyMeshBlended(const ModelDesc& model, bool wide) {
    for (const MeshGroup& group : model.groups) {
        for (const auto* list : {&group.opaque, &group.transparent, &group.punchThrough}) {
            for (const Mesh& mesh : *list) {
                if (mesh.blended && mesh.wideIndices == wide) return true;
            }
        }
    }
    return false;
}

void WriteContext(DataWriter& data, uint32_t context, const ModelDesc& model) {
    WriteNodes(data, context, model);
    data.Sink().Put32(context + 0, static_cast<uint32_t>(model.groups.size()));
    Declarations declaration;
    declaration.plain = WriteDeclaration(data, kDeclaration);
    if (AnyMeshBlended(model, false)) declaration.blended = WriteDeclaration(data, kBlendedDeclaration);
    if (AnyMeshBlended(model, true)) declaration.wide = WriteDeclaration(data, kWideBlendedDeclaration);
    if (model.groups.empty()) return;
    const uint32_t list = data.Reserve(static_cast<uint32_t>(model.groups.size() * 4));
    data.Offset(context + 4, list);
    for (size_t g = 0; g < model.groups.size(); ++g) {
        const uint32_t record = data.Reserve(kGroupFixedSize);
        data.Offset(list + static_cast<uint32_t>(g) * 4, record);
        WriteGroup(data, record, model.groups[g], declaration, model.version);
    }
}

// The node form: a "Model   " node holding the optional "Topology" node, the "Contexts"
// node with the context and the "NodesExt" node with the nodes' attributes.
void WriteNodeForm(DataWriter& data, const ModelDesc& model) {
    NodeListWriter nodes(data);
    const uint32_t outer = nodes.Open("Model   ", 0);
    if (model.userBox.has_value()) nodes.Close(nodes.Open("UserAABB", 1), false, false);
    if (model.topology.has_value()) nodes.Close(nodes.Open("Topology", *model.topology), false, false);
    const uint32_t contexts = nodes.Open("Contexts", model.version);
    const uint32_t context = data.Reserve(kContextSize);
    WriteContext(data, context, model);
    if (model.userBox.has_value()) {
        const uint32_t box = data.Reserve(6 * 4);
        for (uint32_t i = 0; i < 6; ++i) data.PutFloat(box + 4 * i, (*model.userBox)[i]);
        data.Offset(context + 28, box);
    }
    data.WriteNames();
    nodes.Close(contexts, model.nodeAttributes.empty(), false);
    if (!model.nodeAttributes.empty()) {
        const uint32_t extension = nodes.Open("NodesExt", 0);
        for (size_t i = 0; i < model.nodeAttributes.size(); ++i) {
            const NodeAttributes& node = model.nodeAttributes[i];
            const uint32_t parameters = nodes.Open("NodePrms", node.node);
            const uint32_t attributes = nodes.Open("SCAParam", 0);
            WriteAttributeNodes(nodes, data, node.attributes);
            nodes.Close(attributes, true, true);
            nodes.Close(parameters, i + 1 == model.nodeAttributes.size(), true);
        }
        nodes.Close(extension, true, true);
    }
    nodes.Close(outer, true, true);
}

}  // namespace

std::optional<Bytes> WriteModel(const ModelDesc& model, std::string* error, bool resolved) {
    if (!CheckModel(model, error)) {
        return std::nullopt;
    }
    DataWriter data;
    BlockForm form;
    form.version = model.version;
    form.resolved = resolved;
    if (model.nodeForm) {
        form.flagged = true;
        WriteNodeForm(data, model);
    } else {
        WriteContext(data, data.Reserve(kContextSize), model);
    }
    Bytes bytes = FinishBlock(data, form);
    if (bytes.empty()) {
        *error = "the model passes the 2 GiB a block's size word holds";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace modelwriter
