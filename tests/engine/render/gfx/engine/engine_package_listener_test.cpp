// The engine's package listener over a real resource system: the shader package's default
// textures and shader lists reach the renderer, other packages change nothing; and the
// texture and shader-list resources it reads.
#include "engine/render/gfx/engine/engine_package_listener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/container/string_hash_map.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/renderer_type_id.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/engine/shader_list_tables.h"
#include "engine/render/gfx/engine/shader_package_loader.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/gfx/resource/res_shader_list.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"
#include "engine/render/vadrel/scene/sc_occlusion_capsule.h"
#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_manager.h"
#include "tests/engine/resource/load/pack_folder_test_support.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"
#include "tools/default_texture_writer/default_texture_writer.h"
#include "tools/pactool/bina_writer.h"

namespace {

using rk::vadrel::SCAtmosphere;
namespace dtw = default_texture_writer;

// A version-2 shader list block: header, a body whose pair table names "alpha" (7) and
// "beta" (9), and the names after the table. The three pointer words are BINA offsets.
pactool::Bytes ShaderListFile() {
    pactool::BinaBlock block;
    block.data.assign(88, 0);
    const auto put = [&](size_t at, uint64_t value, size_t bytes) { std::memcpy(&block.data[at], &value, bytes); };
    put(4, 2, 4);    // version
    put(24, 40, 8);  // body + 16: the pair table
    put(32, 2, 4);   // body + 24: the pair count
    put(40, 72, 8);
    put(48, 7, 8);
    put(56, 78, 8);
    put(64, 9, 8);
    std::memcpy(&block.data[72], "alpha\0beta", 11);
    block.offsets = {24, 40, 56};
    pactool::Bytes file;
    std::string error;
    EXPECT_TRUE(pactool::WriteBina({block}, pactool::BinaOptions{}, &file, &error)) << error;
    return file;
}

pactool::PacEntry TextureEntry(const std::string& name, const pactool::Bytes& dds) {
    pactool::PacEntry entry;
    entry.type = "ResTexture";
    entry.name = name;
    entry.extension = "dds";
    entry.data = dds;
    return entry;
}

class EnginePackageTest : public test::PackFolderTest {
protected:
    // The device is made at the first Draw instead of at initialisation.
    bool deviceAtFirstPaint_ = false;

    void SetUp() override {
        PackFolderTest::SetUp();
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_NE(rk::gfnd::GraphicsContext::Create(&graphicsHeap_), nullptr);
        graphics_ = rk::gfx::Graphics::Create(&graphicsHeap_);
        engine_ = new (&graphicsHeap_) rk::gfx::RenderingEngine(&graphicsHeap_);
        graphics_->SetRenderingEngine(engine_);
        engine_->SetNativeDevice(native);
        rk::gfx::GraphicsSetupDesc desc;
        desc.windowWidth = 48;
        desc.windowHeight = 32;
        desc.deviceAtFirstPaint = deviceAtFirstPaint_;
        graphics_->Initialize(desc);
    }
    void TearDown() override {
        for (rk::fnd::ManagedResource* pack : packs_) {
            manager_->NotifyResourceRemoved(pack);
            pack->OnUnload(pack->GetData(), pack->GetSize());
            pack->Release();
        }
        graphics_->Shutdown();
        graphics_->Destroy();
        rk::gfnd::GraphicsContext::Destroy();
        PackFolderTest::TearDown();
    }

    // Writes, loads and announces a package.
    rk::fnd::Packfile* AddPackage(const std::string& name, const std::vector<pactool::PacEntry>& entries) {
        WritePack(name + ".pac", entries, pactool::PacOptions{});
        rk::fnd::ManagedResource* pack = rk::fnd::LoadPackfileNow(&heap_, (name + ".pac").c_str(), name.c_str(),
                                                                   rk::fnd::Packfile::GetTypeInfo());
        EXPECT_NE(pack, nullptr);
        if (pack == nullptr) return nullptr;
        pack->AddRef();
        packs_.push_back(pack);
        manager_->NotifyResourceAdded(pack);
        return static_cast<rk::fnd::Packfile*>(pack);
    }

    rk::vadrel::IRenderResource* TextureOf(rk::fnd::Packfile* pack, const char* name) {
        auto* texture = static_cast<rk::gfnd::ResTexture*>(pack->GetResource(rk::gfnd::ResTexture::GetTypeInfo(), name));
        return texture != nullptr ? texture->GetTexture() : nullptr;
    }

    rk::vadrel::RenderScene* MainScene() { return engine_->GetRenderManager().FindScene(nullptr); }

    // The renderer's objects want 16-byte aligned blocks.
    test_support::CountingAllocator graphicsHeap_{16};
    rk::gfx::Graphics* graphics_ = nullptr;
    rk::gfx::RenderingEngine* engine_ = nullptr;
    std::vector<rk::fnd::ManagedResource*> packs_;
};

TEST_F(EnginePackageTest, TheShaderPackageBindsDefaultTexturesAndShaderLists) {
    std::vector<pactool::PacEntry> entries;
    for (const dtw::NamedTexture& texture : dtw::MakeDefaultTextures()) entries.push_back(TextureEntry(texture.name, texture.dds));
    const pactool::Bytes small = dtw::WriteDds(dtw::MakeMipColor(4));
    entries.push_back(TextureEntry("moon", small));
    entries.push_back(TextureEntry("weather_storm", small));
    entries.push_back(TextureEntry("moonlight", small));  // only begins like a table name
    entries.push_back(TextureEntry("OcclusionLUT", small));
    pactool::PacEntry lists;
    lists.type = "ResShaderList";
    lists.name = "model_lists";
    lists.extension = "shlist";
    lists.bina = true;
    lists.data = ShaderListFile();
    entries.push_back(lists);

    // A package named like the watched one but in another case binds nothing.
    rk::fnd::Packfile* other = AddPackage("Shader", entries);
    ASSERT_NE(other, nullptr);
    auto* grading = MainScene()->Find<rk::vadrel::SCColorGradingLUT>();
    auto* atmosphere = MainScene()->Find<SCAtmosphere>();
    EXPECT_EQ(grading->GetLUT(0), nullptr);
    EXPECT_EQ(atmosphere->GetTexture(SCAtmosphere::kMoon), nullptr);
    EXPECT_EQ(engine_->GetShaderListTables()->GetCount(), 0u);
    auto* capsules = MainScene()->Find<rk::vadrel::SCOcclusionCapsule>();
    EXPECT_EQ(capsules->GetLookupTexture(), nullptr);

    rk::fnd::Packfile* pack = AddPackage("shader", entries);
    ASSERT_NE(pack, nullptr);
    auto* brdf = static_cast<rk::gfnd::ResTexture*>(pack->GetResource(rk::gfnd::ResTexture::GetTypeInfo(), "env_brdf"));
    ASSERT_NE(brdf, nullptr);
    ASSERT_NE(brdf->GetTexture(), nullptr);
    EXPECT_EQ(brdf->GetWidth(), 32u);
    rk::vadrel::NameSymbolEntry* brdfName = rk::vadrel::NameSymbolTable::Intern("env_brdf");
    EXPECT_EQ(engine_->GetRenderManager().GetResourceRegistry()->Find(rk::vadrel::RendererTypeId("Texture"), brdfName),
              brdf->GetTexture());
    brdfName->Release();
    EXPECT_EQ(grading->GetLUT(0), TextureOf(pack, "ColorGradingLUT_default"));
    EXPECT_EQ(grading->GetLUT(1), TextureOf(pack, "ColorGradingLUT_wb"));
    EXPECT_NE(grading->GetLUT(0), nullptr);
    EXPECT_EQ(engine_->GetRenderManager().GetMipColorTexture(), TextureOf(pack, "mip_color"));
    EXPECT_EQ(atmosphere->GetTexture(SCAtmosphere::kMoon), TextureOf(pack, "moon"));
    EXPECT_EQ(atmosphere->GetTexture(SCAtmosphere::kDefaultWeather), TextureOf(pack, "weather_storm"));
    EXPECT_EQ(atmosphere->GetTexture(SCAtmosphere::kNoiseCurl), nullptr);
    EXPECT_EQ(engine_->GetRenderManager().GetCommonCdrfTexture(), nullptr);
    // The occlusion-capsule component's own listener took its look-up texture.
    EXPECT_EQ(capsules->GetLookupTexture(), TextureOf(pack, "OcclusionLUT"));
    EXPECT_NE(capsules->GetLookupTexture(), nullptr);

    rk::gfx::ShaderListTables* tables = engine_->GetShaderListTables();
    EXPECT_EQ(engine_->GetRenderManager().GetShaderListTables(), tables);
    ASSERT_NE(tables->FindList("model_lists"), nullptr);
    const auto* names = static_cast<const qel::ut::StringHashMap*>(tables->FindListNames("model_lists"));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->GetValueOr("alpha", 0), 7u);
    EXPECT_EQ(names->GetValueOr("beta", 0), 9u);
}

TEST_F(EnginePackageTest, TheLoaderAnnouncesTheShaderPackageAndReportsAMissingOrDamagedOne) {
    using Result = rk::gfx::ShaderPackageLoader::Result;
    const std::string folder = folder_ / "root";
    const rk::fnd::ResourceTypeInfo* packType = rk::fnd::Packfile::GetTypeInfo();
    auto* grading = MainScene()->Find<rk::vadrel::SCColorGradingLUT>();
    rk::gfx::ShaderPackageLoader loader;
    std::string error;

    EXPECT_EQ(loader.Load(nullptr, folder, "shader", &error), Result::kNoResourceSystem);
    EXPECT_EQ(loader.Load(&heap_, folder, "shader", &error), Result::kMissing);
    EXPECT_NE(error.find(folder + "/shader.pac"), std::string::npos) << error;
    folder_.Write("root/shader.pac", "not a pack at all, only some text");
    EXPECT_EQ(loader.Load(&heap_, folder, "shader", &error), Result::kDamaged);
    EXPECT_NE(error.find(folder + "/shader.pac"), std::string::npos) << error;
    // A failed load reaches nobody: nothing is listed or bound.
    EXPECT_EQ(loader.GetPackage(), nullptr);
    EXPECT_EQ(manager_->GetResource("shader", packType), nullptr);
    EXPECT_EQ(grading->GetLUT(0), nullptr);

    std::vector<pactool::PacEntry> entries;
    for (const dtw::NamedTexture& texture : dtw::MakeDefaultTextures()) entries.push_back(TextureEntry(texture.name, texture.dds));
    entries.push_back(TextureEntry("moon", pactool::Bytes{'D', 'D', 'S', ' ', 1, 2, 3}));  // refused by the device
    WritePack("shader.pac", entries, pactool::PacOptions{});
    ASSERT_EQ(loader.Load(&heap_, folder, "shader", &error), Result::kLoaded) << error;
    rk::fnd::Packfile* pack = loader.GetPackage();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(loader.GetRefusedTextureCount(), 1u);
    EXPECT_EQ(manager_->GetResource("shader", packType), pack);
    EXPECT_EQ(grading->GetLUT(0), TextureOf(pack, "ColorGradingLUT_default"));
    EXPECT_NE(grading->GetLUT(0), nullptr);
    EXPECT_EQ(engine_->GetRenderManager().GetMipColorTexture(), TextureOf(pack, "mip_color"));
    EXPECT_EQ(MainScene()->Find<SCAtmosphere>()->GetTexture(SCAtmosphere::kMoon), nullptr);

    // The frame collects unheld resources every frame: the loader's hold keeps the package.
    manager_->CollectGarbage();
    EXPECT_EQ(manager_->GetResource("shader", packType), pack);
    // Unloading takes it out of the manager at once; what the engine bound stays held.
    rk::vadrel::IRenderResource* bound = grading->GetLUT(0);
    loader.Unload();
    EXPECT_EQ(loader.GetPackage(), nullptr);
    EXPECT_EQ(manager_->GetResource("shader", packType), nullptr);
    EXPECT_EQ(grading->GetLUT(0), bound);
}

TEST_F(EnginePackageTest, AReloadedTextureKeepsItsObjectAndShowsTheNewImage) {
    const pactool::Bytes small = dtw::WriteDds(dtw::MakeMipColor(4));
    const pactool::Bytes large = dtw::WriteDds(dtw::MakeMipColor(16));
    rk::fnd::Packfile* pack = AddPackage("shader", {TextureEntry("mip_color", small),
                                                     TextureEntry("env_brdf", pactool::Bytes{'n', 'o'})});
    ASSERT_NE(pack, nullptr);
    const rk::fnd::ResourceTypeInfo* type = rk::gfnd::ResTexture::GetTypeInfo();
    auto* mip = static_cast<rk::gfnd::ResTexture*>(pack->GetResource(type, "mip_color"));
    ASSERT_NE(mip, nullptr);
    rk::vadrel::IRenderResource* object = mip->GetTexture();
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(engine_->GetRenderManager().GetMipColorTexture(), object);

    pactool::Bytes bytes = large;
    mip->OnReload(bytes.data(), bytes.size());
    EXPECT_EQ(mip->GetTexture(), object);  // every holder sees the new image
    EXPECT_EQ(mip->GetWidth(), 16u);
    pactool::Bytes refused{'b', 'a', 'd'};
    mip->OnReload(refused.data(), refused.size());
    EXPECT_EQ(mip->GetTexture(), object);
    EXPECT_EQ(mip->GetWidth(), 16u);

    // A texture the device refused at load takes the reloaded image as a new object.
    auto* brdf = static_cast<rk::gfnd::ResTexture*>(pack->GetResource(type, "env_brdf"));
    ASSERT_NE(brdf, nullptr);
    EXPECT_EQ(brdf->GetTexture(), nullptr);
    bytes = small;
    brdf->OnReload(bytes.data(), bytes.size());
    ASSERT_NE(brdf->GetTexture(), nullptr);
    EXPECT_EQ(brdf->GetWidth(), 4u);
}

class EnginePackageTestDeviceAtFirstPaint : public EnginePackageTest {
protected:
    void SetUp() override {
        deviceAtFirstPaint_ = true;
        EnginePackageTest::SetUp();
    }
};

// Loaded before the device, a texture is an object of its file's size without an image; the
// device's making gives the same object its image, so whoever took it shows it. Bytes that are
// no image make no object, before the device or after.
TEST_F(EnginePackageTestDeviceAtFirstPaint, TexturesLoadedBeforeTheDeviceTakeTheirImagesInTheSameObject) {
    const rk::fnd::ResourceTypeInfo* type = rk::gfnd::ResTexture::GetTypeInfo();
    ASSERT_EQ(graphics_->GetRenderingDevice(), nullptr);
    rk::fnd::Packfile* pack = AddPackage("art", {TextureEntry("mip_color", dtw::WriteDds(dtw::MakeMipColor(4))),
                                                 TextureEntry("broken", pactool::Bytes{'n', 'o'})});
    ASSERT_NE(pack, nullptr);
    auto* mip = static_cast<rk::gfnd::ResTexture*>(pack->GetResource(type, "mip_color"));
    auto* broken = static_cast<rk::gfnd::ResTexture*>(pack->GetResource(type, "broken"));
    ASSERT_NE(mip, nullptr);
    ASSERT_NE(broken, nullptr);
    rk::vadrel::IRenderResource* object = mip->GetTexture();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(rk::gfnd::IsEmptyTexture(object));
    EXPECT_EQ(mip->GetWidth(), 4u);
    EXPECT_EQ(broken->GetTexture(), nullptr);
    EXPECT_FALSE(mip->MakeMissingTexture());  // no device yet

    graphics_->Draw();
    ASSERT_NE(graphics_->GetRenderingDevice(), nullptr);
    EXPECT_TRUE(mip->MakeMissingTexture());
    EXPECT_EQ(mip->GetTexture(), object);
    EXPECT_FALSE(rk::gfnd::IsEmptyTexture(object));
    EXPECT_EQ(mip->GetWidth(), 4u);
    EXPECT_FALSE(broken->MakeMissingTexture());
    EXPECT_EQ(broken->GetTexture(), nullptr);

    // Loaded with the device there, a texture has its image at once.
    rk::fnd::Packfile* later = AddPackage("later", {TextureEntry("mip_color", dtw::WriteDds(dtw::MakeMipColor(8)))});
    ASSERT_NE(later, nullptr);
    ASSERT_NE(TextureOf(later, "mip_color"), nullptr);
    EXPECT_FALSE(rk::gfnd::IsEmptyTexture(TextureOf(later, "mip_color")));
}

TEST(ResShaderList, ReadsOnlyWhatTheBlockHolds) {
    struct Case {
        uint32_t version;
        bool pairsInside;
        bool body;
        uint64_t names;
        uint32_t tableShift = 0;  // bytes the table pointer is moved off its alignment
    };
    const Case cases[] = {{0, true, false, 0}, {1, true, true, 0}, {2, true, true, 1}, {2, false, true, 0},
                          {2, true, true, 0, 4}};
    test_support::CountingAllocator allocator{16};
    for (const Case& c : cases) {
        alignas(8) uint8_t block[64] = {};
        std::memcpy(block + 4, &c.version, 4);
        const char* name = reinterpret_cast<const char*>(block + 56);
        std::memcpy(block + 56, "one", 4);
        const rk::gfnd::ResShaderList::NamePair pair{name, 5};
        std::memcpy(block + 40, &pair, sizeof(pair));
        const uint8_t* table = (c.pairsInside ? block + 40 : block + 64) + c.tableShift;  // outside: one past the end
        std::memcpy(block + 24, &table, 8);
        const int32_t count = 1;
        std::memcpy(block + 32, &count, 4);
        rk::gfnd::ResShaderList list(&allocator);
        list.OnLoad(block, sizeof(block), nullptr);
        EXPECT_EQ(list.GetBody() != nullptr, c.body) << c.version;
        EXPECT_EQ(list.GetNameMap()->Count(), c.names) << c.version << c.pairsInside;
        list.OnUnload(block, sizeof(block));
        EXPECT_EQ(list.GetBody(), nullptr);
    }
    rk::gfnd::ResShaderList shortList(&allocator);
    alignas(8) uint8_t tiny[8] = {0, 0, 0, 0, 2, 0, 0, 0};
    shortList.OnLoad(tiny, sizeof(tiny), nullptr);
    EXPECT_EQ(shortList.GetBody(), nullptr);
}

TEST(DefaultTextures, BrdfTableStaysWithinTheEnergyItReflects) {
    // Head-on and smooth: almost everything reflected, nothing added at normal incidence.
    float scale = 0.0f;
    float bias = 0.0f;
    dtw::IntegrateEnvironmentBrdf(0.99f, 0.05f, 256, &scale, &bias);
    EXPECT_GT(scale, 0.9f);
    EXPECT_LT(bias, 0.05f);
    for (float nDotV : {0.05f, 0.3f, 0.6f, 0.95f}) {
        for (float roughness : {0.1f, 0.5f, 0.9f}) {
            dtw::IntegrateEnvironmentBrdf(nDotV, roughness, 64, &scale, &bias);
            EXPECT_GE(scale, 0.0f);
            EXPECT_GE(bias, 0.0f);
            EXPECT_LE(scale + bias, 1.001f) << nDotV << " " << roughness;
        }
    }
    // Grazing views of a smooth surface reflect mostly through the Fresnel bias.
    float grazingScale = 0.0f;
    float grazingBias = 0.0f;
    dtw::IntegrateEnvironmentBrdf(0.05f, 0.1f, 256, &grazingScale, &grazingBias);
    EXPECT_GT(grazingBias, bias);

    const dtw::DdsImage grading = dtw::MakeNeutralColorGrading(4);
    ASSERT_EQ(grading.width, 16u);
    // Texel (x = 3, y = 2) of square 1 holds (1, 2/3, 1/3).
    const uint8_t* texel = &grading.levels[0][(2 * 16 + 1 * 4 + 3) * 4];
    EXPECT_EQ(texel[0], 255);
    EXPECT_EQ(texel[1], 170);
    EXPECT_EQ(texel[2], 85);
    // Levels that break the halving chain write no file.
    dtw::DdsImage broken = dtw::MakeMipColor(8);
    broken.levels[1].pop_back();
    EXPECT_TRUE(dtw::WriteDds(broken).empty());
}

}  // namespace
