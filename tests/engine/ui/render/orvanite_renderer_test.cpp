// The layout renderer's batching, blend and program choice, texture tables and layer masks
// on the recording device (no GPU): what reaches the device and how often.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/layer_mask.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

namespace gpu = platform::gpu;

Orvanite::DrawRecord Untextured(uint32_t flags = 0) {
    Orvanite::DrawRecord record;
    record.flags = flags;
    record.vertexColors = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    record.corners = {{{0, 0, 0, 1}, {0, 8, 0, 1}, {8, 0, 0, 1}, {8, 8, 0, 1}}};
    return record;
}

Orvanite::DrawRecord Textured(int16_t list, int16_t texture, uint32_t flags = 0) {
    Orvanite::DrawRecord record = Untextured(flags);
    record.slots[0].list = list;
    record.slots[0].texture = texture;
    return record;
}

class OrvaniteRendererTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shaders_.Create(&device_));
        device_.GetImmediateContext(&context_);
        gpu::TextureDesc desc;
        desc.width = 4;
        desc.height = 4;
        desc.format = gpu::kFormatR8G8B8A8Unorm;
        desc.bindFlags = gpu::kBindShaderResource;
        for (auto& texture : textures_) {
            gpu::Texture* made = nullptr;
            ASSERT_TRUE(gpu::IsOk(device_.CreateTexture(desc, nullptr, &made)));
            ASSERT_TRUE(gpu::IsOk(device_.CreateShaderResourceView(made, nullptr, &texture)));
            made->Release();
        }
        gpu::TextureDesc colour = desc;
        colour.width = 640;
        colour.height = 360;
        colour.bindFlags = gpu::kBindRenderTarget;
        test::UiHeld<gpu::Texture> target;
        ASSERT_TRUE(gpu::IsOk(device_.CreateTexture(colour, nullptr, &target)));
        ASSERT_TRUE(gpu::IsOk(device_.CreateRenderTargetView(target, nullptr, &targetView_)));
        table_.SetTexture(0, textures_[0], 0);
        table_.SetTexture(1, textures_[1], 0x20);
        device_.ClearCalls();
    }

    void TearDown() override {
        table_.ReleaseAll();
        for (auto* texture : textures_) texture->Release();
    }

    OrvaniteDrawTarget Target() { return {context_, targetView_, 640, 360}; }

    gpu::RecordingDevice device_;
    OrvaniteShaderSet shaders_;
    test::UiHeld<gpu::DeviceContext> context_;
    test::UiHeld<gpu::RenderTargetView> targetView_;
    gpu::ShaderResourceView* textures_[2] = {};
    OrvaniteTextureTable table_{2};
    const OrvaniteTextureTable* tables_[1] = {&table_};
    std::vector<Orvanite::TextureList> lists_;
};

// A run of one state is one draw up to a whole batch, in the shader set's lent storage; a
// renderer that finds all of it lent (renderers nest) draws runs of 128 quads instead.
TEST_F(OrvaniteRendererTest, QuadsOfOneStateShareDrawsOfAtMostABatch) {
    struct Case {
        const char* what;
        uint32_t renderersBefore;
        uint32_t quads;
        uint32_t draws;
    };
    const Case cases[] = {
        {"a whole batch", 0, kOrvaniteQuadsPerBatch, 1},
        {"a quad more than a batch", 0, kOrvaniteQuadsPerBatch + 1, 2},
        {"a third nested renderer", 2, kOrvaniteQuadsPerDraw + 1, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<OrvaniteRenderer>> outer;
        for (uint32_t i = 0; i < c.renderersBefore; ++i) {
            outer.push_back(std::make_unique<OrvaniteRenderer>(shaders_));
            ASSERT_TRUE(outer.back()->Begin(Target()));
        }
        std::vector<Orvanite::DrawRecord> records(c.quads, Untextured());
        device_.ClearCalls();
        OrvaniteRenderer renderer(shaders_);
        ASSERT_TRUE(renderer.Begin(Target()));
        renderer.DrawQuads2D(nullptr, nullptr, records.data(), static_cast<int32_t>(c.quads), lists_, 0);
        renderer.End();
        EXPECT_EQ(renderer.GetStats().drawCalls, c.draws) << c.what;
        EXPECT_EQ(renderer.GetStats().quads, c.quads) << c.what;
        EXPECT_EQ(device_.CountCalls("DrawIndexed"), c.draws) << c.what;
    }
}

TEST_F(OrvaniteRendererTest, OnlyARealStateChangeFlushes) {
    OrvaniteRenderer renderer(shaders_);
    renderer.SetTextureTables(tables_, 1);
    ASSERT_TRUE(renderer.Begin(Target()));
    const Orvanite::DrawRecord sameTexture[3] = {Textured(0, 0), Textured(0, 0), Textured(0, 0)};
    renderer.DrawQuads2D(nullptr, nullptr, sameTexture, 3, lists_, 0);
    const Orvanite::DrawRecord otherTexture = Textured(0, 1);
    renderer.DrawQuads2D(nullptr, nullptr, &otherTexture, 1, lists_, 0);
    renderer.DrawQuads2D(nullptr, nullptr, &otherTexture, 1, lists_, 1);  // another blend mode
    renderer.End();
    EXPECT_EQ(renderer.GetStats().drawCalls, 3u);
}

TEST_F(OrvaniteRendererTest, CastFlagsChooseTheBlendModeAndProgram) {
    struct Case {
        uint32_t flags;
        uint32_t castBlend;
        bool textured;
        uint32_t blend;
        uint32_t variant;
    };
    const Case cases[] = {
        {0x000, 0, true, 0, 0},                  // crop 0 alone
        {0x200, 1, true, 5, 0},                  // bits 9-10 = 01 force the copy blend
        {0x600, 1, true, 1, 0},                  // 11 does not
        {0x800, 0, true, 0, 0},                  // combine 1 without a second crop falls back to crop 0
        {0x1800, 0, true, 0, 0},                 // combine 3 without a second crop: crop 0 alone
        {0x000, 3, true, 3, 6},                  // multiply uses the multiply row
        {0x000, 0, false, 0, OrvaniteShaderSet::kProgramColor},
        {0x000, 3, false, 3, OrvaniteShaderSet::kProgramColor},
    };
    for (const Case& c : cases) {
        OrvaniteRenderer renderer(shaders_);
        renderer.SetTextureTables(tables_, 1);
        ASSERT_TRUE(renderer.Begin(Target()));
        const Orvanite::DrawRecord record = c.textured ? Textured(0, 0, c.flags) : Untextured(c.flags);
        renderer.DrawQuads2D(nullptr, nullptr, &record, 1, lists_, c.castBlend);
        EXPECT_EQ(renderer.GetBlendMode(), c.blend) << std::hex << c.flags;
        EXPECT_EQ(renderer.GetProgramVariant(), c.variant) << std::hex << c.flags;
        renderer.End();
    }
    EXPECT_EQ(OrvaniteRenderer::ProgramVariantOf(2, 0), 2u);
    EXPECT_EQ(OrvaniteRenderer::ProgramVariantOf(0x40000, 0), 4u);
    EXPECT_EQ(OrvaniteRenderer::ProgramVariantOf(0x40001, 0), 5u);
    EXPECT_EQ(OrvaniteRenderer::ProgramVariantOf(0x40000, 3), 10u);
}

TEST_F(OrvaniteRendererTest, PipelinesOutsideTheTableAreRefused) {
    EXPECT_NE(shaders_.GetPipeline(1, 15), nullptr);
    EXPECT_EQ(shaders_.GetPipeline(2, 0), nullptr);
    EXPECT_EQ(shaders_.GetPipeline(0, 16), nullptr);
    EXPECT_EQ(shaders_.GetSampler(true, 3, 0), nullptr);
}

TEST_F(OrvaniteRendererTest, TextureTablesHoldTheirTexturesAndAddressModes) {
    EXPECT_EQ(OrvaniteTextureTable::AddressU(0x20), OrvaniteTextureTable::kAddressWrap);
    EXPECT_EQ(OrvaniteTextureTable::AddressU(0x10), OrvaniteTextureTable::kAddressMirror);
    EXPECT_EQ(OrvaniteTextureTable::AddressU(0x30), OrvaniteTextureTable::kAddressClamp);
    EXPECT_EQ(OrvaniteTextureTable::AddressV(0x200), OrvaniteTextureTable::kAddressWrap);
    EXPECT_EQ(OrvaniteTextureTable::AddressV(0x100), OrvaniteTextureTable::kAddressMirror);
    {
        std::unique_ptr<OrvaniteTextureTable> clone = OrvaniteTextureTable::Clone(table_);
        EXPECT_EQ(clone->GetTexture(1), textures_[1]);
        EXPECT_EQ(clone->GetFlags(1), 0x20u);
        EXPECT_EQ(clone->GetSource(), &table_);
        clone->SetImageTexture(1, nullptr);
        EXPECT_EQ(clone->GetFlags(1), 0x20u);
        clone->SetTexture(5, textures_[0], 0);  // past the end: ignored
    }
    EXPECT_EQ(table_.GetTexture(1), textures_[1]);  // the clone's release left the source's reference
}

// A project of one scene whose layers carry the given flags.
struct MaskProject {
    explicit MaskProject(const std::vector<uint32_t>& layerFlags) {
        layout_writer::LayoutModel model;
        model.projectName = "masks";
        layout_writer::SceneModel scene;
        scene.name = "main";
        for (size_t i = 0; i < layerFlags.size(); ++i) {
            layout_writer::LayerModel layer;
            layer.name = "layer" + std::to_string(i);
            layer.flags = layerFlags[i];
            layer.casts.push_back(Orvanite::test::ImageCast("quad", 1, 16, 16, 0));
            scene.layers.push_back(layer);
        }
        model.scenes.push_back(scene);
        file = layout_writer::WriteLayout(model);
        EXPECT_EQ(data.Load(file.data(), file.size()), Orvanite::LoadError::kNone);
        project = Orvanite::Project::CreateFromData(data);
    }
    std::vector<uint8_t> file;
    Orvanite::LayoutData data;
    std::unique_ptr<Orvanite::Project> project;
};

TEST_F(OrvaniteRendererTest, LayerFlagsNameTheMasksWrittenAndRead) {
    EXPECT_EQ(OrvaniteRenderer::MaskReadIndex(0x0C0000), 2);
    EXPECT_EQ(OrvaniteRenderer::MaskReadIndex(0), -1);
    EXPECT_EQ(OrvaniteRenderer::MaskWriteMode(0x10), 1u);
    EXPECT_EQ(OrvaniteRenderer::MaskWriteMode(0x20), 2u);
    EXPECT_EQ(OrvaniteRenderer::MaskWriteMode(0x30), 0u);
    EXPECT_EQ(OrvaniteRenderer::MaskWriteIndex(0x03000010), 3u);
}

TEST_F(OrvaniteRendererTest, AMaskWrittenTwiceInASceneIsClearedOnlyBeforeItsFirstWrite) {
    Orvanite::LayerMask masks(&device_, 4, 640, 360);
    MaskProject fixture({0x01000020, 0x01000020, 0x020000});
    ASSERT_NE(fixture.project, nullptr);
    OrvaniteRenderer renderer(shaders_, &masks);
    ASSERT_TRUE(renderer.Begin(Target()));
    device_.ClearCalls();
    fixture.project->Draw(renderer, nullptr);
    renderer.End();
    EXPECT_EQ(device_.CountCalls("ClearRenderTargetView"), 1u);
    EXPECT_EQ(renderer.GetCleanMaskBits(), 0xFDu);
    EXPECT_EQ(renderer.GetMaskStackDepth(), 0u);
}

TEST_F(OrvaniteRendererTest, TheMaskStackHoldsEightAndDeeperLayersKeepTheDeepestMask) {
    Orvanite::LayerMask masks(&device_, 2, 640, 360);
    MaskProject fixture({0x010000});
    ASSERT_NE(fixture.project, nullptr);
    const Orvanite::Layer& reader = *fixture.project->GetScenes()[0]->GetLayers()[0];
    OrvaniteRenderer renderer(shaders_, &masks);
    ASSERT_TRUE(renderer.Begin(Target()));
    for (int i = 0; i < 10; ++i) renderer.BeginLayer(nullptr, reader);
    EXPECT_EQ(renderer.GetMaskStackDepth(), OrvaniteRenderer::kMaskStackDepth);
    EXPECT_EQ(renderer.GetStats().refusedMasks, 2u);
    for (int i = 0; i < 9; ++i) renderer.EndLayer(nullptr, reader);
    EXPECT_EQ(renderer.GetMaskStackDepth(), 1u);
    renderer.EndLayer(nullptr, reader);
    renderer.EndLayer(nullptr, reader);  // one end too many changes nothing
    EXPECT_EQ(renderer.GetMaskStackDepth(), 0u);
    renderer.End();
}

TEST_F(OrvaniteRendererTest, WithoutAColourTargetToReturnToNoMaskIsWritten) {
    Orvanite::LayerMask masks(&device_, 4, 640, 360);
    MaskProject fixture({0x01000010});
    ASSERT_NE(fixture.project, nullptr);
    OrvaniteRenderer renderer(shaders_, &masks);
    ASSERT_TRUE(renderer.Begin({context_, nullptr, 640, 360}));
    fixture.project->Draw(renderer, nullptr);
    renderer.End();
    EXPECT_EQ(renderer.GetCleanMaskBits(), 0xFFu);
}

// A layer boundary is no state change: quads of one state go into one draw across plain
// layers, while writing or reading a mask still starts a draw of its own.
TEST_F(OrvaniteRendererTest, LayersOfOneStateShareADrawAndMaskLayersDoNot) {
    struct Case {
        const char* what;
        std::vector<uint32_t> layerFlags;
        uint32_t draws;
    };
    const Case cases[] = {
        {"four plain layers", {0, 0, 0, 0}, 1},
        {"a mask written and read between plain layers", {0, 0x01000010, 0x020000, 0}, 4},
        {"a reading layer between plain ones", {0, 0x020000, 0}, 3},
    };
    for (const Case& c : cases) {
        Orvanite::LayerMask masks(&device_, 4, 640, 360);
        MaskProject fixture(c.layerFlags);
        ASSERT_NE(fixture.project, nullptr) << c.what;
        fixture.project->Update(0.0f);
        OrvaniteRenderer renderer(shaders_, &masks);
        ASSERT_TRUE(renderer.Begin(Target()));
        fixture.project->Draw(renderer, nullptr);
        renderer.End();
        EXPECT_EQ(renderer.GetStats().quads, c.layerFlags.size()) << c.what;
        EXPECT_EQ(renderer.GetStats().drawCalls, c.draws) << c.what;
    }
}

// A scene whose one cast is hidden and names both textures of the table: the warm-up draws
// one quad with each, though the scene itself draws nothing, and calls no draw hook.
TEST_F(OrvaniteRendererTest, AWarmUpDrawsEveryTextureOfHiddenCastsAndCallsNoHook) {
    layout_writer::CastModel cast = Orvanite::test::ImageCast("word", 1, 16, 16, 0);
    cast.flags |= Orvanite::kCastHidden;
    cast.image->crops[0] = {Orvanite::CropRef{0, 0, 0}, Orvanite::CropRef{0, 1, 0}};
    std::vector<uint8_t> file = layout_writer::WriteLayout(Orvanite::test::OneLayer({cast}));
    Orvanite::LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), Orvanite::LoadError::kNone);
    const std::unique_ptr<Orvanite::Project> project = Orvanite::Project::CreateFromData(data);
    ASSERT_NE(project, nullptr);
    struct CountingHook final : Orvanite::CastDrawHook {
        void OnNotify(const Orvanite::Cast&, Orvanite::DrawInterface&, void*) override { ++notified; }
        int notified = 0;
    } hook;
    Orvanite::Scene& scene = *project->GetScenes().front();
    scene.GetLayers().front()->FindCast("word")->SetDrawHook(&hook);
    project->Update(0.0f);

    OrvaniteRenderer drawn(shaders_);
    drawn.SetTextureTables(tables_, 1);
    ASSERT_TRUE(drawn.Begin(Target()));
    project->Draw(drawn, nullptr);
    drawn.End();
    EXPECT_EQ(drawn.GetStats().drawCalls, 0u);

    OrvaniteRenderer warmed(shaders_);
    warmed.SetTextureTables(tables_, 1);
    ASSERT_TRUE(warmed.Begin(Target()));
    device_.ClearCalls();
    warmed.WarmUpScene(scene);
    warmed.End();
    EXPECT_EQ(warmed.GetStats().quads, 2u);
    EXPECT_EQ(warmed.GetStats().drawCalls, 2u);
    EXPECT_EQ(device_.CountCalls("DrawIndexed"), 2u);
    EXPECT_EQ(hook.notified, 0);
}

TEST_F(OrvaniteRendererTest, MasksFollowTheRenderSize) {
    Orvanite::LayerMask masks(&device_, 3, 640, 360);
    masks.Recreate(320, 180);
    EXPECT_EQ(masks.GetWidth(), 320u);
    ASSERT_NE(masks.GetEntry(2), nullptr);
    EXPECT_NE(masks.GetEntry(2)->view, nullptr);
    EXPECT_EQ(masks.GetEntry(3), nullptr);
    EXPECT_FALSE(masks.BindTarget(context_, 3, 1, true));
}

}  // namespace
}  // namespace rk::ui
