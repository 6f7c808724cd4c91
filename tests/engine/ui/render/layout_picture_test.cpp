// A layout drawn by the layout renderer on the GL device at 640 x 360: textured sprites, a
// nine-slice window and a cast seen through a layer mask, each animated, drawn at two frames,
// read back and compared with golden images.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/layer_mask.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

namespace gpu = platform::gpu;
using Orvanite::test::AddKey;
using Orvanite::test::FloatTrack;
using Orvanite::test::ImageCast;

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 360;
constexpr int32_t kFrames = 30;
constexpr uint32_t kTextureSize = 24;
// Colours as the layout stores them: R, G, B, A bytes in memory.
constexpr uint32_t kPanel = 0xFFEAF1F4u;
constexpr uint32_t kOutline = 0xFF452F2Au;
constexpr uint32_t kBlobRed = 0xFF3C45E8u;
constexpr uint32_t kBlobBlue = 0xFFE87A3Cu;
constexpr uint32_t kAccent = 0xFF27B6FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGreenTint = 0xFF5AC33Cu;

// Texture 0: a checker of two blob colours; texture 1: a window with a 2-pixel outline.
std::vector<uint32_t> Texels(uint32_t texture) {
    std::vector<uint32_t> texels(kTextureSize * kTextureSize);
    for (uint32_t y = 0; y < kTextureSize; ++y) {
        for (uint32_t x = 0; x < kTextureSize; ++x) {
            uint32_t& texel = texels[y * kTextureSize + x];
            if (texture == 0) {
                texel = ((x / 6) + (y / 6)) % 2 == 0 ? kBlobRed : kBlobBlue;
            } else {
                const bool edge = x < 2 || y < 2 || x >= kTextureSize - 2 || y >= kTextureSize - 2;
                texel = edge ? kOutline : kPanel;
            }
        }
    }
    return texels;
}

layout_writer::TrackModel MoveX(float from, float to) {
    return FloatTrack(0, Orvanite::kInterpolationLinear, {{0, from}, {kFrames, to}});
}

layout_writer::CastModel Sprite(const char* name, uint32_t id, float x, float y, float size) {
    layout_writer::CastModel cast = ImageCast(name, id, size, size, 0);
    cast.transform2D.x = x;
    cast.transform2D.y = y;
    cast.image->crops[0] = {{0, 0, 0}};
    return cast;
}

layout_writer::CastModel Window(uint32_t id) {
    layout_writer::CastModel cast;
    cast.name = "window";
    cast.id = id;
    cast.flags = Orvanite::kCastKindSlice;
    cast.transform2D.x = 380;
    cast.transform2D.y = 200;
    layout_writer::SliceModel slice;
    slice.width = 200;
    slice.height = 120;
    slice.columns = 3;
    slice.rows = 3;
    slice.fixedColumns = 2;
    slice.fixedRows = 2;
    slice.fixedWidth = 16;
    slice.fixedHeight = 16;
    for (int16_t crop = 0; crop < 9; ++crop) slice.crops.push_back({0, 1, crop});
    slice.cells.resize(9);
    for (uint16_t i = 0; i < 9; ++i) {
        Orvanite::SliceCellRecord& cell = slice.cells[i];
        cell.color = kWhite;
        for (uint32_t& c : cell.vertexColors) c = kWhite;
        cell.crop = i;
        if (i % 3 != 1) {
            cell.flags |= 1;
            cell.fixedWidth = 8;
        }
        if (i / 3 != 1) {
            cell.flags |= 2;
            cell.fixedHeight = 8;
        }
    }
    cast.slice = slice;
    return cast;
}

layout_writer::CastModel Block(const char* name, uint32_t id, float x, float y, float w, float h, uint32_t colour) {
    layout_writer::CastModel cast = ImageCast(name, id, w, h, 0);
    cast.transform2D.x = x;
    cast.transform2D.y = y;
    for (uint32_t& c : cast.image->vertexColors) c = colour;
    return cast;
}

layout_writer::LayerModel Layer(const char* name, uint32_t flags, std::vector<layout_writer::CastModel> casts,
                                std::vector<layout_writer::LinkModel> links) {
    layout_writer::LayerModel layer;
    layer.name = name;
    layer.flags = flags;
    layer.casts = std::move(casts);
    for (size_t i = 0; i + 1 < layer.casts.size(); ++i) layer.casts[i].nextSibling = static_cast<int16_t>(i + 1);
    layout_writer::AnimationModel animation;
    animation.name = "move";
    animation.frameCount = kFrames;
    animation.links = std::move(links);
    layer.animations.push_back(animation);
    return layer;
}

layout_writer::LayoutModel PictureModel() {
    layout_writer::LayoutModel model;
    model.projectName = "picture";
    layout_writer::TextureListModel art{"art", {}};
    for (const char* name : {"checker", "panel"}) {
        layout_writer::TextureModel texture{name, name, kTextureSize, kTextureSize, 0, {}};
        texture.crops.push_back({0.0f, 0.0f, 1.0f, 1.0f});
        art.textures.push_back(texture);
    }
    const float third = 1.0f / 3.0f;
    art.textures[1].crops.clear();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            art.textures[1].crops.push_back({third * static_cast<float>(column), third * static_cast<float>(row),
                                             third * static_cast<float>(column + 1), third * static_cast<float>(row + 1)});
        }
    }
    model.textureLists.push_back(art);

    layout_writer::SceneModel scene;
    scene.name = "main";
    scene.width = kWidth;
    scene.height = kHeight;
    layout_writer::CastModel tinted = Sprite("tinted", 2, 260, 40, 48);
    for (uint32_t& c : tinted.image->vertexColors) c = kGreenTint;
    scene.layers.push_back(Layer("sprites", 0, {Sprite("sprite", 1, 40, 40, 64), tinted},
                                 {{1, {MoveX(40, 200)}}}));
    layout_writer::TrackModel grow = FloatTrack(11, Orvanite::kInterpolationLinear, {{0, 120.0f}, {kFrames, 220.0f}});
    scene.layers.push_back(Layer("windows", 0, {Window(1)}, {{1, {grow}}}));
    // Mask 0, mode 1: the white window of the mask lets the accent band through.
    scene.layers.push_back(Layer("mask", 0x00000010, {Block("hole", 1, 60, 240, 120, 90, kWhite)},
                                 {{1, {MoveX(60, 300)}}}));
    scene.layers.push_back(Layer("band", 0x00010000, {Block("band", 1, 0, 260, 640, 50, kAccent)}, {}));
    model.scenes.push_back(scene);
    return model;
}

class LayoutPictureTest : public testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        device_->GetImmediateContext(&context_);
        ASSERT_TRUE(shaders_.Create(device_));
        for (uint32_t i = 0; i < 2; ++i) CreateTexture(i);
        ASSERT_TRUE(target_.Create(device_, kWidth, kHeight));
        file_ = layout_writer::WriteLayout(PictureModel());
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        project_->SetDisplay(std::make_shared<Orvanite::DisplaySettings>(Orvanite::DisplaySettings{{kWidth, kHeight}}));
    }

    void TearDown() override { table_.ReleaseAll(); }

    void CreateTexture(uint32_t index) {
        const std::vector<uint32_t> texels = Texels(index);
        gpu::TextureDesc desc;
        desc.width = kTextureSize;
        desc.height = kTextureSize;
        desc.format = gpu::kFormatR8G8B8A8Unorm;
        desc.bindFlags = gpu::kBindShaderResource;
        const gpu::SubresourceData data{texels.data(), kTextureSize * 4, kTextureSize * kTextureSize * 4};
        test::UiHeld<gpu::Texture> texture;
        test::UiHeld<gpu::ShaderResourceView> view;
        ASSERT_TRUE(gpu::IsOk(device_->CreateTexture(desc, &data, &texture)));
        ASSERT_TRUE(gpu::IsOk(device_->CreateShaderResourceView(texture, nullptr, &view)));
        table_.SetTexture(index, view, 0);
    }

    picture_test::Image DrawAt(float frame, OrvaniteDrawStats* stats) {
        for (const auto& layer : project_->GetScenes()[0]->GetLayers()) layer->SetFrame(frame);
        project_->Update(0.0f);
        target_.ClearToBackground(context_);
        Orvanite::LayerMask masks(device_, 2, kWidth, kHeight);
        OrvaniteRenderer renderer(shaders_, &masks);
        renderer.SetScreenSize({kWidth, kHeight});
        renderer.SetTextureTables(tables_, 1);
        EXPECT_TRUE(renderer.Begin({context_, target_.GetView(), kWidth, kHeight}));
        project_->Draw(renderer, nullptr);
        renderer.End();
        *stats = renderer.GetStats();
        return target_.ReadBack(context_);
    }

    gpu::Device* device_ = nullptr;
    test::UiHeld<gpu::DeviceContext> context_;
    OrvaniteShaderSet shaders_;
    OrvaniteTextureTable table_{2};
    const OrvaniteTextureTable* tables_[1] = {&table_};
    test::UiPictureTarget target_;
    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
};

TEST_F(LayoutPictureTest, SpritesAWindowAndAMaskedBandAtTwoFrames) {
    OrvaniteDrawStats start{};
    const picture_test::Image first = DrawAt(0.0f, &start);
    ASSERT_EQ(first.texels.size(), size_t{kWidth} * kHeight * 4);
    OrvaniteDrawStats later{};
    const picture_test::Image second = DrawAt(20.0f, &later);
    // Two sprites of one texture, nine window cells, the mask and the band: a draw per state.
    EXPECT_EQ(start.quads, 13u);
    EXPECT_LE(start.drawCalls, 5u);
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/layout_start.png", "layout_start", first), "");
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/layout_later.png", "layout_later", second), "");
}

}  // namespace
}  // namespace rk::ui
