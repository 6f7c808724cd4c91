#include "engine/render/resource/resource_archive.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/mesh_resource.h"
#include "platform/gpu/recording/recording_device.h"
#include "tools/model_writer/archive_writer.h"
#include "tools/model_writer/material_writer.h"
#include "tools/model_writer/model_writer.h"

namespace rk::vadrel {
namespace {

using modelwriter::ArchiveEntry;

ArchiveEntry MaterialEntry(const std::string& name) {
    modelwriter::MaterialDesc desc;
    desc.program = "ra_program_" + name;
    std::string error;
    return {"VDRMATV5", name, modelwriter::WriteMaterial(desc, &error, true).value()};
}

// A model level of `meshes` opaque meshes in one group.
ArchiveEntry LevelEntry(uint32_t meshes) {
    modelwriter::ModelDesc model;
    modelwriter::MeshGroup group;
    group.name = "ra_group";
    for (uint32_t m = 0; m < meshes; ++m) {
        modelwriter::Mesh mesh;
        mesh.material = "ra_stone";
        mesh.vertices.resize(3);
        mesh.vertices[2].position = {1, 1, static_cast<float>(m)};
        mesh.indices = {0, 1, 2};
        group.opaque.push_back(mesh);
    }
    model.groups = {group};
    std::string error;
    return {"VDRMDLV5", "ra_level", modelwriter::WriteModel(model, &error, true).value()};
}

ArchiveEntry LodEntry(const std::string& name, uint32_t levels, uint8_t mode = 0) {
    std::vector<modelwriter::LodLevel> list;
    for (uint32_t l = 0; l < levels; ++l) list.push_back({100 + l, 1.5f * static_cast<float>(l), static_cast<uint8_t>(l)});
    return {"VDRLDIV1", name, modelwriter::WriteLodInfo(mode, list)};
}

// A 4 x 4 uncompressed DDS image.
ArchiveEntry TextureEntry(const std::string& name) {
    std::vector<uint8_t> bytes(128 + 64, 0x5A);
    std::memset(bytes.data(), 0, 128);
    auto put = [&](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    std::memcpy(bytes.data(), "DDS ", 4);
    put(4, 124);
    put(8, 0x1007);
    put(12, 4);
    put(16, 4);
    put(76, 32);
    put(80, 0x41);
    put(88, 32);
    put(92, 0xFF);
    put(96, 0xFF00);
    put(100, 0xFF0000);
    put(104, 0xFF000000);
    return {"VDRTEXV1", name, bytes};
}

struct ArchiveDeviceFixture {
    ArchiveDeviceFixture() {
        native = new platform::gpu::RecordingDevice();
        EXPECT_TRUE(ImplGpu::CreateRenderingDeviceGpu(native, &device, &context));
    }
    ~ArchiveDeviceFixture() {
        context->Release();
        device->Release();
        native->Release();
    }
    platform::gpu::RecordingDevice* native = nullptr;
    ImplGpu::RenderingDeviceGpu* device = nullptr;
    ImplGpu::RenderingContextGpu* context = nullptr;
};

std::vector<std::string> TableOf(const ResourceArchive& archive) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < archive.GetEntryCount(); ++i) {
        const ResourceArchive::Entry* e = archive.GetEntry(i);
        out.push_back(std::string(e->name) + ":" + std::to_string(e->kind));
    }
    return out;
}

TEST(ResourceArchiveTest, TheTableHoldsObjectsInFileOrderAndEachModelWhereItsGroupEnds) {
    ArchiveDeviceFixture gpu;
    const std::vector<uint8_t> bytes = modelwriter::WriteArchive(
        {MaterialEntry("ra_a"), LodEntry("ra_g1", 3), LevelEntry(1), MaterialEntry("ra_b"), LevelEntry(2),
         LevelEntry(3), TextureEntry("ra_t"), LodEntry("ra_g2", 2), LevelEntry(4), LevelEntry(5)});
    const char* name = nullptr;
    uint64_t end = 0;
    ASSERT_TRUE(IsResourceArchive(bytes.data(), bytes.size(), &name, &end));
    EXPECT_EQ(end, bytes.size());
    ResourceArchive* archive = ResourceArchive::Create();
    archive->AddRef();
    const char* reason = nullptr;
    ASSERT_TRUE(archive->Load(gpu.device, bytes.data(), bytes.size(), false, &reason)) << reason;
    EXPECT_EQ(TableOf(*archive), (std::vector<std::string>{"ra_a:1", "ra_b:1", "ra_t:3", "ra_g1:0", "ra_g2:0"}));
    // Each model is built from exactly its own levels: one mesh group per level.
    const uint32_t groupLevels[2][3] = {{1, 2, 3}, {4, 5, 0}};
    for (uint32_t g = 0; g < 2; ++g) {
        auto* model = static_cast<MeshResource*>(archive->GetEntry(3 + g)->object->QueryInterface(kTagMeshResource));
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->GetMeshGroupCount(), g == 0 ? 3u : 2u);
        for (uint32_t l = 0; l < model->GetMeshGroupCount(); ++l) {
            EXPECT_EQ(model->GetMeshGroup(l)->drawItemCount, groupLevels[g][l]) << g << " " << l;
        }
    }
    auto* material = static_cast<Material*>(archive->GetEntry(0)->object->QueryInterface(kTagMaterial));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(archive->GetEntry(2)->object->GetRefCount(), 1u) << "the table's reference";
    // A second load changes nothing and succeeds.
    const ResourceArchive::Entry* first = archive->GetEntry(0);
    EXPECT_TRUE(archive->Load(gpu.device, nullptr, 0, false, &reason));
    EXPECT_EQ(archive->GetEntry(0), first);
    EXPECT_EQ(archive->GetEntryCount(), 5u);
    archive->Release();
}

TEST(ResourceArchiveTest, AnArchiveWithoutModelsLoadsButGivesNoModel) {
    ArchiveDeviceFixture gpu;
    const std::vector<uint8_t> bytes =
        modelwriter::WriteArchive({MaterialEntry("ra_only"), TextureEntry("ra_tex")});
    ResourceArchive* archive = ResourceArchive::Create();
    archive->AddRef();
    EXPECT_TRUE(archive->Load(gpu.device, bytes.data(), bytes.size(), false, nullptr));
    EXPECT_EQ(archive->GetEntryCount(), 2u);
    archive->Release();
    MeshResource* model = nullptr;
    const char* reason = nullptr;
    EXPECT_FALSE(LoadModelFromArchive(gpu.device, bytes.data(), bytes.size(), false, &model, &reason));
    EXPECT_EQ(model, nullptr);
    EXPECT_STREQ(reason, "the archive holds no model");
}

TEST(ResourceArchiveTest, TheFirstModelOfAnArchiveIsDelivered) {
    const std::vector<uint8_t> bytes = modelwriter::WriteArchive(
        {MaterialEntry("ra_m"), LodEntry("ra_first", 1), LevelEntry(2), LodEntry("ra_second", 1), LevelEntry(1)});
    MeshResource* model = nullptr;
    ASSERT_TRUE(LoadModelFromArchive(nullptr, bytes.data(), bytes.size(), false, &model, nullptr));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetDrawItemCount(), 2u);
    EXPECT_EQ(model->GetRefCount(), 1u) << "only the caller's reference is left";
    model->Release();
}

TEST(ResourceArchiveTest, ArchivesThatBreakTheirFormatAreRefused) {
    ArchiveEntry lod291 = LodEntry("ra_l", 1);
    lod291.data.resize(291);
    ArchiveEntry lod293 = LodEntry("ra_l", 1);
    lod293.data.resize(293);
    std::vector<uint8_t> lod33 = LodEntry("ra_l", 1).data;
    lod33[1] = 33;
    // A group of more levels than the level arrays hold, every level present.
    std::vector<ArchiveEntry> levels33 = {{"VDRLDIV1", "ra_l", lod33}};
    for (int l = 0; l < 33; ++l) levels33.push_back(LevelEntry(1));
    const std::vector<uint8_t> nested = modelwriter::WriteArchive({MaterialEntry("ra_inner")});
    struct Case {
        const char* what;
        std::vector<ArchiveEntry> entries;
    };
    const Case cases[] = {
        {"a model level before any LOD info", {LevelEntry(1), LodEntry("ra_l", 1), LevelEntry(1)}},
        {"a LOD record of 291 bytes", {lod291, LevelEntry(1)}},
        {"a LOD record of 293 bytes", {lod293, LevelEntry(1)}},
        {"a LOD mode of 5", {LodEntry("ra_l", 1, 5), LevelEntry(1)}},
        {"a level count of 0", {LodEntry("ra_l", 0)}},
        {"a level count of 33 with its levels", levels33},
        {"a group left short at the end", {LodEntry("ra_l", 2), LevelEntry(1)}},
        {"a group left short by the next", {LodEntry("ra_l", 2), LevelEntry(1), LodEntry("ra_m", 1), LevelEntry(1)}},
        {"a level beyond its group", {LodEntry("ra_l", 1), LevelEntry(1), LevelEntry(1)}},
        {"an archive inside the archive", {MaterialEntry("ra_x"), {"VDRARCV1", "ra_nested", nested}}},
        {"an unknown kind", {{"VDRXXXV1", "ra_u", {0, 0, 0, 0}}}},
        {"a material record cut short", {{"VDRMATV5", "ra_cut", {0, 0, 0, 0, 0, 0, 0, 0}}}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = modelwriter::WriteArchive(c.entries);
        ResourceArchive* archive = ResourceArchive::Create();
        archive->AddRef();
        const char* reason = nullptr;
        EXPECT_FALSE(archive->Load(nullptr, bytes.data(), bytes.size(), false, &reason)) << c.what;
        EXPECT_NE(reason, nullptr) << c.what;
        archive->Release();
    }
    // A chunk that claims more than the data holds, and an entry cut short.
    std::vector<uint8_t> bytes = modelwriter::WriteArchive({MaterialEntry("ra_a")});
    ResourceArchive* archive = ResourceArchive::Create();
    archive->AddRef();
    EXPECT_FALSE(archive->Load(nullptr, bytes.data(), bytes.size() - 4, false, nullptr));
    archive->Release();
    bytes[11] += 4;
    bytes.resize(bytes.size() + 4);
    archive = ResourceArchive::Create();
    archive->AddRef();
    EXPECT_FALSE(archive->Load(nullptr, bytes.data(), bytes.size(), false, nullptr));
    archive->Release();
}

TEST(ResourceArchiveTest, LodInfoKeepsTheCoarsestLevelInTheLastSlot) {
    const std::vector<uint8_t> record = LodEntry("ra_l", 3, 4).data;
    ModelLodInfo info;
    uint32_t levelBytes[ModelLodInfo::kMaxLevels];
    ASSERT_TRUE(ParseModelLodInfo(record.data(), record.size(), &info, levelBytes));
    EXPECT_EQ(info.mode, 4u);
    EXPECT_EQ(info.levelCount, 3u);
    EXPECT_EQ(info.a[1], 101u);
    EXPECT_EQ(info.b[2], 3.0f);
    EXPECT_EQ(info.a[31], 102u);
    EXPECT_EQ(info.b[31], 3.0f);
    EXPECT_EQ(levelBytes[31], 2u);
    const std::vector<uint8_t> single = LodEntry("ra_l", 1).data;
    ASSERT_TRUE(ParseModelLodInfo(single.data(), single.size(), &info, levelBytes));
    EXPECT_EQ(info.a[31], 0u) << "one level leaves the last slot alone";
}

TEST(ResourceArchiveTest, InstanceInfoReadsItsMatrixAndNamesInsideItsBlock) {
    // A plain header (data from 20), then the three offsets, the names and the floats.
    std::vector<uint8_t> block(20 + 12 + 8 + 8 + 48 + 4, 0);
    auto big = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) block[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    auto rel = [&](size_t field, size_t target) {
        const int32_t r = static_cast<int32_t>(target) - static_cast<int32_t>(field);
        std::memcpy(&block[20 + field], &r, 4);
    };
    big(4, 2);
    big(12, 20);
    big(16, static_cast<uint32_t>(block.size() - 4));
    std::memcpy(&block[20 + 12], "ra_one", 7);
    std::memcpy(&block[20 + 20], "ra_two", 7);
    rel(0, 12);
    rel(4, 28);
    rel(8, 20);
    for (uint32_t i = 0; i < 12; ++i) big(20 + 28 + 4 * i, std::bit_cast<uint32_t>(static_cast<float>(i)));
    const char* reason = nullptr;
    ModelInstanceInfo* info = CreateModelInstanceInfo(block.data(), block.size(), &reason);
    ASSERT_NE(info, nullptr) << reason;
    info->AddRef();
    EXPECT_STREQ(info->GetFirstName()->GetText(), "ra_one");
    EXPECT_STREQ(info->GetSecondName()->GetText(), "ra_two");
    EXPECT_EQ(info->GetMatrix()[11], 11.0f);
    EXPECT_EQ(info->QueryInterface(ModelInstanceInfo::kTag), info);
    info->Release();
    rel(4, 60);  // the matrix would run past the block
    EXPECT_EQ(CreateModelInstanceInfo(block.data(), block.size(), &reason), nullptr);
    EXPECT_NE(reason, nullptr);
}

}  // namespace
}  // namespace rk::vadrel
