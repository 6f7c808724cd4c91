#include "engine/render/resource/renderer_file_kinds.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/base/blob_object.h"
#include "engine/render/base/type_tag.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/animation_resources.h"
#include "engine/render/resource/effect_resource.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/mesh_resource.h"
#include "platform/gpu/recording/recording_device.h"
#include "tools/model_writer/animation_writer.h"
#include "tools/model_writer/archive_writer.h"
#include "tools/model_writer/effect_writer.h"
#include "tools/model_writer/material_writer.h"
#include "tools/model_writer/model_writer.h"

namespace rk::vadrel {
namespace {

// A blob holding the bytes, with one reference for the test.
RefPtr<BlobObject> BlobOf(const std::vector<uint8_t>& bytes) {
    BlobObject* blob = BlobObject::Create(bytes.size());
    if (!bytes.empty()) std::memcpy(blob->Data(), bytes.data(), bytes.size());
    return RefPtr<BlobObject>(blob);
}

std::vector<uint8_t> BytesOf(BlobObject& blob) {
    const auto* data = static_cast<const uint8_t*>(blob.Data());
    return std::vector<uint8_t>(data, data + blob.Size());
}

modelwriter::ModelDesc OneMeshModel() {
    modelwriter::ModelDesc model;
    modelwriter::MeshGroup group;
    group.name = "fk_group";
    modelwriter::Mesh mesh;
    mesh.material = "fk_stone";
    mesh.vertices.resize(3);
    mesh.indices = {0, 1, 2};
    group.opaque = {mesh, mesh};
    model.groups = {group};
    return model;
}

std::vector<uint8_t> MaterialBlock() {
    modelwriter::MaterialDesc desc;
    desc.program = "fk_program";
    desc.attributes = {{"RenderCa", 1, ""}};
    std::string error;
    return modelwriter::WriteMaterial(desc, &error).value();
}

TEST(RendererFileKindsTest, TheListPairsEveryExtensionWithItsTagAndHandlers) {
    std::vector<std::string> kinds;
    const FileKindRecord* texture = nullptr;
    for (const FileKindRecord* k = GetFileKinds(); k != nullptr; k = k->next) {
        char tag[9] = {};
        std::memcpy(tag, &k->tag, 8);
        kinds.push_back(std::string(tag) + k->extension + (k->create != nullptr ? " c" : "") +
                        (k->load != nullptr ? " l" : ""));
        if (k->tag == kTagTexture) {
            if (texture == nullptr) texture = k;
            EXPECT_EQ(k->create, texture->create) << "one texture handler for every image format";
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"CAMANIM0.cam-anim c", "LIGHTMOT.lit-anim c", "MORPHANM.morph-anim c",
                                               "PTANIM00.pt-anim c", "UVANIM00.uv-anim c", "VISANIM0.vis-anim c",
                                               "MATANIM0.mat-anim c", "COMSHDR0.cso c", "PIXSHDR0.pso c", "VTXSHDR0.vso c", "TEXTURE0.gtx c",
                                               "TEXTURE0.tga c", "TEXTURE0.dds c", "MESHRES0.model l",
                                               "MESHRES0.terrain-model c", "MAT00000.material c l",
                                               "EFFRES00.fxo c"}));
}

// The handler of a file kind by its extension.
FileCreateHandler CreateHandlerOf(const char* extension) {
    for (const FileKindRecord* k = GetFileKinds(); k != nullptr; k = k->next) {
        if (std::strcmp(k->extension, extension) == 0) return k->create;
    }
    return nullptr;
}

TEST(RendererFileKindsTest, AnimationFilesLoadAsTheirKindsAndRefuseOthers) {
    modelwriter::AnimationDesc desc;
    desc.kind = modelwriter::AnimationKind::Visibility;
    modelwriter::AnimationEntryDesc entry;
    entry.name = "fk_mesh";
    desc.entries = {entry};
    RefPtr<BlobObject> blob = BlobOf(modelwriter::WriteAnimation(desc));
    IRenderResource* visibility = CreateHandlerOf(".vis-anim")(nullptr, blob.Get());
    ASSERT_NE(visibility, nullptr);
    EXPECT_EQ(visibility->GetRefCount(), 1u);
    EXPECT_NE(visibility->QueryInterface(kTagVisibilityAnimation), nullptr);
    visibility->Release();
    RefPtr<BlobObject> cut = BlobOf({1, 2, 3});
    for (const char* extension : {".cam-anim", ".lit-anim", ".morph-anim", ".pt-anim", ".uv-anim", ".vis-anim",
                                  ".mat-anim"}) {
        EXPECT_EQ(CreateHandlerOf(extension)(nullptr, cut.Get()), nullptr) << extension;
    }
}

TEST(CameraAnimationScaleTest, ScalesDistancesAndTheirChannelsOnly) {
    modelwriter::AnimationDesc desc;
    desc.kind = modelwriter::AnimationKind::Camera;
    for (const uint8_t kind : {0, 1}) {
        modelwriter::AnimationEntryDesc entry;
        entry.kind = kind;
        entry.first = {1, 1, 1};
        entry.settings.assign(14, 3.0f);
        for (uint8_t channel = 0; channel < 13; ++channel) {
            modelwriter::AnimationTrackDesc track;
            track.channel = channel;
            track.keys = {{0, 5}, {10, 7}};
            entry.tracks.push_back(track);
        }
        desc.entries.push_back(entry);
    }
    const std::vector<uint8_t> block = modelwriter::WriteAnimation(desc);
    for (const float factor : {1.0f, 2.0f}) {
        RefPtr<CameraAnimation> camera(ReadCameraAnimation(nullptr, block.data(), block.size()));
        ASSERT_NE(camera.Get(), nullptr);
        camera->Scale(factor);
        for (uint32_t e = 0; e < 2; ++e) {
            const CameraAnimation::Entry& entry = camera->entries[e];
            const float quadruple = e == 1 ? 3.0f : 0.0f;
            const float triple = e == 0 ? 3.0f : 0.0f;
            for (const float value : entry.second) EXPECT_FLOAT_EQ(value, 3.0f * factor);
            EXPECT_FLOAT_EQ(entry.quadruple[2], quadruple * factor);
            EXPECT_FLOAT_EQ(entry.quadruple[3], quadruple);
            EXPECT_FLOAT_EQ(entry.triple[0], triple);
            EXPECT_FLOAT_EQ(entry.last[1], 3.0f * factor);
            EXPECT_FLOAT_EQ(entry.last[2], 3.0f);
            EXPECT_FLOAT_EQ(entry.first[0], 1.0f);
            for (uint32_t t = 0; t < entry.trackCount; ++t) {
                const uint32_t channel = entry.tracks[t].channel;
                const bool distance = channel <= 2 || (channel >= 6 && channel <= 8) || channel == 10 || channel == 11;
                const float scale = distance ? factor : 1.0f;
                EXPECT_FLOAT_EQ(entry.tracks[t].keys[0].value, 5.0f * scale) << channel;
                EXPECT_FLOAT_EQ(entry.tracks[t].keys[1].value, 7.0f * scale) << channel;
                EXPECT_FLOAT_EQ(entry.tracks[t].keys[1].time, 10.0f) << channel;
            }
        }
    }
}

TEST(RendererFileKindsTest, ModelFilesLoadAsArchivesAndAsBareRecordsAndKeepTheirBytes) {
    std::string error;
    const std::vector<uint8_t> bare = modelwriter::WriteModel(OneMeshModel(), &error).value();
    const std::vector<uint8_t> archive = modelwriter::WriteArchive(
        {{"VDRLDIV1", "fk_model", modelwriter::WriteLodInfo(0, {{0, 0, 0}})},
         {"VDRMDLV5", "fk_level", modelwriter::WriteModel(OneMeshModel(), &error, true).value()}});
    for (const std::vector<uint8_t>* file : {&bare, &archive}) {
        RefPtr<BlobObject> blob = BlobOf(*file);
        IRenderResource* model = nullptr;
        ASSERT_TRUE(LoadModelBlob(nullptr, blob.Get(), &model));
        ASSERT_NE(model, nullptr);
        EXPECT_NE(model->QueryInterface(kTagMeshResource), nullptr);
        EXPECT_EQ(static_cast<MeshResource*>(model)->GetDrawItemCount(), 2u);
        EXPECT_EQ(model->GetRefCount(), 1u);
        model->Release();
        EXPECT_EQ(BytesOf(*blob.Get()), *file) << "the blob is back in its stored form";
    }
    RefPtr<BlobObject> terrain = BlobOf(bare);
    IRenderResource* model = CreateTerrainModelFromBlob(nullptr, terrain.Get());
    ASSERT_NE(model, nullptr);
    model->Release();
    EXPECT_EQ(BytesOf(*terrain.Get()), bare);
}

TEST(RendererFileKindsTest, MaterialFilesBuildSharedOrOnTheirOwnAndKeepTheirBytes) {
    const std::vector<uint8_t> file = MaterialBlock();
    RefPtr<BlobObject> blob = BlobOf(file);
    IRenderResource* first = nullptr;
    IRenderResource* second = nullptr;
    ASSERT_TRUE(LoadMaterialBlob(nullptr, blob.Get(), &first));
    ASSERT_TRUE(LoadMaterialBlob(nullptr, blob.Get(), &second));
    EXPECT_EQ(first, second) << "loaded materials are shared";
    IRenderResource* own = CreateMaterialFromBlob(nullptr, blob.Get());
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, first);
    EXPECT_NE(own->QueryInterface(kTagMaterial), nullptr);
    first->Release();
    second->Release();
    own->Release();
    EXPECT_EQ(BytesOf(*blob.Get()), file);

    // A block whose table is refused, and one whose record is: nothing built, bytes kept.
    std::vector<uint8_t> badTable = file;
    badTable[16] = 0x7F;
    std::vector<uint8_t> badRecord = file;
    badRecord.resize(badRecord.size() - 8);
    for (const std::vector<uint8_t>* bad : {&badTable, &badRecord}) {
        RefPtr<BlobObject> spoiled = BlobOf(*bad);
        IRenderResource* none = nullptr;
        EXPECT_FALSE(LoadMaterialBlob(nullptr, spoiled.Get(), &none));
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(CreateMaterialFromBlob(nullptr, spoiled.Get()), nullptr);
        EXPECT_EQ(BytesOf(*spoiled.Get()), *bad);
    }
}

TEST(RendererFileKindsTest, EffectFilesBecomeEffectResources) {
    modelwriter::EffectDesc desc;
    modelwriter::EffectPassDesc pass;
    pass.name = "fk_pass";
    desc.techniques = {{"fk_a", "fk_b", {pass}}};
    RefPtr<BlobObject> blob = BlobOf(modelwriter::WriteEffect(desc));
    IRenderResource* effect = CreateEffectFromBlob(nullptr, blob.Get());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(static_cast<EffectResource*>(effect)->GetPassCount(), 1u);
    EXPECT_EQ(effect->GetRefCount(), 1u);
    effect->Release();
    RefPtr<BlobObject> empty = BlobOf({});
    EXPECT_EQ(CreateEffectFromBlob(nullptr, empty.Get()), nullptr);
}

class BlobFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("fk_blob_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    [[nodiscard]] std::string PathOf(const char* name) const { return (folder_ / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    std::filesystem::path folder_;
};

TEST_F(BlobFileTest, BlobsAreWrittenWholeAndAnEmptyBlobMakesAnEmptyFile) {
    RefPtr<BlobObject> blob = BlobOf({'d', 'd', 's', 0, 1});
    ASSERT_TRUE(WriteBlobToFile(PathOf("capture.dds").c_str(), blob.Get()));
    EXPECT_EQ(Read(PathOf("capture.dds")), std::string("dds\0\1", 5));
    RefPtr<BlobObject> empty = BlobOf({});
    ASSERT_TRUE(WriteBlobToFile(PathOf("empty.dds").c_str(), empty.Get()));
    EXPECT_TRUE(std::filesystem::exists(PathOf("empty.dds")));
    EXPECT_EQ(std::filesystem::file_size(PathOf("empty.dds")), 0u);
    EXPECT_FALSE(WriteBlobToFile(PathOf("missing/folder.dds").c_str(), blob.Get()));
}

// A write cut short by the file size limit answers false and leaves the old file whole.
TEST_F(BlobFileTest, AShortWriteIsAFailureAndKeepsTheFileAsItWas) {
    const std::string path = PathOf("capture.dds");
    RefPtr<BlobObject> old = BlobOf({'o', 'l', 'd'});
    ASSERT_TRUE(WriteBlobToFile(path.c_str(), old.Get()));
    RefPtr<BlobObject> large = BlobOf(std::vector<uint8_t>(64 * 1024, 0x42));
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = WriteBlobToFile(path.c_str(), large.Get());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    const std::string kept = Read(path);
    EXPECT_TRUE(kept == "old") << "the file holds " << kept.size() << " bytes";
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++files;
    EXPECT_EQ(files, 1u) << "no temporary is left behind";
}

}  // namespace
}  // namespace rk::vadrel
