#include "engine/render/resource/model_builder.h"

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/geometry_buffer_builder.h"
#include "platform/gpu/recording/recording_device.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace rk::vadrel {
namespace {

// A node table over its own arrays; node k's matrix holds k + 1 in its first element.
struct BuilderNodeFixture {
    explicit BuilderNodeFixture(std::vector<const char*> texts, uint32_t capacity = 8)
        : names(capacity), matrices(capacity), remap(capacity, 0xFFFF) {
        for (const char* text : texts) symbols.emplace_back(text);
        for (uint32_t k = 0; k < texts.size(); ++k) {
            names[k] = symbols[k].GetEntry();
            matrices[k][0] = static_cast<float>(k + 1);
        }
        table = {names.data(), reinterpret_cast<float(*)[16]>(matrices.data()), remap.data(),
                 static_cast<uint32_t>(texts.size()), capacity};
    }
    [[nodiscard]] std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (uint32_t k = 0; k < table.count; ++k) out.emplace_back(table.names[k]->GetText());
        return out;
    }

    std::deque<NameSymbol> symbols;  // built in place: names do not move
    std::vector<NameSymbolEntry*> names;
    std::vector<std::array<float, 16>> matrices;
    std::vector<uint16_t> remap;
    ModelNodeTable table;
};

TEST(ModelBuilderTest, NodeNamesMergeByNameThenPrefixThenSuffix) {
    const char* const affixes[] = {"hi", "lo"};
    BuilderNodeFixture destination({"root", "lo_arm", "hi_leg", "arm_lo", "hi_eye"});
    BuilderNodeFixture source({"root", "hi_arm", "lo_leg", "arm_hi", "eye", "tail"});
    ASSERT_TRUE(ModelBuilder::MergeNodeNames(destination.table, source.table, affixes, 2));
    EXPECT_EQ(std::vector<uint16_t>(source.remap.begin(), source.remap.begin() + 6),
              (std::vector<uint16_t>{0, 1, 2, 3, 5, 6}));
    // The earlier-listed affix keeps its name; a prefixed and a bare name stay two nodes.
    EXPECT_EQ(destination.Texts(),
              (std::vector<std::string>{"root", "hi_arm", "hi_leg", "arm_hi", "hi_eye", "eye", "tail"}));
    EXPECT_EQ(destination.matrices[5][0], 5.0f) << "an appended node brings its matrix";
    EXPECT_EQ(destination.matrices[1][0], 2.0f) << "a matched node keeps the destination's matrix";
}

TEST(ModelBuilderTest, SharedNamesMergeIntoTheFirstTableAndOverflowIsRefused) {
    BuilderNodeFixture destination({"root", "spine"}, 3);
    BuilderNodeFixture same({"spine", "root"});
    ASSERT_TRUE(ModelBuilder::MergeNodeNames(destination.table, same.table, nullptr, 0));
    EXPECT_EQ(destination.table.count, 2u);
    EXPECT_EQ(same.remap[0], 1u);

    BuilderNodeFixture more({"head", "hand"});
    EXPECT_FALSE(ModelBuilder::MergeNodeNames(destination.table, more.table, nullptr, 0));
    EXPECT_EQ(destination.table.count, 3u);
    EXPECT_EQ(more.remap[0], 2u);
    EXPECT_EQ(more.remap[1], 0xFFFFu);
}


TEST(ModelBuilderTest, OnlyChangesOfTheDrawStateMarkItDirty) {
    ModelBuilder builder;
    const uint32_t buffers[] = {3, 4};
    const uint32_t offsets[] = {0, 16};
    const uint32_t strides[] = {12, 8};
    const uint32_t fourths[] = {0, 1};
    struct Step {
        const char* what;
        std::function<void()> set;
        bool dirties;
    };
    const Step steps[] = {
        {"level", [&] { EXPECT_TRUE(builder.SetLevel(0, 0)); }, true},
        {"same level", [&] { EXPECT_TRUE(builder.SetLevel(0, 0)); }, false},
        {"material", [&] { EXPECT_TRUE(builder.SetMaterial("builder_skin")); }, true},
        {"same material", [&] { EXPECT_TRUE(builder.SetMaterial("builder_skin")); }, false},
        {"streams", [&] { builder.SetVertexStreams(buffers, offsets, strides, fourths, 2); }, true},
        {"same streams", [&] { builder.SetVertexStreams(buffers, offsets, strides, fourths, 2); }, false},
        {"one stream fewer", [&] { builder.SetVertexStreams(buffers, offsets, strides, fourths, 1); }, true},
        {"topology", [&] { builder.SetTopology(3); }, true},
        {"same topology", [&] { builder.SetTopology(3); }, false},
        {"key", [&] { builder.SetDrawKey(7); }, true},
        {"mesh", [&] { builder.SetMeshName("builder_body"); }, true},
        {"same mesh", [&] { builder.SetMeshName("builder_body"); }, false},
        {"group", [&] { builder.SetGroupName("opaque"); }, true},
        {"same group", [&] { builder.SetGroupName("opaque"); }, false},
    };
    for (const Step& step : steps) {
        builder.ClearDirty();
        step.set();
        EXPECT_EQ(builder.IsDirty(), step.dirties) << step.what;
    }
    EXPECT_EQ(builder.GetStream(1).buffer, ModelBuilder::kUnusedStream);
    EXPECT_STREQ(builder.GetGroupName()->GetText(), "opaque");
}

TEST(ModelBuilderTest, MaterialsAndLevelsAreFoundOrAdded) {
    ModelBuilder builder;
    EXPECT_TRUE(builder.SetMaterial("builder_skin"));
    EXPECT_TRUE(builder.SetMaterial("builder_cloth"));
    EXPECT_TRUE(builder.SetMaterial("builder_skin"));
    EXPECT_EQ(builder.GetMaterialCount(), 2u);
    EXPECT_EQ(builder.GetMaterialIndex(), 0u);
    EXPECT_STREQ(builder.GetMaterial(1).name->GetText(), "builder_cloth");
    for (uint32_t id = 0; id < ModelBuilder::kMaxLevels; ++id) EXPECT_TRUE(builder.SetLevel(id * 2, id));
    EXPECT_TRUE(builder.SetLevel(4, 99));
    EXPECT_EQ(builder.GetLevelCount(), ModelBuilder::kMaxLevels);
    EXPECT_EQ(builder.GetNodeMap(), 99u);
    EXPECT_FALSE(builder.SetLevel(1, 0)) << "a 33rd level";
    EXPECT_EQ(builder.GetCurrentLevelId(), 4u);
}


TEST(ModelBuilderTest, LevelsMergeTheirNodesAndRemapBoneIndices) {
    ModelBuilder builder;
    EXPECT_FALSE(builder.BeginNodes(2)) << "no level yet";
    const char* const near[] = {"builder_root", "builder_arm", "builder_hand"};
    const char* const far[] = {"builder_root", "builder_tail", "builder_hand"};
    for (uint32_t level = 0; level < 2; ++level) {
        ASSERT_TRUE(builder.SetLevel(level, 0));
        ASSERT_TRUE(builder.BeginNodes(3));
        for (uint32_t i = 0; i < 3; ++i) builder.SetNodeName(i, level == 0 ? near[i] : far[i]);
    }
    uint8_t out[3] = {};
    const uint8_t bones8[] = {0, 1, 2};
    EXPECT_FALSE(builder.RemapBoneIndices8(out, bones8, 3)) << "no remap before merging";
    ASSERT_TRUE(builder.MergeLevelNodes());
    ASSERT_EQ(builder.GetMergedNodeCount(), 4u);
    EXPECT_STREQ(builder.GetMergedNodeName(3)->GetText(), "builder_tail");

    ASSERT_TRUE(builder.RemapBoneIndices8(out, bones8, 3));
    EXPECT_EQ((std::vector<uint8_t>{out[0], out[1], out[2]}), (std::vector<uint8_t>{0, 3, 2}));
    // 16-bit indices are big-endian in the file: 0x0100 read natively is bone 1.
    const uint16_t bones16[] = {0x0100, 0x0200, 0x0900};
    ASSERT_TRUE(builder.RemapBoneIndices16(out, bones16, 3));
    EXPECT_EQ((std::vector<uint8_t>{out[0], out[1], out[2]}), (std::vector<uint8_t>{3, 2, 0}))
        << "an index past the level's nodes maps to 0";

    ModelBuilder single;
    ASSERT_TRUE(single.SetLevel(0, 0));
    ASSERT_TRUE(single.BeginNodes(2));
    ASSERT_TRUE(single.MergeLevelNodes());
    EXPECT_EQ(single.GetMergedNodeCount(), 0u) << "one level's nodes are the model's";
    EXPECT_FALSE(single.RemapBoneIndices8(out, bones8, 1));
}


TEST(ModelBuilderTest, IndexRoomIsRoundedToEightBytesAndZeroedWhenAsked) {
    ScratchAllocator scratch;
    const uint64_t before = scratch.GetUsed();
    uint16_t* indices = ModelBuilder::AllocateIndices(scratch, 3, true);
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(scratch.GetUsed() - before, 8u);
    EXPECT_EQ((std::vector<uint16_t>{indices[0], indices[1], indices[2], indices[3]}),
              (std::vector<uint16_t>{0, 0, 0, 0}));
}


NameSymbol gBuilderRecordBody("builder_record_body");
NameSymbol gBuilderRecordOpaque("builder_record_opaque");

TEST(ModelBuilderTest, DrawRecordsAreFoundByMeshGroupAndKeyPerLevel) {
    ModelBuilder builder;
    NameSymbolEntry* body = gBuilderRecordBody.GetEntry();
    NameSymbolEntry* opaque = gBuilderRecordOpaque.GetEntry();
    EXPECT_EQ(builder.AddDrawRecord(body, opaque, 0), -1) << "no level yet";
    const uint32_t refs = body->GetRefCount();
    ASSERT_TRUE(builder.SetLevel(0, 0));
    EXPECT_EQ(builder.AddDrawRecord(body, opaque, 0), 0);
    EXPECT_EQ(builder.AddDrawRecord(body, nullptr, 0), 1);
    EXPECT_EQ(builder.AddDrawRecord(body, opaque, 1), 2);
    EXPECT_EQ(builder.AddDrawRecord(body, opaque, 0), 0);
    ASSERT_TRUE(builder.SetLevel(1, 0));
    EXPECT_EQ(builder.AddDrawRecord(body, opaque, 0), 0) << "each level has its own records";
    EXPECT_EQ(builder.GetDrawRecordCount(), 1u);
    EXPECT_EQ(body->GetRefCount(), refs + 4);
}

// A counted stand-in for the model's buffers.
class PlannedBufferStub final : public IRenderResource {
public:
    void* QueryInterface(uint64_t) override { return nullptr; }
};

// The reader's walk over a file of two levels (given as ids 1 then 0): level 1 has two
// draw items of one mesh, level 0 one.
void WalkPlannedModel(ModelBuilder& builder, std::vector<GeometryDrawItem*>* placed) {
    NameSymbolEntry* body = NameSymbolTable::Intern("mb_body");
    NameSymbolEntry* opaque = NameSymbolTable::Intern("opaque");
    const uint32_t sizes[2][2] = {{3, 1}, {2, 0}};
    for (uint32_t level : {1u, 0u}) {
        ASSERT_TRUE(builder.SetLevel(level, 0));
        ASSERT_TRUE(builder.SetMaterial(level == 1 ? "mb_rock" : "mb_moss"));
        const uint32_t buffers[1] = {0};
        const uint32_t offsets[1] = {0};
        const uint32_t strides[1] = {24};
        const uint32_t fourths[1] = {0};
        builder.SetVertexStreams(buffers, offsets, strides, fourths, 1);
        builder.SetTopology(3);
        const int32_t record = builder.AddDrawRecord(body, opaque, 0);
        ASSERT_GE(record, 0);
        for (uint32_t subDraws : sizes[level == 1 ? 0 : 1]) {
            if (subDraws == 0) continue;
            GeometryDrawItem* item = builder.AddDrawItem(record, subDraws);
            EXPECT_EQ(item != nullptr, builder.IsFilling());
            if (item != nullptr) placed->push_back(item);
        }
    }
    body->Release();
    opaque->Release();
}

TEST(ModelBuilderTest, TwoPassesPlanCreateFillAndFinishAMeshResource) {
    PlannedBufferStub indices;
    PlannedBufferStub vertices;
    indices.AddRef();
    vertices.AddRef();
    MeshResource* mesh = nullptr;
    std::vector<GeometryDrawItem*> placed;
    {
        GeometryBufferBuilder buffers;
        ModelBuilder builder;
        WalkPlannedModel(builder, &placed);
        ASSERT_TRUE(builder.PlanMemory(buffers));
        EXPECT_EQ(builder.GetLevelId(0), 0u);  // sorted by id
        EXPECT_GT(buffers.GetStreamCursor(GeometryBufferBuilder::kModelData), 3 * sizeof(GeometryDrawItem));
        ASSERT_TRUE(buffers.Allocate());
        buffers.SetGpuBuffers(&vertices, &indices);
        mesh = builder.CreateMeshResource(buffers);
        ASSERT_NE(mesh, nullptr);
        mesh->AddRef();
        EXPECT_EQ(builder.CreateMeshResource(buffers), nullptr);
        EXPECT_EQ(mesh->GetDrawItemCount(), 3u);
        EXPECT_EQ(mesh->GetMeshCount(), 2u);
        ASSERT_EQ(mesh->GetMeshGroupCount(), 2u);
        EXPECT_EQ(mesh->GetMeshGroup(0)->drawItemCount, 1u);  // level 0
        EXPECT_EQ(mesh->GetMeshGroup(1)->drawItemCount, 2u);
        EXPECT_EQ(mesh->GetMeshGroup(1)->firstMesh, 1u);
        EXPECT_STREQ(mesh->GetMaterialName(1)->GetText(), "mb_moss");
        EXPECT_EQ(mesh->GetOwner(0), buffers.GetGeometryBuffer());

        WalkPlannedModel(builder, &placed);
        ASSERT_EQ(placed.size(), 3u);
        EXPECT_EQ(placed[0]->subDrawCount, 3u);
        EXPECT_EQ(placed[0]->vertexSlotCount, 1u);
        EXPECT_EQ(placed[0]->vertexSlots[0].stride, 24u);
        const float boxes[3][6] = {{0, 0, 0, 1, 1, 1}, {-2, 0, 0, 0, 1, 1}, {0, 0, 0, 1, 4, 1}};
        for (size_t i = 0; i < placed.size(); ++i) {
            std::copy(boxes[i], boxes[i] + 3, placed[i]->boxMin);
            std::copy(boxes[i] + 3, boxes[i] + 6, placed[i]->boxMax);
        }
        EXPECT_EQ(builder.FinishMeshResource(buffers), mesh);
        EXPECT_EQ(placed[2]->indexBuffer, &indices);
        EXPECT_EQ(placed[1]->vertexSlots[0].buffer, &vertices);
        EXPECT_EQ(mesh->GetBoundingBox()[0], -2.0f);
        EXPECT_EQ(mesh->GetBoundingBox()[4], 4.0f);
    }
    EXPECT_EQ(indices.GetRefCount(), 5u);  // one per draw item and the geometry buffer's own
    mesh->Release();  // the last owner of the draw items' memory
    EXPECT_EQ(indices.GetRefCount(), 1u);
    EXPECT_EQ(vertices.GetRefCount(), 1u);
}

// A material whose "CPUOcclu" switch is `on`, holding one reference for the caller.
Material* MakeOccluderMaterial(bool on) {
    NameSymbolEntry* group = NameSymbolTable::Intern("CPUOcclu");
    NameSymbolEntry* name = NameSymbolTable::Intern("OtherAttribute");
    const MaterialAttribute attribute{group, name, {on ? 1u : 0u, 0, 0, 0}, 2, 0};
    Material* material = Material::CreateWithStream(1, sizeof(attribute));
    material->AddRef();
    MaterialStreamBlock* stream = material->GetStream();
    const_cast<uint16_t*>(stream->Entries())[0] =
        static_cast<uint16_t>(kMaterialItemAttribute << 8 | sizeof(attribute) / 4);
    std::memcpy(stream->Items(), &attribute, sizeof(attribute));
    return material;  // the item holds the two name references
}

// Two passes over one level of three nodes; the file names its nodes' materials and
// parents as the reader does.
struct NodeWalk {
    Material* occluder = MakeOccluderMaterial(true);
    Material* plain = MakeOccluderMaterial(false);
    ~NodeWalk() {
        occluder->Release();
        plain->Release();
    }
    void Run(ModelBuilder& builder, uint32_t levelId, uint64_t nodeMap) const {
        ASSERT_TRUE(builder.SetLevel(levelId, nodeMap));
        if (!builder.IsFilling()) {
            ASSERT_TRUE(builder.BeginNodes(3));
            builder.SetNodeName(0, "mb_root");
            builder.SetNodeName(1, "mb_arm");
            builder.SetNodeName(2, "mb_hand");
        }
        builder.SetNodeParent(1, 0);
        builder.SetNodeParent(2, 1);
        builder.SetNodeMaterial(0, plain);
        builder.SetNodeMaterial(2, occluder);
        builder.SetNodeMaterial(7, occluder);  // past the nodes: counted, never stored
    }
};

MeshResource* BuildWalkedModel(ModelBuilder& builder, const NodeWalk& walk, uint32_t levelId, uint64_t nodeMap) {
    GeometryBufferBuilder buffers;
    walk.Run(builder, levelId, nodeMap);
    if (!builder.PlanMemory(buffers) || !buffers.Allocate()) return nullptr;
    MeshResource* mesh = builder.CreateMeshResource(buffers);
    if (mesh == nullptr) return nullptr;
    walk.Run(builder, levelId, nodeMap);
    mesh = builder.FinishMeshResource(buffers);
    if (mesh != nullptr) mesh->AddRef();
    return mesh;
}

TEST(ModelBuilderTest, NodeMaterialsMarkOccludingLevelsAndLandAtTheirNodes) {
    NodeWalk walk;
    ModelBuilder builder;
    MeshResource* mesh = BuildWalkedModel(builder, walk, 5, 0);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(builder.GetNodeMaterialCount(), 3u);
    EXPECT_EQ(mesh->GetOccluderMask(), 1u << 5);
    ASSERT_EQ(mesh->GetNodeCount(), 3u);
    EXPECT_EQ(mesh->GetNodeMaterial(0), walk.plain);
    EXPECT_EQ(mesh->GetNodeMaterial(1), nullptr);
    EXPECT_EQ(mesh->GetNodeMaterial(2), walk.occluder);
    EXPECT_EQ(mesh->GetNodeParent(0), MeshResource::kNoParent);
    EXPECT_EQ(mesh->GetNodeParent(2), 1u);
    EXPECT_STREQ(mesh->GetNodeName(1), "mb_arm");
    mesh->Release();
}

TEST(ModelBuilderTest, LevelsMappedOntoAReferenceSkeletonTakeItsNodes) {
    NameSymbolEntry* names[4] = {NameSymbolTable::Intern("sk_root"), NameSymbolTable::Intern("sk_spine"),
                                 NameSymbolTable::Intern("sk_arm"), NameSymbolTable::Intern("sk_hand")};
    const uint16_t parents[4] = {MeshResource::kNoParent, 0, 1, 2};
    float matrices[4][16] = {};
    for (uint32_t i = 0; i < 4; ++i) matrices[i][0] = static_cast<float>(i + 10);
    // The file's nodes 0, 1, 2 are the skeleton's 0, 2, 3.
    const uint16_t nodeMap[3] = {0, 2, 3};
    const ReferenceSkeleton skeleton{names, parents, matrices, 4, nodeMap, 3};
    NodeWalk walk;
    ModelBuilder builder;
    builder.SetReferenceSkeleton(&skeleton);
    MeshResource* mesh = BuildWalkedModel(builder, walk, 0, 1);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetNodeCount(), 4u);
    EXPECT_STREQ(mesh->GetNodeName(1), "sk_spine");  // the file's names are ignored
    EXPECT_EQ(mesh->GetNodeParent(3), 2u);            // and so are its parents
    EXPECT_EQ(mesh->GetNodeMatrix(2)[0], 12.0f);
    EXPECT_EQ(mesh->GetNodeMaterial(3), walk.occluder);  // file node 2
    EXPECT_EQ(mesh->GetNodeMaterial(0), walk.plain);
    EXPECT_EQ(mesh->GetNodeMaterial(2), nullptr);
    uint8_t bones[3] = {};
    const uint8_t fileBones[3] = {2, 1, 9};
    ASSERT_TRUE(builder.RemapBoneIndices8(bones, fileBones, 3));
    EXPECT_EQ(bones[0], 3u);
    EXPECT_EQ(bones[1], 2u);
    EXPECT_EQ(bones[2], 0u);  // past the map
    mesh->Release();
    for (NameSymbolEntry* name : names) name->Release();
}

TEST(ModelBuilderTest, VertexFormatChangesStartNoDrawItem) {
    ModelBuilder builder;
    ASSERT_TRUE(builder.SetLevel(0, 0));
    builder.ClearDirty();
    platform::gpu::InputElementDesc elements[2];
    elements[0].format = platform::gpu::kFormatR32G32B32Float;
    elements[1].format = platform::gpu::kFormatR8G8B8A8Unorm;
    elements[1].alignedByteOffset = 12;
    EXPECT_TRUE(builder.SetVertexFormat(elements, 2, 0));
    EXPECT_FALSE(builder.IsDirty());
    EXPECT_EQ(builder.GetVertexFormatObject(), nullptr);  // measuring: no object
    platform::gpu::InputElementDesc tooMany[ModelBuilder::kMaxVertexElements + 1];
    EXPECT_FALSE(builder.SetVertexFormat(tooMany, ModelBuilder::kMaxVertexElements + 1, 0));
}

TEST(ModelBuilderTest, FillingMakesOneFormatObjectPerChangedFormat) {
    auto* native = new platform::gpu::RecordingDevice();
    ImplGpu::RenderingDeviceGpu* device = nullptr;
    ImplGpu::RenderingContextGpu* context = nullptr;
    ASSERT_TRUE(ImplGpu::CreateRenderingDeviceGpu(native, &device, &context));
    platform::gpu::InputElementDesc position;
    position.format = platform::gpu::kFormatR32G32B32Float;
    platform::gpu::InputElementDesc packed;
    packed.format = platform::gpu::kFormatR8G8B8A8Unorm;
    {
        ModelBuilder builder(device);
        GeometryBufferBuilder buffers;
        ASSERT_TRUE(builder.SetLevel(0, 0));
        ASSERT_TRUE(builder.SetVertexFormat(&position, 1, 0));
        ASSERT_TRUE(builder.PlanMemory(buffers));
        ASSERT_TRUE(buffers.Allocate());
        ASSERT_NE(builder.CreateMeshResource(buffers), nullptr);
        native->ClearCalls();
        ASSERT_TRUE(builder.SetVertexFormat(&position, 1, 0));  // the measuring pass's last one
        platform::gpu::InputLayout* first = builder.GetVertexFormatObject();
        EXPECT_NE(first, nullptr);
        ASSERT_TRUE(builder.SetVertexFormat(&position, 1, 0));
        EXPECT_EQ(builder.GetVertexFormatObject(), first);
        ASSERT_TRUE(builder.SetVertexFormat(&packed, 1, 0));
        EXPECT_NE(builder.GetVertexFormatObject(), nullptr);
        EXPECT_EQ(native->CountCalls("CreateInputLayout"), 2u);
    }
    context->Release();
    device->Release();
    EXPECT_EQ(native->GetLiveObjectCount(), 0u);  // the builder gave its format object back
    native->Release();
}

}  // namespace
}  // namespace rk::vadrel
