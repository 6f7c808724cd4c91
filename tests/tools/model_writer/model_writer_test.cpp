#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tools/model_writer/model_writer.h"

namespace modelwriter {
namespace {

// Reads a written block the way the engine's model reader does: resolve every listed offset
// field to a native offset relative to the field itself, then walk the context, the node and
// mesh-group records and the meshes by those offsets alone. A field missing from the table
// would stay a big-endian position and send the walk astray.
class ResolvedModel {
public:
    explicit ResolvedModel(Bytes bytes) : bytes_(std::move(bytes)) {
        data_ = Be32(12);
        const uint32_t table = Be32(16);
        const uint32_t count = Be32(table);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t field = Be32(table + 4 + 4 * i) & ~3u;
            const uint32_t stored = Be32(data_ + field);
            const uint32_t resolved = stored - field;
            std::memcpy(&bytes_[data_ + field], &resolved, 4);
        }
    }

    [[nodiscard]] uint32_t Be32(uint32_t at) const {
        return (uint32_t{bytes_.at(at)} << 24) | (uint32_t{bytes_.at(at + 1)} << 16) |
               (uint32_t{bytes_.at(at + 2)} << 8) | uint32_t{bytes_.at(at + 3)};
    }
    [[nodiscard]] uint16_t Be16(uint32_t at) const {
        return static_cast<uint16_t>((bytes_.at(at) << 8) | bytes_.at(at + 1));
    }
    [[nodiscard]] float BeFloat(uint32_t at) const { return std::bit_cast<float>(Be32(at)); }
    // The block position an offset field at `field` (a block position) points at.
    [[nodiscard]] uint32_t Follow(uint32_t field) const {
        int32_t relative = 0;
        std::memcpy(&relative, &bytes_.at(field), 4);
        return field + static_cast<uint32_t>(relative);
    }
    [[nodiscard]] std::string Text(uint32_t at) const {
        return std::string(reinterpret_cast<const char*>(&bytes_.at(at)));
    }
    [[nodiscard]] uint32_t Context() const { return data_; }
    [[nodiscard]] size_t Size() const { return bytes_.size(); }

private:
    Bytes bytes_;
    uint32_t data_ = 0;
};

Vertex MakeVertex(float x, float y, uint32_t color) {
    Vertex v;
    v.position = {x, y, 0.5f};
    v.normal = {0, 0, -1};
    v.uv = {x * 0.25f, 1 - y};
    v.color = color;
    return v;
}

Mesh MakeQuad(const std::string& material, float origin) {
    Mesh mesh;
    mesh.material = material;
    for (int i = 0; i < 4; ++i) {
        mesh.vertices.push_back(MakeVertex(origin + (i & 1), static_cast<float>(i >> 1), 0xFF102030u + i));
    }
    mesh.indices = {0, 1, 2, kStripRestart, 1, 3, 2};
    return mesh;
}

ModelDesc MakeModel() {
    ModelDesc model;
    model.nodes = {{"root", kNoParent, {}}, {"arm", 0, {}}};
    model.nodes[1].matrix[3] = 7.0f;  // a translation in the stored row order
    model.groups.push_back({"body", {MakeQuad("blob_red", 0), MakeQuad("blob_red", 2)}, {MakeQuad("glass", 4)}, {}});
    model.groups.push_back({"shadow", {}, {}, {MakeQuad("cutout", 8)}});
    return model;
}

struct ReadMesh {
    std::string material;
    std::vector<uint16_t> indices;
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    uint32_t declarationElements = 0;
};

ReadMesh ReadMeshAt(const ResolvedModel& file, uint32_t mesh) {
    ReadMesh read;
    read.material = file.Text(file.Follow(mesh + 0));
    const uint32_t indices = file.Follow(mesh + 8);
    for (uint32_t i = 0; i < file.Be32(mesh + 4); ++i) {
        read.indices.push_back(file.Be16(indices + 2 * i));
    }
    const uint32_t stride = file.Be32(mesh + 16);
    const uint32_t vertices = file.Follow(mesh + 20);
    for (uint32_t v = 0; v < file.Be32(mesh + 12); ++v) {
        for (uint32_t c = 0; c < 3; ++c) {
            read.positions.push_back(file.BeFloat(vertices + v * stride + 4 * c));
        }
        read.colors.push_back(file.Be32(vertices + v * stride + 32));
    }
    uint32_t element = file.Follow(mesh + 24);
    while (file.Be16(element) != kDeclarationEnd) {
        ++read.declarationElements;
        element += 12;
    }
    EXPECT_EQ(file.Be32(mesh + 28), 0u) << "bone count";
    return read;
}

std::vector<ReadMesh> ReadMeshList(const ResolvedModel& file, uint32_t countField) {
    std::vector<ReadMesh> meshes;
    const uint32_t count = file.Be32(countField);
    if (count == 0) {
        return meshes;
    }
    const uint32_t list = file.Follow(countField + 4);
    for (uint32_t m = 0; m < count; ++m) {
        meshes.push_back(ReadMeshAt(file, file.Follow(list + 4 * m)));
    }
    return meshes;
}

void ExpectSameMesh(const ReadMesh& read, const Mesh& written) {
    SCOPED_TRACE(written.material);
    EXPECT_EQ(read.material, written.material);
    EXPECT_EQ(read.indices, written.indices);
    ASSERT_EQ(read.colors.size(), written.vertices.size());
    for (size_t v = 0; v < written.vertices.size(); ++v) {
        for (size_t c = 0; c < 3; ++c) {
            EXPECT_EQ(read.positions[v * 3 + c], written.vertices[v].position[c]);
        }
        EXPECT_EQ(read.colors[v], written.vertices[v].color);
    }
    EXPECT_EQ(read.declarationElements, 4u);
}

TEST(ModelWriterTest, AWrittenModelReadsBackThroughItsResolvedOffsets) {
    const ModelDesc model = MakeModel();
    std::string error;
    std::optional<Bytes> bytes = WriteModel(model, &error);
    ASSERT_TRUE(bytes.has_value()) << error;
    const ResolvedModel file(*bytes);

    EXPECT_EQ(file.Be32(0), file.Size()) << "plain form: block size, bit 31 clear";
    EXPECT_EQ(file.Be32(4), model.version);
    const uint32_t context = file.Context();
    EXPECT_EQ(context % 16, 0u);

    ASSERT_EQ(file.Be32(context + 16), 2u);
    const uint32_t nodes = file.Follow(context + 20);
    const uint32_t matrices = file.Follow(context + 24);
    for (uint32_t n = 0; n < 2; ++n) {
        const uint32_t node = file.Follow(nodes + 4 * n);
        EXPECT_EQ(file.Be32(node), model.nodes[n].parent);
        EXPECT_EQ(file.Text(file.Follow(node + 4)), model.nodes[n].name);
        for (uint32_t e = 0; e < 16; ++e) {
            EXPECT_EQ(file.BeFloat(matrices + 64 * n + 4 * e), model.nodes[n].matrix[e]);
        }
    }

    ASSERT_EQ(file.Be32(context), 2u);
    const uint32_t groups = file.Follow(context + 4);
    for (uint32_t g = 0; g < 2; ++g) {
        const MeshGroup& written = model.groups[g];
        const uint32_t group = file.Follow(groups + 4 * g);
        EXPECT_EQ(file.Text(group + 40), written.name);
        EXPECT_EQ(file.Be32(group + 24), 0u) << "special categories";
        const std::vector<Mesh>* lists[] = {&written.opaque, &written.transparent, &written.punchThrough};
        for (uint32_t category = 0; category < 3; ++category) {
            const std::vector<ReadMesh> read = ReadMeshList(file, group + 8 * category);
            ASSERT_EQ(read.size(), lists[category]->size()) << written.name << " category " << category;
            for (size_t m = 0; m < read.size(); ++m) {
                ExpectSameMesh(read[m], (*lists[category])[m]);
            }
        }
    }
}

TEST(ModelWriterTest, AModelWithoutNodesOrGroupsIsAnEmptyContext) {
    std::string error;
    std::optional<Bytes> bytes = WriteModel(ModelDesc{}, &error);
    ASSERT_TRUE(bytes.has_value()) << error;
    const ResolvedModel file(*bytes);
    EXPECT_EQ(file.Be32(file.Context()), 0u);
    EXPECT_EQ(file.Be32(file.Context() + 16), 0u);
    EXPECT_EQ(file.Be32(file.Be32(16)), 0u) << "no offset fields";
}

TEST(ModelWriterTest, ARecordTheReaderCouldNotFollowIsRefusedWithItsPlace) {
    struct Case {
        const char* what;
        void (*spoil)(ModelDesc&);
        const char* message;
    };
    const Case cases[] = {
        {"index past the vertices", [](ModelDesc& m) { m.groups[0].opaque[1].indices.push_back(4); },
         "mesh group body, material blob_red: index 4 past its 4 vertices"},
        {"too many vertices", [](ModelDesc& m) { m.groups[1].punchThrough[0].vertices.resize(0x10000); },
         "mesh group shadow, material cutout: 65536 vertices are more than 16-bit indices reach"},
        {"parent after the node", [](ModelDesc& m) { m.nodes[0].parent = 1; },
         "node root: parent 1 is not an earlier node"},
        {"node its own parent", [](ModelDesc& m) { m.nodes[1].parent = 1; },
         "node arm: parent 1 is not an earlier node"},
    };
    for (const Case& c : cases) {
        ModelDesc model = MakeModel();
        c.spoil(model);
        std::string error;
        EXPECT_FALSE(WriteModel(model, &error).has_value()) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
}

}  // namespace
}  // namespace modelwriter
