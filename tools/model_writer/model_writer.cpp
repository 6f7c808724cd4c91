#include "tools/model_writer/model_writer.h"

#include <bit>
#include <cstring>
#include <map>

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
// The plain form's first word is the block size with bit 31 clear.
constexpr uint64_t kLargestPlainBlock = 0x7FFFFFFF;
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

// The data part of the block: positions are counted from its start. Every offset field is
// remembered for the table, with the label of the place it must point at once that exists.
class DataWriter {
public:
    DataWriter() : sink_(true) {}

    ByteSink& Sink() { return sink_; }
    uint32_t Position() const { return static_cast<uint32_t>(sink_.Size()); }
    uint32_t Reserve(uint32_t size) {
        const uint32_t at = Position();
        sink_.Reserve(at + size);
        return at;
    }
    void Offset(uint32_t field, uint32_t target) {
        sink_.Put32(field, target);
        fields_.push_back(field);
    }
    // An offset to a name; equal names share one copy.
    void NameOffset(uint32_t field, const std::string& name) { pendingNames_.push_back({field, name}); }
    void PutFloat(uint32_t at, float value) { sink_.Put32(at, std::bit_cast<uint32_t>(value)); }

    void WriteNames() {
        std::map<std::string, uint32_t> placed;
        for (const auto& [field, name] : pendingNames_) {
            auto found = placed.find(name);
            if (found == placed.end()) {
                found = placed.emplace(name, static_cast<uint32_t>(sink_.AppendText(name))).first;
            }
            Offset(field, found->second);
        }
        sink_.Align(4);
    }
    const std::vector<uint32_t>& Fields() const { return fields_; }

private:
    struct PendingName {
        uint32_t field;
        std::string name;
    };
    ByteSink sink_;
    std::vector<uint32_t> fields_;
    std::vector<PendingName> pendingNames_;
};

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

uint32_t WriteDeclaration(DataWriter& data) {
    const uint32_t at = data.Reserve(kDeclarationElementSize * (std::size(kDeclaration) + 1));
    ByteSink& sink = data.Sink();
    uint32_t element = at;
    for (const DeclarationElement& e : kDeclaration) {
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

void WriteMesh(DataWriter& data, uint32_t record, const Mesh& mesh, uint32_t declaration) {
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
    sink.Put32(record + 16, kVertexStride);
    const uint32_t vertices = data.Reserve(static_cast<uint32_t>(mesh.vertices.size() * kVertexStride));
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        const Vertex& vertex = mesh.vertices[v];
        const uint32_t at = vertices + static_cast<uint32_t>(v) * kVertexStride;
        for (int c = 0; c < 3; ++c) {
            data.PutFloat(at + 4 * c, vertex.position[c]);
            data.PutFloat(at + 12 + 4 * c, vertex.normal[c]);
        }
        data.PutFloat(at + 24, vertex.uv[0]);
        data.PutFloat(at + 28, vertex.uv[1]);
        sink.Put32(at + 32, vertex.color);
    }
    data.Offset(record + 20, vertices);
    data.Offset(record + 24, declaration);
    sink.Put32(record + 28, 0);  // no bones: the mesh is not skinned
}

// A count and an array of offsets of mesh records, written after the array.
void WriteMeshList(DataWriter& data, uint32_t countField, const std::vector<Mesh>& meshes, uint32_t declaration) {
    data.Sink().Put32(countField, static_cast<uint32_t>(meshes.size()));
    if (meshes.empty()) {
        return;
    }
    const uint32_t list = data.Reserve(static_cast<uint32_t>(meshes.size() * 4));
    data.Offset(countField + 4, list);
    for (size_t m = 0; m < meshes.size(); ++m) {
        const uint32_t record = data.Reserve(kMeshSize);
        data.Offset(list + static_cast<uint32_t>(m) * 4, record);
        WriteMesh(data, record, meshes[m], declaration);
    }
}

void WriteGroup(DataWriter& data, uint32_t record, const MeshGroup& group, uint32_t declaration) {
    ByteSink& sink = data.Sink();
    const uint32_t name = record + kGroupFixedSize;
    for (size_t i = 0; i < group.name.size(); ++i) {
        sink.Put8(name + i, static_cast<uint8_t>(group.name[i]));
    }
    sink.Put8(name + group.name.size(), 0);
    sink.Align(4);
    WriteMeshList(data, record + 0, group.opaque, declaration);
    WriteMeshList(data, record + 8, group.transparent, declaration);
    WriteMeshList(data, record + 16, group.punchThrough, declaration);
    sink.Put32(record + 24, 0);  // no special categories
}

void WriteNodes(DataWriter& data, const ModelDesc& model) {
    ByteSink& sink = data.Sink();
    sink.Put32(16, static_cast<uint32_t>(model.nodes.size()));
    if (model.nodes.empty()) {
        return;
    }
    const uint32_t list = data.Reserve(static_cast<uint32_t>(model.nodes.size() * 4));
    data.Offset(20, list);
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
    data.Offset(24, matrices);
}

}  // namespace

std::optional<Bytes> WriteModel(const ModelDesc& model, std::string* error, bool resolved) {
    if (!CheckModel(model, error)) {
        return std::nullopt;
    }
    DataWriter data;
    data.Reserve(kContextSize);
    WriteNodes(data, model);
    data.Sink().Put32(0, static_cast<uint32_t>(model.groups.size()));
    const uint32_t declaration = WriteDeclaration(data);
    if (!model.groups.empty()) {
        const uint32_t list = data.Reserve(static_cast<uint32_t>(model.groups.size() * 4));
        data.Offset(4, list);
        for (size_t g = 0; g < model.groups.size(); ++g) {
            const uint32_t record = data.Reserve(kGroupFixedSize);
            data.Offset(list + static_cast<uint32_t>(g) * 4, record);
            WriteGroup(data, record, model.groups[g], declaration);
        }
    }
    data.WriteNames();

    ByteSink block(true);
    block.Reserve(kDataStart);
    block.Append(data.Sink().Data().data(), data.Sink().Size());
    const uint32_t table = static_cast<uint32_t>(block.Size());
    block.Put32(table, static_cast<uint32_t>(data.Fields().size()));
    for (size_t i = 0; i < data.Fields().size(); ++i) {
        block.Put32(table + 4 + 4 * i, data.Fields()[i]);
    }
    if (block.Size() > kLargestPlainBlock) {
        *error = "the model takes " + std::to_string(block.Size()) + " bytes, more than a block's size word holds";
        return std::nullopt;
    }
    block.Put32(0, static_cast<uint32_t>(block.Size()));
    block.Put32(4, model.version);
    block.Put32(12, kDataStart);
    block.Put32(16, table);
    Bytes bytes = std::move(block.Data());
    if (resolved) {
        for (uint32_t field : data.Fields()) {
            const uint64_t at = uint64_t{kDataStart} + field;
            const uint32_t stored = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                                    (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
            const uint32_t relative = stored - field;
            std::memcpy(&bytes[at], &relative, sizeof(relative));
        }
    }
    return bytes;
}

}  // namespace modelwriter
