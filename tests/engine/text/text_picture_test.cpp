// Text drawn on the GL device: a line written in two colours through the writer, its glyph
// page uploaded as a texture and its quads drawn by the shared quad batch's font program,
// read back and compared with a golden image.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfnd/quad_batch.h"
#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/scalable_font.h"
#include "engine/text/scalable_font_engine.h"
#include "engine/text/text_writer.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/text/text_test_support.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/font_set_writer.h"

namespace rk::font {
namespace {

namespace gpu = platform::gpu;

constexpr uint32_t kPictureWidth = 96;
constexpr uint32_t kPictureHeight = 32;
constexpr float kGlyphSize = 20.0f;

template <class T>
struct TextPictureHeld {
    T* object = nullptr;
    ~TextPictureHeld() {
        if (object != nullptr) object->Release();
    }
    T** operator&() { return &object; }
    operator T*() const { return object; }
};

// Draws each draw call of the writer with the quad batch's font program, uploading each
// glyph page the first time a call uses it.
class GlyphPageDrawSink final : public PlainTextVertexSink {
public:
    GlyphPageDrawSink(gpu::Device* device, gpu::DeviceContext* context) : device_(device), context_(context) {}
    ~GlyphPageDrawSink() override {
        for (auto& [texture, page] : pages_) {
            page.view->Release();
            page.texture->Release();
        }
    }

    void Draw(const DrawCall& call) override {
        gpu::ShaderResourceView* view = ViewOf(call.texture);
        if (view == nullptr) return;
        const int32_t screen[2] = {static_cast<int32_t>(kPictureWidth), static_cast<int32_t>(kPictureHeight)};
        batch_.Draw(gfnd::QuadBatch::kSimpleFontProgram, context_, view, call.vertices, call.vertexCount, call.stride,
                    screen);
        ++draws;
    }

    int draws = 0;

private:
    struct Page {
        gpu::Texture* texture;
        gpu::ShaderResourceView* view;
    };

    gpu::ShaderResourceView* ViewOf(const GlyphTexture* texture) {
        if (texture == nullptr || texture->width == 0 || texture->pixels.empty()) return nullptr;
        if (auto found = pages_.find(texture); found != pages_.end()) return found->second.view;
        gpu::TextureDesc desc;
        desc.width = texture->width;
        desc.height = texture->height;
        desc.format = gpu::kFormatR8Unorm;
        desc.bindFlags = gpu::kBindShaderResource;
        const gpu::SubresourceData data{texture->pixels.data(), texture->width, texture->width * texture->height};
        Page page{nullptr, nullptr};
        if (!gpu::IsOk(device_->CreateTexture(desc, &data, &page.texture))) return nullptr;
        if (!gpu::IsOk(device_->CreateShaderResourceView(page.texture, nullptr, &page.view))) {
            page.texture->Release();
            return nullptr;
        }
        pages_[texture] = page;
        return page.view;
    }

    gpu::Device* device_;
    gpu::DeviceContext* context_;
    gfnd::QuadBatch batch_{1};
    std::map<const GlyphTexture*, Page> pages_;
};

class TextPictureTest : public testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        graphics_ = gfnd::GraphicsContext::Create(&heap_);
        ASSERT_NE(graphics_, nullptr);
        graphics_->SetRenderingDevice(device_);
        ScalableFontEngineSetupInfo setup;
        setup.allocator = &heap_;
        setup.atlasPageCount = 1;
        engine_ = std::make_unique<ScalableFontEngine>(setup, &glyphDevice_);
        engine_->Initialize();
        const auto bytes = text_pack_writer::WriteFontSet({"latin", test::ReadFile(test::kLatinFontPath), {}});
        buffer_ = std::make_unique<pactool::AlignedBuffer>(bytes.size());
        std::memcpy(buffer_->Data(), bytes.data(), bytes.size());
        set_ = static_cast<fnd::ResScalableFontSet*>(
            fnd::ManagedResource::CreateSimple(fnd::ResScalableFontSet::GetTypeInfo(), "latin", &files_));
        set_->AddRef();
        set_->OnLoad(buffer_->Data(), bytes.size(), nullptr);
        font_ = new (&heap_) ScalableFont(&heap_, *engine_);
        font_->AddRef();
        font_->Setup(ScalableFontSetupInfo{set_, 80});
        GlyphSet glyphs = font_->CreateGlyphSet();
        for (const char16_t c : std::u16string(u"Hi there")) {
            glyphs.Insert(static_cast<uint32_t>(kGlyphSize), c);
            font_->AddGlyph(static_cast<uint32_t>(kGlyphSize), c);
        }
        font_->BuildGlyphs(glyphs);
    }

    void TearDown() override {
        if (font_ != nullptr) font_->Release();
        if (set_ != nullptr) set_->Release();
        gfnd::GraphicsContext::Destroy();
    }

    test::CountingAllocator heap_;
    pactool::HeapAllocator files_;
    MemoryGlyphTextureDevice glyphDevice_;
    std::unique_ptr<ScalableFontEngine> engine_;
    std::unique_ptr<pactool::AlignedBuffer> buffer_;
    fnd::ResScalableFontSet* set_ = nullptr;
    ScalableFont* font_ = nullptr;
    gpu::Device* device_ = nullptr;
    gfnd::GraphicsContext* graphics_ = nullptr;
};

TEST_F(TextPictureTest, ALineInTwoColoursIsDrawnFromTheGlyphPage) {
    TextPictureHeld<gpu::DeviceContext> context;
    device_->GetImmediateContext(&context);
    gpu::TextureDesc targetDesc;
    targetDesc.width = kPictureWidth;
    targetDesc.height = kPictureHeight;
    targetDesc.format = gpu::kFormatR8G8B8A8Unorm;
    targetDesc.bindFlags = gpu::kBindRenderTarget | gpu::kBindShaderResource;
    TextPictureHeld<gpu::Texture> target;
    TextPictureHeld<gpu::RenderTargetView> targetView;
    ASSERT_TRUE(gpu::IsOk(device_->CreateTexture(targetDesc, nullptr, &target)));
    ASSERT_TRUE(gpu::IsOk(device_->CreateRenderTargetView(target, nullptr, &targetView)));

    int draws = 0;
    {
        GlyphPageDrawSink sink(device_, context);
        ASSERT_TRUE(gfnd::QuadBatch::GetShared()->IsProgramReady(gfnd::QuadBatch::kSimpleFontProgram));
        gpu::RenderTargetView* views[1] = {targetView};
        context.object->SetRenderTargets(1, views, nullptr);
        const float background[4] = {0.1f, 0.1f, 0.2f, 1.0f};
        context.object->ClearRenderTargetView(targetView, background);
        gfnd::QuadBatch setup;
        setup.SetupStates(context);
        gpu::Viewport viewport;
        viewport.width = kPictureWidth;
        viewport.height = kPictureHeight;
        context.object->SetViewports(1, &viewport);

        TextWriter writer(font_);
        writer.SetCharacterSize(kGlyphSize);
        writer.SetPenOffset({4.0f, 4.0f});
        writer.SetColor(0xFFFFFFFFu);
        writer.PrintUtf16(u"Hi ");
        writer.SetColor(0xFFFF4040u);
        writer.PrintUtf16(u"there");
        writer.SetVertexSink(&sink);
        ASSERT_TRUE(writer.Draw(0));
        draws = sink.draws;
        gfnd::QuadBatch::ReleaseShared();
    }
    EXPECT_GE(draws, 1);

    gpu::TextureDesc stagingDesc = targetDesc;
    stagingDesc.usage = gpu::Usage::kStaging;
    stagingDesc.bindFlags = 0;
    stagingDesc.cpuAccessFlags = gpu::kCpuAccessRead;
    TextPictureHeld<gpu::Texture> staging;
    ASSERT_TRUE(gpu::IsOk(device_->CreateTexture(stagingDesc, nullptr, &staging)));
    context.object->CopyResource(staging, target);
    gpu::MappedSubresource mapped;
    ASSERT_TRUE(gpu::IsOk(context.object->Map(staging, 0, gpu::MapMode::kRead, 0, &mapped)));
    picture_test::Image image;
    image.width = kPictureWidth;
    image.height = kPictureHeight;
    image.texels.resize(size_t{kPictureWidth} * kPictureHeight * 4);
    for (uint32_t y = 0; y < kPictureHeight; ++y) {
        std::memcpy(&image.texels[size_t{y} * kPictureWidth * 4],
                    static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch, kPictureWidth * 4);
    }
    context.object->Unmap(staging, 0);

    // Some pixels carry the white of "Hi" and some the red of "there".
    bool white = false;
    bool red = false;
    for (size_t i = 0; i < image.texels.size(); i += 4) {
        const uint8_t* p = &image.texels[i];
        white = white || (p[0] > 200 && p[1] > 200 && p[2] > 200);
        red = red || (p[0] > 200 && p[1] < 100 && p[2] < 120);
    }
    EXPECT_TRUE(white);
    EXPECT_TRUE(red);
    EXPECT_EQ(picture_test::MatchGolden(std::string(TEXT_GOLDEN_DIR) + "/two_colour_line.png", "two_colour_line", image),
              "");
}

}  // namespace
}  // namespace rk::font
