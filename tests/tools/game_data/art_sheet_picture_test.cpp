// A sheet of the generated art (the blobs of every colour in every state, garbage, the piece
// cells and pieces, a window, both button states and the two number fonts over a stage
// background) built from the real sources, made into textures by the device's DDS loader and
// drawn by the shared quad batch on the GL device, then compared with its golden image:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/game_data_tests --gtest_filter='ArtSheet*'
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/render/device/packed_texture_file.h"
#include "engine/render/device/texture_file_loader.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfnd/quad_batch.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"
#include "tools/game_data/pack_sources.h"

namespace game_data {
namespace {

namespace gpu = platform::gpu;
namespace fs = std::filesystem;
namespace gfnd = rk::gfnd;

constexpr uint32_t kSheetWidth = 640;
constexpr uint32_t kSheetHeight = 360;
const fs::path kArt = fs::path(FALLBLOCK_SOURCE_DIR) / "data" / "ui" / "ui_common";

template <class T>
struct SheetHeld {
    T* object = nullptr;
    ~SheetHeld() {
        if (object != nullptr) object->Release();
    }
    T** operator&() { return &object; }
    operator T*() const { return object; }
    T* operator->() const { return object; }
};

struct SheetTexture {
    uint32_t width = 0;
    uint32_t height = 0;
    gpu::Texture* texture = nullptr;
    gpu::ShaderResourceView* view = nullptr;
};

// Quads of one texture: a pixel rectangle of the texture onto a rectangle of the sheet.
class SheetBatch {
public:
    void Add(const SheetTexture& texture, float sx, float sy, float sw, float sh, float x, float y, float w, float h) {
        const float u0 = sx / static_cast<float>(texture.width);
        const float v0 = sy / static_cast<float>(texture.height);
        const float u1 = (sx + sw) / static_cast<float>(texture.width);
        const float v1 = (sy + sh) / static_cast<float>(texture.height);
        const uint8_t white[4] = {255, 255, 255, 255};
        auto corner = [&](float px, float py, float u, float v) {
            gfnd::QuadVertex vertex{px, py, {white[0], white[1], white[2], white[3]}, u, v};
            vertices_.push_back(vertex);
        };
        corner(x, y, u0, v0);
        corner(x + w, y, u1, v0);
        corner(x, y + h, u0, v1);
        corner(x + w, y + h, u1, v1);
    }
    // The window's nine parts: 12-pixel corners kept, edges and middle stretched.
    void AddNineSlice(const SheetTexture& texture, float x, float y, float w, float h) {
        constexpr float c = 12.0f;
        const float tw = static_cast<float>(texture.width);
        const float th = static_cast<float>(texture.height);
        const float sxs[3] = {0, c, tw - c};
        const float sws[3] = {c, tw - 2 * c, c};
        const float sys[3] = {0, c, th - c};
        const float shs[3] = {c, th - 2 * c, c};
        const float xs[3] = {x, x + c, x + w - c};
        const float ws[3] = {c, w - 2 * c, c};
        const float ys[3] = {y, y + c, y + h - c};
        const float hs[3] = {c, h - 2 * c, c};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                Add(texture, sxs[column], sys[row], sws[column], shs[row], xs[column], ys[row], ws[column], hs[row]);
            }
        }
    }
    void Draw(gpu::DeviceContext* context, const SheetTexture& texture) {
        const int32_t screen[2] = {static_cast<int32_t>(kSheetWidth), static_cast<int32_t>(kSheetHeight)};
        batch_.Draw(gfnd::QuadBatch::kDebugPrimitiveProgram, context, texture.view, vertices_.data(),
                    static_cast<uint32_t>(vertices_.size()), sizeof(gfnd::QuadVertex), screen);
        vertices_.clear();
    }

private:
    gfnd::QuadBatch batch_{0};
    std::vector<gfnd::QuadVertex> vertices_;
};

class ArtSheetPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        graphics_ = gfnd::GraphicsContext::Create(&heap_);
        ASSERT_NE(graphics_, nullptr);
        graphics_->SetRenderingDevice(device_);
        std::vector<std::string> sources;
        for (const auto& entry : fs::directory_iterator(kArt)) {
            if (entry.path().string().ends_with(".texture.yaml")) sources.push_back(entry.path().string());
        }
        SourceFile paletteFile;
        Palette palette;
        SourceError error;
        ASSERT_TRUE(paletteFile.Load((kArt.parent_path().parent_path() / "palette.yaml").string(), &error));
        ASSERT_TRUE(palette.Load(paletteFile, &error));
        std::vector<pactool::PacEntry> entries;
        for (const std::string& source : sources) ASSERT_TRUE(ConvertSource(source, palette, &entries, &error)) << error.ToString();
        for (const pactool::PacEntry& entry : entries) {
            SheetTexture texture;
            std::vector<uint8_t> file;
            ASSERT_TRUE(rk::vadrel::UnpackTextureFile(entry.data.data(), entry.data.size(), &file)) << entry.name;
            ASSERT_TRUE(rk::vadrel::CreateTextureFromDds(device_, file.data(), file.size(), gpu::Usage::kImmutable,
                                                         gpu::kBindShaderResource, 0, 0, false, &texture.texture,
                                                         &texture.view))
                << entry.name;
            rk::vadrel::DdsImageInfo info;
            ASSERT_TRUE(rk::vadrel::ParseDdsImage(file.data(), file.size(), &info));
            texture.width = info.width;
            texture.height = info.height;
            textures_[entry.name] = texture;
        }
    }
    void TearDown() override {
        for (auto& [name, texture] : textures_) {
            if (texture.view != nullptr) texture.view->Release();
            if (texture.texture != nullptr) texture.texture->Release();
        }
        gfnd::GraphicsContext::Destroy();
    }

    const SheetTexture& Texture(const std::string& name) { return textures_.at(name); }

    test_support::CountingAllocator heap_;
    gpu::Device* device_ = nullptr;
    gfnd::GraphicsContext* graphics_ = nullptr;
    std::map<std::string, SheetTexture> textures_;
};

TEST_F(ArtSheetPictureTest, TheGeneratedArtMatchesItsGoldenSheet) {
    SheetHeld<gpu::DeviceContext> context;
    device_->GetImmediateContext(&context);
    gpu::TextureDesc desc;
    desc.width = kSheetWidth;
    desc.height = kSheetHeight;
    desc.format = gpu::kFormatR8G8B8A8Unorm;
    desc.bindFlags = gpu::kBindRenderTarget | gpu::kBindShaderResource;
    SheetHeld<gpu::Texture> target;
    SheetHeld<gpu::RenderTargetView> targetView;
    ASSERT_TRUE(gpu::IsOk(device_->CreateTexture(desc, nullptr, &target)));
    ASSERT_TRUE(gpu::IsOk(device_->CreateRenderTargetView(target, nullptr, &targetView)));
    {
        SheetBatch batch;
        gpu::RenderTargetView* views[1] = {targetView};
        context->SetRenderTargets(1, views, nullptr);
        const float clear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        context->ClearRenderTargetView(targetView, clear);
        gfnd::QuadBatch setup;
        setup.SetupStates(context);
        gpu::Viewport viewport;
        viewport.width = static_cast<float>(kSheetWidth);
        viewport.height = static_cast<float>(kSheetHeight);
        context->SetViewports(1, &viewport);

        batch.Add(Texture("stage_back_01"), 0, 0, 256, 256, 0, 0, kSheetWidth, kSheetHeight);
        batch.Draw(context, Texture("stage_back_01"));
        const char* colours[] = {"red", "green", "blue", "yellow", "purple"};
        for (int c = 0; c < 5; ++c) {
            const SheetTexture& blob = Texture(std::string("blob_") + colours[c]);
            for (int state = 0; state < 4; ++state) {
                batch.Add(blob, state * 64.0f, 0, 64, 64, 8.0f + (c * 4 + state) * 31.0f, 8, 30, 30);
            }
            batch.Draw(context, blob);
        }
        for (int cell = 0; cell < 4; ++cell) batch.Add(Texture("blob_garbage"), cell * 64.0f, 0, 64, 64, 8.0f + cell * 31.0f, 44, 30, 30);
        batch.Draw(context, Texture("blob_garbage"));
        for (int cell = 0; cell < 8; ++cell) batch.Add(Texture("block_cells"), cell * 32.0f, 0, 32, 32, 140.0f + cell * 24.0f, 48, 22, 22);
        batch.Draw(context, Texture("block_cells"));
        batch.Add(Texture("four_block_shapes"), 0, 0, 512, 128, 8, 84, 384, 96);
        batch.Draw(context, Texture("four_block_shapes"));
        batch.AddNineSlice(Texture("window"), 408, 84, 224, 140);
        batch.Draw(context, Texture("window"));
        batch.Add(Texture("button"), 0, 0, 256, 64, 424, 100, 192, 48);
        batch.Add(Texture("button"), 0, 64, 256, 64, 424, 160, 192, 48);
        batch.Draw(context, Texture("button"));
        batch.Add(Texture("number_score"), 0, 0, 384, 64, 8, 196, 288, 48);
        batch.Draw(context, Texture("number_score"));
        batch.Add(Texture("number_chain"), 0, 0, 480, 64, 8, 252, 360, 48);
        batch.Draw(context, Texture("number_chain"));
        batch.Add(Texture("cursor"), 0, 0, 64, 64, 380, 252, 48, 48);
        batch.Draw(context, Texture("cursor"));
        batch.Add(Texture("gauge"), 0, 0, 256, 64, 440, 240, 192, 48);
        batch.Draw(context, Texture("gauge"));
        batch.Add(Texture("icons"), 0, 0, 256, 32, 8, 312, 256, 32);
        batch.Draw(context, Texture("icons"));
        batch.Add(Texture("banner"), 0, 0, 512, 128, 280, 300, 224, 56);
        batch.Draw(context, Texture("banner"));
        gfnd::QuadBatch::ReleaseShared();
    }

    gpu::TextureDesc stagingDesc = desc;
    stagingDesc.usage = gpu::Usage::kStaging;
    stagingDesc.bindFlags = 0;
    stagingDesc.cpuAccessFlags = gpu::kCpuAccessRead;
    SheetHeld<gpu::Texture> staging;
    ASSERT_TRUE(gpu::IsOk(device_->CreateTexture(stagingDesc, nullptr, &staging)));
    context->CopyResource(staging, target);
    gpu::MappedSubresource mapped;
    ASSERT_TRUE(gpu::IsOk(context->Map(staging, 0, gpu::MapMode::kRead, 0, &mapped)));
    picture_test::Image image;
    image.width = kSheetWidth;
    image.height = kSheetHeight;
    const size_t rowBytes = size_t{kSheetWidth} * 4;
    image.texels.resize(rowBytes * kSheetHeight);
    for (uint32_t y = 0; y < kSheetHeight; ++y) {
        std::memcpy(&image.texels[y * rowBytes], static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch, rowBytes);
    }
    context->Unmap(staging, 0);

    // The red blob's body shows in its cell: the art reached the screen.
    const uint8_t* red = &image.texels[(size_t{23} * kSheetWidth + 23) * 4];
    EXPECT_GT(red[0], 150);
    EXPECT_LT(red[1], 120);
    EXPECT_EQ(picture_test::MatchGolden(std::string(FALLBLOCK_SOURCE_DIR) + "/tests/tools/game_data/golden/art_sheet.png",
                                        "art_sheet", image),
              "");
}

}  // namespace
}  // namespace game_data
