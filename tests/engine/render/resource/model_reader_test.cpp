#include "engine/render/resource/model_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shared_object_registry.h"
#include "engine/render/base/name_symbol.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_builder.h"
#include "engine/render/resource/vertex_layout.h"
#include "engine/render/resource/geometry_buffer_builder.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/engine/render/resource/material_model_data.h"
#include "tools/model_writer/model_writer.h"

namespace rk::vadrel {
namespace {

using testing_data::Resolved;

modelwriter::Vertex At(float x, float y, float z) {
    modelwriter::Vertex v;
    v.position = {x, y, z};
    return v;
}

modelwriter::Mesh Quad(const std::string& material, float offset) {
    modelwriter::Mesh mesh;
    mesh.material = material;
    mesh.vertices = {At(offset, 0, 0), At(offset + 1, 0, 0), At(offset, 2, 0), At(offset + 1, 2, 3)};
    mesh.indices = {0, 1, 2, 3};
    return mesh;
}

modelwriter::ModelDesc TwoGroupModel() {
    modelwriter::ModelDesc model;
    std::array<float, 16> arm = {};
    for (int e = 0; e < 16; ++e) arm[e] = static_cast<float>(e);
    model.nodes = {{"mr_root", modelwriter::kNoParent, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
                   {"mr_arm", 0, arm}};
    modelwriter::MeshGroup body;
    body.name = "mr_body";
    body.opaque = {Quad("mr_stone", 0), Quad("mr_moss", 10)};
    body.punchThrough = {Quad("mr_leaf", -5)};
    modelwriter::MeshGroup glass;
    glass.name = "mr_glass";
    glass.transparent = {Quad("mr_window", 20)};
    // A strip restart's index is no vertex: it must not widen the box.
    glass.transparent[0].indices = {0, 1, modelwriter::kStripRestart, 2, 3};
    model.groups = {body, glass};
    return model;
}

std::vector<uint8_t> WrittenBlock(const modelwriter::ModelDesc& model) {
    std::string error;
    std::optional<std::vector<uint8_t>> block = modelwriter::WriteModel(model, &error);
    EXPECT_TRUE(block.has_value()) << error;
    return Resolved(block.value_or(std::vector<uint8_t>{}));
}

// A rendering device over the recording device, for the buffers a model makes.
struct RecordingDeviceFixture {
    RecordingDeviceFixture() {
        native = new platform::gpu::RecordingDevice();
        EXPECT_TRUE(ImplGpu::CreateRenderingDeviceGpu(native, &device, &context));
    }
    ~RecordingDeviceFixture() {
        if (context != nullptr) context->Release();
        if (device != nullptr) device->Release();
        EXPECT_EQ(native->GetLiveObjectCount(), 0u) << "every buffer and layout was given back";
        native->Release();
    }
    platform::gpu::RecordingDevice* native = nullptr;
    ImplGpu::RenderingDeviceGpu* device = nullptr;
    ImplGpu::RenderingContextGpu* context = nullptr;
};

// A model read as the loader reads it: a first pass plans the geometry buffers and makes them,
// a second fills them, after which the reader holds the vertex and index data as the buffers
// took them.
struct TwoPassRead {
    void Run(const ModelLevelSource& level) {
        ASSERT_TRUE(reader.ReadModel(&level, 1)) << reader.Reason();
        ASSERT_TRUE(builder.PlanMemory(buffers));
        ASSERT_TRUE(buffers.Allocate());
        ASSERT_NE(builder.CreateMeshResource(buffers), nullptr);
        ASSERT_TRUE(reader.ReadModel(&level, 1)) << reader.Reason();
    }
    ModelBuilder builder;
    ModelReader reader{builder};
    GeometryBufferBuilder buffers;
};

TEST(ModelReaderTest, MeshGroupsBecomeMeshesPerCategoryWithTheirDrawItemsAndBoxes) {
    const std::vector<uint8_t> block = WrittenBlock(TwoGroupModel());
    const ModelLevelSource level{0, block.data(), block.size()};
    RecordingDeviceFixture gpu;
    const char* reason = nullptr;
    MeshResource* model = BuildModel(gpu.device, &level, 1, &reason);
    ASSERT_NE(model, nullptr) << reason;
    std::vector<std::string> meshes;
    for (uint32_t i = 0; i < model->GetMeshCount(); ++i) {
        const MeshRecord* mesh = model->GetMesh(i);
        meshes.push_back(std::string(mesh->renderGroup->GetText()) + "/" + mesh->name->GetText() + " x" +
                         std::to_string(mesh->drawItemCount));
    }
    // The glass group has only transparent meshes: it never names the opaque category.
    EXPECT_EQ(meshes, (std::vector<std::string>{"mr_body/opaque x2", "mr_body/punchthrough x1",
                                                "mr_glass/transparent x1"}));
    std::vector<std::string> materials;
    for (uint32_t i = 0; i < model->GetMaterialCount(); ++i) materials.push_back(model->GetMaterialName(i)->GetText());
    EXPECT_EQ(materials, (std::vector<std::string>{"mr_stone", "mr_moss", "mr_leaf", "mr_window"}));
    ASSERT_EQ(model->GetDrawItemCount(), 4u);
    const float boxes[4][6] = {{0, 0, 0, 1, 2, 3}, {10, 0, 0, 11, 2, 3}, {-5, 0, 0, -4, 2, 3}, {20, 0, 0, 21, 2, 3}};
    for (uint32_t i = 0; i < 4; ++i) {
        const auto* item = static_cast<const GeometryDrawItem*>(model->GetDrawItem(i));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(std::vector<float>(item->boxMin, item->boxMin + 3), std::vector<float>(boxes[i], boxes[i] + 3)) << i;
        EXPECT_EQ(std::vector<float>(item->boxMax, item->boxMax + 3), std::vector<float>(boxes[i] + 3, boxes[i] + 6))
            << i;
        EXPECT_EQ(item->topology, 4u);
        ASSERT_EQ(item->subDrawCount, 1u);
        EXPECT_EQ(item->subDraws[0].startOffset, 64u * i) << "index ranges start on 64 bytes";
        EXPECT_EQ(item->vertexSlots[0].offset, 192u * i) << "4 vertices of 36 bytes, rounded to 64";
        EXPECT_EQ(item->vertexSlots[0].stride, 36u);
        EXPECT_NE(item->indexBuffer, nullptr);
        EXPECT_NE(item->vertexSlots[0].buffer, nullptr);
    }
    EXPECT_EQ(static_cast<const GeometryDrawItem*>(model->GetDrawItem(3))->subDraws[0].indexCount, 5u);
    ASSERT_EQ(model->GetNodeCount(), 2u);
    EXPECT_STREQ(model->GetNodeName(1), "mr_arm");
    EXPECT_EQ(model->GetNodeParent(1), 0u);
    // The file's matrix is stored transposed: element (r, c) comes from (c, r).
    ASSERT_NE(model->GetNodeMatrix(1), nullptr);
    EXPECT_EQ(model->GetNodeMatrix(1)[1], 4.0f);
    EXPECT_EQ(model->GetNodeMatrix(1)[4], 1.0f);
    EXPECT_EQ(model->GetNodeMatrix(1)[15], 15.0f);
    EXPECT_EQ(model->GetBoundingBox()[0], -5.0f);
    EXPECT_EQ(model->GetBoundingBox()[3], 21.0f);
    model->Release();
}

TEST(ModelReaderTest, TheNodeFormTakesItsTopologyAndGivesNodesTheirAttributeMaterials) {
    struct Case {
        std::optional<uint32_t> topology;
        uint32_t expected;
    };
    for (const Case& c : {Case{std::nullopt, 4}, Case{3, 3}}) {
        modelwriter::ModelDesc desc = TwoGroupModel();
        desc.nodeForm = true;
        desc.topology = c.topology;
        desc.nodeAttributes = {{1, {{"Zmr_node", 5, ""}}}};
        const std::vector<uint8_t> block = WrittenBlock(desc);
        const ModelLevelSource level{0, block.data(), block.size()};
        const char* reason = nullptr;
        MeshResource* model = BuildModel(nullptr, &level, 1, &reason);
        ASSERT_NE(model, nullptr) << reason;
        EXPECT_EQ(model->GetDrawItemCount(), 4u);
        EXPECT_EQ(static_cast<const GeometryDrawItem*>(model->GetDrawItem(0))->topology, c.expected);
        EXPECT_EQ(model->GetNodeMaterial(0), nullptr);
        const Material* material = model->GetNodeMaterial(1);
        ASSERT_NE(material, nullptr) << "node 1's attributes";
        NameSymbol group("OtherAttribute");
        NameSymbol key("Zmr_node");
        MaterialAttribute attribute;
        ASSERT_EQ(material->FindAttributes(group.GetEntry(), key.GetEntry(), &attribute, 1), 1u);
        EXPECT_EQ(attribute.value[0], 5u);
        model->Release();
    }
}

TEST(ModelReaderTest, AUserBoxReplacesTheBoxOfTheDrawItems) {
    modelwriter::ModelDesc desc = TwoGroupModel();
    desc.nodeForm = true;
    desc.userBox = std::array<float, 6>{-1, 1, -2, 2, -3, 3};
    const std::vector<uint8_t> block = WrittenBlock(desc);
    const ModelLevelSource level{0, block.data(), block.size()};
    const char* reason = nullptr;
    MeshResource* model = BuildModel(nullptr, &level, 1, &reason);
    ASSERT_NE(model, nullptr) << reason;
    EXPECT_EQ(std::vector<float>(model->GetBoundingBox(), model->GetBoundingBox() + 6),
              (std::vector<float>{-1, -2, -3, 1, 2, 3}));
    model->Release();
}

TEST(ModelReaderTest, BoneListsOfEitherWidthLoadAndTooManyBonesAreRefused) {
    for (uint32_t version : {5u, 6u}) {
        modelwriter::ModelDesc desc = TwoGroupModel();
        desc.version = version;
        desc.groups[0].opaque[0].bones = {3, 0, 1};
        const std::vector<uint8_t> block = WrittenBlock(desc);
        const ModelLevelSource level{0, block.data(), block.size()};
        const char* reason = nullptr;
        MeshResource* model = BuildModel(nullptr, &level, 1, &reason);
        ASSERT_NE(model, nullptr) << version << ": " << reason;
        model->Release();
    }
    modelwriter::ModelDesc desc = TwoGroupModel();
    desc.groups[0].opaque[0].bones.assign(ModelReader::kMaxBones + 1, 0);
    const std::vector<uint8_t> block = WrittenBlock(desc);
    const ModelLevelSource level{0, block.data(), block.size()};
    const char* reason = nullptr;
    EXPECT_EQ(BuildModel(nullptr, &level, 1, &reason), nullptr);
    EXPECT_STREQ(reason, "a mesh has more bones than its palette holds");
}

TEST(ModelReaderTest, TheReaderConvertsVerticesAndCopiesIndicesNatively) {
    modelwriter::ModelDesc model;
    modelwriter::MeshGroup group;
    group.name = "mr_one";
    group.opaque = {Quad("mr_stone", 7)};
    group.opaque[0].vertices[1].color = 0x11223344u;
    model.groups = {group};
    const std::vector<uint8_t> block = WrittenBlock(model);
    const ModelLevelSource level{0, block.data(), block.size()};
    TwoPassRead read;
    ASSERT_NO_FATAL_FAILURE(read.Run(level));
    const ModelReader& reader = read.reader;
    const std::vector<uint8_t>& vertices = reader.GetVertexData();
    ASSERT_EQ(vertices.size(), 192u);
    float x;
    std::memcpy(&x, &vertices[36], 4);
    EXPECT_EQ(x, 8.0f);
    uint32_t color;
    std::memcpy(&color, &vertices[36 + 32], 4);
    EXPECT_EQ(color, 0x11223344u);
    uint16_t index;
    std::memcpy(&index, &reader.GetIndexData()[6], 2);
    EXPECT_EQ(index, 3u);
}

// A blended mesh's weights keep their order and its blend indices go through its bone list
// to the model's nodes; every draw item holds the shared vertex-format record of its layout,
// the blend elements right after the position and the normal, the indices in bytes.
TEST(ModelReaderTest, BlendedVerticesReadBackAndDrawItemsHoldTheirFormatRecord) {
    modelwriter::ModelDesc model = TwoGroupModel();
    model.groups.resize(1);
    modelwriter::Mesh& mesh = model.groups[0].opaque[0];
    mesh.blended = true;
    mesh.bones = {1, 0};
    mesh.vertices[2].blendWeights = {200, 55, 0, 0};
    mesh.vertices[2].blendIndices = {0, 1, 1, 0};
    const std::vector<uint8_t> block = WrittenBlock(model);
    const ModelLevelSource level{0, block.data(), block.size()};
    RecordingDeviceFixture gpu;
    const char* reason = nullptr;
    MeshResource* built = BuildModel(gpu.device, &level, 1, &reason);
    ASSERT_NE(built, nullptr) << reason;
    ASSERT_EQ(built->GetDrawItemCount(), 3u);
    const auto* blended = static_cast<const GeometryDrawItem*>(built->GetDrawItem(0));
    const auto* plain = static_cast<const GeometryDrawItem*>(built->GetDrawItem(1));
    auto* format = blended->secondBuffer != nullptr ? static_cast<ImplGpu::VertexFormatGpu*>(
                                                          blended->secondBuffer->QueryInterface(ImplGpu::kTagVertexFormat))
                                                    : nullptr;
    ASSERT_NE(format, nullptr);
    const ImplGpu::VertexFormatGpu::Elements& elements = format->GetElements();
    ASSERT_GE(elements.count, 6u);
    const uint8_t semantics[] = {kVertexPosition, kVertexNormal, kVertexBlendWeight, kVertexBlendIndices,
                                 kVertexTexcoord, kVertexColor};
    for (uint32_t i = 0; i < std::size(semantics); ++i) EXPECT_EQ(elements.elements[i].semantic, semantics[i]) << i;
    EXPECT_EQ(elements.elements[2].offset, 36u);
    EXPECT_EQ(elements.elements[3].offset, 40u);
    EXPECT_EQ(elements.elements[3].surfaceFormat, 3u) << "byte indices";
    ASSERT_NE(plain->secondBuffer, nullptr);
    EXPECT_NE(plain->secondBuffer, blended->secondBuffer) << "the plain mesh has a layout of its own";

    // The vertices as the geometry buffer took them: the third vertex's weights and its
    // indices mapped through the bone list {1, 0}.
    const uint32_t blendedStride = blended->vertexSlots[0].stride;
    EXPECT_EQ(blendedStride, modelwriter::kBlendedVertexStride);
    built->Release();
    TwoPassRead read;
    ASSERT_NO_FATAL_FAILURE(read.Run(level));
    const ModelReader& reader = read.reader;
    const uint8_t* third = reader.GetVertexData().data() + 2 * blendedStride;
    EXPECT_EQ(std::vector<uint8_t>(third + 36, third + 40), (std::vector<uint8_t>{200, 55, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(third + 40, third + 44), (std::vector<uint8_t>{1, 0, 0, 1}));
}

// Sixteen-bit blend indices go through the bone list to the model's own nodes, past 255
// too: a model of 300 nodes whose mesh's bone list names node 299 keeps 299 in its
// vertices, in a layout of 16-bit indices.
TEST(ModelReaderTest, WideBlendIndicesNameNodesPast255) {
    modelwriter::ModelDesc model = TwoGroupModel();
    model.groups.resize(1);
    for (uint32_t n = static_cast<uint32_t>(model.nodes.size()); n < 300; ++n) {
        model.nodes.push_back({"mr_node_" + std::to_string(n), 0, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}});
    }
    modelwriter::Mesh& mesh = model.groups[0].opaque[0];
    mesh.blended = true;
    mesh.wideIndices = true;
    mesh.bones = {299, 0};
    mesh.vertices[2].blendWeights = {255, 0, 0, 0};
    mesh.vertices[2].blendIndices = {0, 1, 1, 0};
    const std::vector<uint8_t> block = WrittenBlock(model);
    const ModelLevelSource level{0, block.data(), block.size()};
    TwoPassRead read;
    ASSERT_NO_FATAL_FAILURE(read.Run(level));
    const ModelReader& reader = read.reader;
    const uint8_t* third = reader.GetVertexData().data() + 2 * modelwriter::kWideBlendedVertexStride;
    uint16_t indices[4];
    std::memcpy(indices, third + 40, sizeof(indices));
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 4), (std::vector<uint16_t>{299, 0, 0, 299}));
}

TEST(ModelReaderTest, LevelsOfDetailBecomeMeshGroupsOfOneModel) {
    modelwriter::ModelDesc coarse = TwoGroupModel();
    coarse.groups.pop_back();
    const std::vector<uint8_t> fine = WrittenBlock(TwoGroupModel());
    const std::vector<uint8_t> low = WrittenBlock(coarse);
    const ModelLevelSource levels[] = {{0, fine.data(), fine.size()}, {1, low.data(), low.size()}};
    const char* reason = nullptr;
    MeshResource* model = BuildModel(nullptr, levels, 2, &reason);
    ASSERT_NE(model, nullptr) << reason;
    ASSERT_EQ(model->GetMeshGroupCount(), 2u);
    EXPECT_EQ(model->GetMeshGroup(0)->drawItemCount, 4u);
    EXPECT_EQ(model->GetMeshGroup(1)->drawItemCount, 3u);
    model->Release();
}

// Spoiled records: a reason and no model, nothing read outside the data.
TEST(ModelReaderTest, RecordsOutsideTheirDataAreRefused) {
    const std::vector<uint8_t> good = WrittenBlock(TwoGroupModel());
    auto setNative = [](std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); };
    // The writer's layout: data from 32, the context's group list offset at data + 4, the
    // node list at data + 20.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    const Case cases[] = {
        {"a group list outside", [&](auto& b) { setNative(b, 32 + 4, 1 << 30); }},
        {"a backward offset before the data", [&](auto& b) { setNative(b, 32 + 20, -4096); }},
        {"a group count past its list", [](auto& b) { b[32 + 0] = 0x40; }},
        {"a node count past its list", [](auto& b) { b[32 + 16] = 0x7F; }},
        {"a context offset outside", [](auto& b) { b[12] = 0x7F; }},
        {"a block cut short", [](auto& b) { b.resize(b.size() / 2); }},
        {"a header only", [](auto& b) { b.resize(8); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block = good;
        c.spoil(block);
        const ModelLevelSource level{0, block.data(), block.size()};
        const char* reason = nullptr;
        MeshResource* model = BuildModel(nullptr, &level, 1, &reason);
        EXPECT_EQ(model, nullptr) << c.what;
        EXPECT_NE(reason, nullptr) << c.what;
        if (model != nullptr) model->Release();
    }
}

TEST(ModelReaderTest, AnIndexPastItsMeshsVerticesIsRefused) {
    std::vector<uint8_t> block = WrittenBlock(TwoGroupModel());
    // The first mesh's indices follow its 36-byte record; find them by their values.
    const uint8_t first[] = {0, 0, 0, 1, 0, 2, 0, 3};
    auto found = std::search(block.begin(), block.end(), std::begin(first), std::end(first));
    ASSERT_NE(found, block.end());
    found[7] = 9;
    const ModelLevelSource level{0, block.data(), block.size()};
    const char* reason = nullptr;
    EXPECT_EQ(BuildModel(nullptr, &level, 1, &reason), nullptr);
    EXPECT_STREQ(reason, "an index lies past its mesh's vertices");
}

}  // namespace
}  // namespace rk::vadrel
