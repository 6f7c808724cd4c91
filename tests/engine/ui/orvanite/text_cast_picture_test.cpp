// A layout's text cast drawn on the GL device: its animation moves and recolours it, the
// layer is evaluated at two frames, and each drawing is read back and compared with a
// golden image.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfnd/quad_batch.h"
#include "engine/ui/orvanite/project.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/support/counting_allocator.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tools/layout_writer/layout_writer.h"

namespace Orvanite {
namespace {

namespace gpu = platform::gpu;

constexpr uint32_t kCastPictureWidth = 160;
constexpr uint32_t kCastPictureHeight = 48;
// Where the layer's origin lands in the picture; the layer's y axis points up.
constexpr float kCastOriginX = 64.0f;
constexpr float kCastOriginY = 24.0f;

// The glyph page: four 8 x 8 cells of coverage, one glyph each.
constexpr uint32_t kGlyphCell = 8;
constexpr uint32_t kGlyphCells = 4;
constexpr float kGlyphScale = 2.0f;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFF2020FFu;  // red in the low byte
constexpr int32_t kMoveFrames = 30;
constexpr float kMoveDistance = 24.0f;
constexpr float kLaterFrame = 20.0f;

template <class T>
struct CastPictureHeld {
    T* object = nullptr;
    ~CastPictureHeld() {
        if (object != nullptr) object->Release();
    }
    T** operator&() { return &object; }
    operator T*() const { return object; }
};

// 'a' a solid block, 'b' a hollow frame, 'c' a cross, 'd' a checker.
std::vector<uint8_t> CastPictureGlyphPage() {
    const uint32_t width = kGlyphCell * kGlyphCells;
    std::vector<uint8_t> texels(size_t{width} * kGlyphCell, 0);
    for (uint32_t y = 0; y < kGlyphCell; ++y) {
        for (uint32_t x = 0; x < kGlyphCell; ++x) {
            const bool inside = x >= 1 && x <= 6 && y >= 1 && y <= 6;
            const bool frame = inside && (x == 1 || x == 6 || y == 1 || y == 6);
            const bool cross = x == 3 || x == 4 || y == 3 || y == 4;
            const bool checker = ((x / 2) + (y / 2)) % 2 == 0;
            const bool cells[kGlyphCells] = {inside, frame, cross, checker};
            for (uint32_t cell = 0; cell < kGlyphCells; ++cell) {
                texels[size_t{y} * width + cell * kGlyphCell + x] = cells[cell] ? 255 : 0;
            }
        }
    }
    return texels;
}

// One layer holding the text cast "label" (id 1), whose animation "move" slides it right and
// turns it from white to red.
layout_writer::LayoutModel CastPictureModel() {
    layout_writer::CastModel label = test::ImageCast("label", 1, 112, 16, 4);
    label.image->flags |= 0x100;  // show the text
    layout_writer::TextModel text;
    text.text = "abc dab";
    text.scaleX = kGlyphScale;
    text.scaleY = kGlyphScale;
    text.lineHeight = static_cast<int16_t>(kGlyphCell);
    layout_writer::FontModel font;
    for (uint16_t i = 0; i < kGlyphCells; ++i) {
        font.glyphs.push_back({static_cast<uint16_t>(u'a' + i), 0, 0, static_cast<int16_t>(i)});
    }
    text.font = font;
    label.image->text = text;

    layout_writer::TextureModel page{"glyphs", "glyphs", kGlyphCell * kGlyphCells, kGlyphCell, 0, {}};
    for (uint32_t i = 0; i < kGlyphCells; ++i) {
        const float step = 1.0f / kGlyphCells;
        page.crops.push_back({step * static_cast<float>(i), 0.0f, step * static_cast<float>(i + 1), 1.0f});
    }

    layout_writer::TrackModel colour;
    colour.kind = 9;
    colour.flags = kInterpolationLinear | static_cast<uint32_t>(ValueType::kColor);
    test::AddKey(colour, 0, &kWhite);
    test::AddKey(colour, kMoveFrames, &kRed);
    colour.lastFrame = kMoveFrames;
    layout_writer::AnimationModel move;
    move.name = "move";
    move.frameCount = kMoveFrames;
    move.links.push_back(
        {1, {test::FloatTrack(0, kInterpolationLinear, {{0, 0.0f}, {kMoveFrames, kMoveDistance}}), colour}});

    layout_writer::LayoutModel model = test::OneLayer({label}, {move});
    model.textureLists.push_back({"font", {page}});
    return model;
}

// Draws the cast's glyph quads with the quad batch's font program from the glyph page.
class GlyphQuadDrawer final : public DrawInterface {
public:
    GlyphQuadDrawer(gpu::DeviceContext* context, gpu::ShaderResourceView* page) : context_(context), page_(page) {}

    void DrawQuads2D(void*, const Cast*, const DrawRecord* records, int32_t count, const std::vector<TextureList>&,
                     uint32_t) override {
        Draw(records, count, 1.0f);
    }
    void DrawQuads3D(void*, const Cast*, const DrawRecord* records, int32_t count, const std::vector<TextureList>&,
                     uint32_t) override {
        Draw(records, count, -1.0f);
    }

    int quads = 0;

private:
    void Draw(const DrawRecord* records, int32_t count, float ySign) {
        std::vector<rk::gfnd::QuadVertex> vertices;
        for (int32_t i = 0; i < count; ++i) {
            const DrawRecord& record = records[i];
            if (record.slots[0].list < 0) continue;  // a character the font lacks
            for (int n = 0; n < 4; ++n) {
                rk::gfnd::QuadVertex vertex{};
                vertex.x = kCastOriginX + record.corners[n][0];
                vertex.y = kCastOriginY + ySign * record.corners[n][1];
                std::memcpy(vertex.color, &record.vertexColors[n], sizeof(vertex.color));
                vertex.u = record.slots[0].uv[n][0];
                vertex.v = record.slots[0].uv[n][1];
                vertices.push_back(vertex);
            }
            ++quads;
        }
        const int32_t screen[2] = {static_cast<int32_t>(kCastPictureWidth), static_cast<int32_t>(kCastPictureHeight)};
        batch_.Draw(rk::gfnd::QuadBatch::kSimpleFontProgram, context_, page_, vertices.data(),
                    static_cast<uint32_t>(vertices.size()), sizeof(rk::gfnd::QuadVertex), screen);
    }

    gpu::DeviceContext* context_;
    gpu::ShaderResourceView* page_;
    rk::gfnd::QuadBatch batch_{1};
};

// The inked columns of a picture and its brightest texel's colour.
struct CastInk {
    int32_t left = -1;
    int32_t right = -1;
    std::array<uint8_t, 4> brightest{};
};

CastInk FindCastInk(const picture_test::Image& image) {
    CastInk ink;
    int32_t best = -1;
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.texels[(size_t{y} * image.width + x) * 4];
            if (p[0] < 128) continue;  // the background is dark; every glyph colour is bright in red
            const auto column = static_cast<int32_t>(x);
            ink.left = ink.left < 0 ? column : std::min(ink.left, column);
            ink.right = std::max(ink.right, column);
            if (p[0] + p[1] + p[2] > best) {
                best = p[0] + p[1] + p[2];
                std::memcpy(ink.brightest.data(), p, 4);
            }
        }
    }
    return ink;
}

class TextCastPictureTest : public testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        graphics_ = rk::gfnd::GraphicsContext::Create(&heap_);
        ASSERT_NE(graphics_, nullptr);
        graphics_->SetRenderingDevice(device_);
        device_->GetImmediateContext(&context_);
        CreatePage();
        CreateTarget();
        file_ = layout_writer::WriteLayout(CastPictureModel());
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), LoadError::kNone);
        project_ = Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
    }

    void TearDown() override {
        project_.reset();
        rk::gfnd::GraphicsContext::Destroy();
    }

    void CreatePage() {
        const std::vector<uint8_t> texels = CastPictureGlyphPage();
        gpu::TextureDesc desc;
        desc.width = kGlyphCell * kGlyphCells;
        desc.height = kGlyphCell;
        desc.format = gpu::kFormatR8Unorm;
        desc.bindFlags = gpu::kBindShaderResource;
        const gpu::SubresourceData data{texels.data(), desc.width, desc.width * desc.height};
        ASSERT_TRUE(gpu::IsOk(device_->CreateTexture(desc, &data, &page_)));
        ASSERT_TRUE(gpu::IsOk(device_->CreateShaderResourceView(page_, nullptr, &pageView_)));
    }

    void CreateTarget() {
        targetDesc_.width = kCastPictureWidth;
        targetDesc_.height = kCastPictureHeight;
        targetDesc_.format = gpu::kFormatR8G8B8A8Unorm;
        targetDesc_.bindFlags = gpu::kBindRenderTarget | gpu::kBindShaderResource;
        ASSERT_TRUE(gpu::IsOk(device_->CreateTexture(targetDesc_, nullptr, &target_)));
        ASSERT_TRUE(gpu::IsOk(device_->CreateRenderTargetView(target_, nullptr, &targetView_)));
    }

    // Evaluates the layer at `frame`, draws the project and reads the picture back.
    void DrawAt(float frame, picture_test::Image* image) {
        Layer& layer = *project_->GetScenes()[0]->GetLayers()[0];
        layer.SetFrame(frame);
        project_->Update(0.0f);
        {
            GlyphQuadDrawer drawer(context_, pageView_);
            ASSERT_TRUE(rk::gfnd::QuadBatch::GetShared()->IsProgramReady(rk::gfnd::QuadBatch::kSimpleFontProgram));
            gpu::RenderTargetView* views[1] = {targetView_};
            context_.object->SetRenderTargets(1, views, nullptr);
            const float background[4] = {0.1f, 0.1f, 0.2f, 1.0f};
            context_.object->ClearRenderTargetView(targetView_, background);
            rk::gfnd::QuadBatch setup;
            setup.SetupStates(context_);
            gpu::Viewport viewport;
            viewport.width = kCastPictureWidth;
            viewport.height = kCastPictureHeight;
            context_.object->SetViewports(1, &viewport);
            project_->Draw(drawer, nullptr);
            EXPECT_EQ(drawer.quads, 6);  // "abc dab": the space has no glyph
            rk::gfnd::QuadBatch::ReleaseShared();
        }
        ReadBack(image);
    }

    void ReadBack(picture_test::Image* image) {
        gpu::TextureDesc stagingDesc = targetDesc_;
        stagingDesc.usage = gpu::Usage::kStaging;
        stagingDesc.bindFlags = 0;
        stagingDesc.cpuAccessFlags = gpu::kCpuAccessRead;
        CastPictureHeld<gpu::Texture> staging;
        ASSERT_TRUE(gpu::IsOk(device_->CreateTexture(stagingDesc, nullptr, &staging)));
        context_.object->CopyResource(staging, target_);
        gpu::MappedSubresource mapped;
        ASSERT_TRUE(gpu::IsOk(context_.object->Map(staging, 0, gpu::MapMode::kRead, 0, &mapped)));
        image->width = kCastPictureWidth;
        image->height = kCastPictureHeight;
        const size_t rowBytes = size_t{kCastPictureWidth} * 4;
        image->texels.resize(rowBytes * kCastPictureHeight);
        for (uint32_t y = 0; y < kCastPictureHeight; ++y) {
            std::memcpy(&image->texels[y * rowBytes], static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch,
                        rowBytes);
        }
        context_.object->Unmap(staging, 0);
    }

    test_support::CountingAllocator heap_;
    gpu::Device* device_ = nullptr;
    rk::gfnd::GraphicsContext* graphics_ = nullptr;
    CastPictureHeld<gpu::DeviceContext> context_;
    CastPictureHeld<gpu::Texture> page_;
    CastPictureHeld<gpu::ShaderResourceView> pageView_;
    gpu::TextureDesc targetDesc_;
    CastPictureHeld<gpu::Texture> target_;
    CastPictureHeld<gpu::RenderTargetView> targetView_;
    std::vector<uint8_t> file_;
    LayoutData data_;
    std::unique_ptr<Project> project_;
};

TEST_F(TextCastPictureTest, TheAnimatedTextCastMovesAndTurnsRedBetweenTwoFrames) {
    picture_test::Image start;
    DrawAt(0.0f, &start);
    picture_test::Image later;
    DrawAt(kLaterFrame, &later);

    const CastInk startInk = FindCastInk(start);
    const CastInk laterInk = FindCastInk(later);
    ASSERT_GE(startInk.left, 0);
    ASSERT_GE(laterInk.left, 0);
    // Two thirds of the way: moved 16 px right, its green and blue two thirds down to red's.
    const int32_t moved = static_cast<int32_t>(kMoveDistance * kLaterFrame / kMoveFrames);
    EXPECT_EQ(laterInk.left - startInk.left, moved);
    EXPECT_EQ(laterInk.right - startInk.right, moved);
    EXPECT_EQ(startInk.brightest[0], 255);
    EXPECT_EQ(startInk.brightest[1], 255);
    EXPECT_EQ(startInk.brightest[2], 255);
    EXPECT_EQ(laterInk.brightest[0], 255);
    EXPECT_NEAR(laterInk.brightest[1], 106, 2);
    EXPECT_NEAR(laterInk.brightest[2], 106, 2);

    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/text_cast_start.png", "text_cast_start", start), "");
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/text_cast_later.png", "text_cast_later", later), "");
}

}  // namespace
}  // namespace Orvanite
