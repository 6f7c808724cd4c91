// Text drawn on the GL device: a line written in two colours through the writer and a
// tagged paragraph laid out in a box, their glyph pages uploaded as textures and their quads
// drawn by the shared quad batch's font program, read back and compared with golden images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfnd/quad_batch.h"
#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/glyph_texture_device.h"
#include "engine/text/scalable_font.h"
#include "engine/text/scalable_font_engine.h"
#include "engine/text/tagged_text.h"
#include "engine/text/text_layout_object.h"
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

// Draws each draw call of the writer with the quad batch's font program from the glyph
// page's device texture.
class GlyphPageDrawSink final : public PlainTextVertexSink {
public:
    explicit GlyphPageDrawSink(gpu::DeviceContext* context, uint32_t width = kPictureWidth,
                               uint32_t height = kPictureHeight)
        : context_(context), screen_{static_cast<int32_t>(width), static_cast<int32_t>(height)} {}

    void Draw(const DrawCall& call) override {
        gpu::ShaderResourceView* view = ViewOf(call.texture);
        if (view == nullptr) return;
        batch_.Draw(gfnd::QuadBatch::kSimpleFontProgram, context_, view, call.vertices, call.vertexCount, call.stride,
                    screen_);
        ++draws;
    }

    int draws = 0;

private:
    // The page's own texture on the device.
    static gpu::ShaderResourceView* ViewOf(const GlyphTexture* texture) {
        return texture != nullptr ? texture->view : nullptr;
    }

    gpu::DeviceContext* context_;
    int32_t screen_[2];
    gfnd::QuadBatch batch_{1};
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
        glyphDevice_ = std::make_unique<GpuGlyphTextureDevice>(device_);
        engine_ = std::make_unique<ScalableFontEngine>(setup, glyphDevice_.get());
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
    std::unique_ptr<GpuGlyphTextureDevice> glyphDevice_;
    std::unique_ptr<ScalableFontEngine> engine_;
    std::unique_ptr<pactool::AlignedBuffer> buffer_;
    fnd::ResScalableFontSet* set_ = nullptr;
    ScalableFont* font_ = nullptr;
    gpu::Device* device_ = nullptr;
    gfnd::GraphicsContext* graphics_ = nullptr;
};

// A cleared render target of the given size, bound with its viewport and the quad states.
struct TextPictureTarget {
    TextPictureHeld<gpu::Texture> texture;
    TextPictureHeld<gpu::RenderTargetView> view;
    gpu::TextureDesc desc;
};

void BindTextPictureTarget(gpu::Device* device, gpu::DeviceContext* context, uint32_t width, uint32_t height,
                           TextPictureTarget* target) {
    target->desc.width = width;
    target->desc.height = height;
    target->desc.format = gpu::kFormatR8G8B8A8Unorm;
    target->desc.bindFlags = gpu::kBindRenderTarget | gpu::kBindShaderResource;
    ASSERT_TRUE(gpu::IsOk(device->CreateTexture(target->desc, nullptr, &target->texture)));
    ASSERT_TRUE(gpu::IsOk(device->CreateRenderTargetView(target->texture, nullptr, &target->view)));
    gpu::RenderTargetView* views[1] = {target->view};
    context->SetRenderTargets(1, views, nullptr);
    const float background[4] = {0.1f, 0.1f, 0.2f, 1.0f};
    context->ClearRenderTargetView(target->view, background);
    gfnd::QuadBatch setup;
    setup.SetupStates(context);
    gpu::Viewport viewport;
    viewport.width = static_cast<float>(width);
    viewport.height = static_cast<float>(height);
    context->SetViewports(1, &viewport);
}

void ReadTextPictureTarget(gpu::Device* device, gpu::DeviceContext* context, const TextPictureTarget& target,
                           picture_test::Image* image) {
    gpu::TextureDesc stagingDesc = target.desc;
    stagingDesc.usage = gpu::Usage::kStaging;
    stagingDesc.bindFlags = 0;
    stagingDesc.cpuAccessFlags = gpu::kCpuAccessRead;
    TextPictureHeld<gpu::Texture> staging;
    ASSERT_TRUE(gpu::IsOk(device->CreateTexture(stagingDesc, nullptr, &staging)));
    context->CopyResource(staging, target.texture);
    gpu::MappedSubresource mapped;
    ASSERT_TRUE(gpu::IsOk(context->Map(staging, 0, gpu::MapMode::kRead, 0, &mapped)));
    image->width = target.desc.width;
    image->height = target.desc.height;
    const size_t rowBytes = size_t{image->width} * 4;
    image->texels.resize(rowBytes * image->height);
    for (uint32_t y = 0; y < image->height; ++y) {
        std::memcpy(&image->texels[y * rowBytes], static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch,
                    rowBytes);
    }
    context->Unmap(staging, 0);
}

TEST_F(TextPictureTest, ALineInTwoColoursIsDrawnFromTheGlyphPage) {
    TextPictureHeld<gpu::DeviceContext> context;
    device_->GetImmediateContext(&context);
    TextPictureTarget target;
    int draws = 0;
    {
        GlyphPageDrawSink sink(context);
        ASSERT_TRUE(gfnd::QuadBatch::GetShared()->IsProgramReady(gfnd::QuadBatch::kSimpleFontProgram));
        BindTextPictureTarget(device_, context, kPictureWidth, kPictureHeight, &target);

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

    picture_test::Image image;
    ReadTextPictureTarget(device_, context, target, &image);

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

constexpr uint32_t kParagraphWidth = 128;
constexpr uint32_t kParagraphHeight = 80;
constexpr float kParagraphSize = 14.0f;
constexpr uint16_t kParagraphBigSize = 24;
constexpr uint32_t kParagraphRed = 0xFFFF4040u;
// The paragraph's box, inset from the picture's edges.
constexpr TextRect kParagraphRect{4.0f, 4.0f, 120.0f, 72.0f};

std::u16string ParagraphColourTag(uint32_t argb) {
    std::u16string out(1, MakeTag(TagType::kColor, false, 2));
    out += static_cast<char16_t>(argb >> 16);
    out += static_cast<char16_t>(argb & 0xFFFF);
    return out;
}

// Whether a box of the picture holds white-ish and red-ish texels.
struct ParagraphInk {
    bool white = false;
    bool red = false;
};

ParagraphInk InkIn(const picture_test::Image& image, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    ParagraphInk ink;
    for (uint32_t y = y0; y < std::min(y1, image.height); ++y) {
        for (uint32_t x = x0; x < std::min(x1, image.width); ++x) {
            const uint8_t* p = &image.texels[(size_t{y} * image.width + x) * 4];
            ink.white = ink.white || (p[0] > 200 && p[1] > 200 && p[2] > 200);
            ink.red = ink.red || (p[0] > 200 && p[1] < 100 && p[2] < 120);
        }
    }
    return ink;
}

TEST_F(TextPictureTest, ATaggedParagraphWrapsAndDrawsItsColourAndSizeRuns) {
    // "Hi " in white, "red" in red, a big "Hi" and then words that no longer fit the first line.
    const std::u16string text = u"Hi " + ParagraphColourTag(kParagraphRed) + u"red" +
                                std::u16string(1, MakeTag(TagType::kColor, true)) + u" " +
                                std::u16string{MakeTag(TagType::kCharacterSize, false), kParagraphBigSize} + u"Hi" +
                                std::u16string(1, MakeTag(TagType::kCharacterSize, true)) + u" there the rest";
    GlyphSet glyphs = font_->CreateGlyphSet();
    for (const char16_t c : std::u16string(u"Hi redthesREDT")) {
        for (const uint32_t size : {static_cast<uint32_t>(kParagraphSize), uint32_t{kParagraphBigSize}}) {
            glyphs.Insert(size, c);
            font_->AddGlyph(size, c);
        }
    }
    font_->BuildGlyphs(glyphs);

    TextLayoutObject layout(font_);
    layout.SetAutoLineBreak(true);
    layout.SetBaseFontSize(kParagraphSize);
    layout.SetColor(0xFFFFFFFFu);
    layout.SetLayoutRect(&kParagraphRect);
    layout.SetText(text.c_str(), static_cast<uint32_t>(text.size()));
    layout.RecordText();
    ASSERT_GE(layout.GetLineCount(), 2u) << "the paragraph breaks onto a second line";

    TextPictureHeld<gpu::DeviceContext> context;
    device_->GetImmediateContext(&context);
    TextPictureTarget target;
    {
        GlyphPageDrawSink sink(context, kParagraphWidth, kParagraphHeight);
        BindTextPictureTarget(device_, context, kParagraphWidth, kParagraphHeight, &target);
        layout.SetVertexSink(&sink);
        ASSERT_TRUE(layout.Draw(0));
        layout.SetVertexSink(nullptr);
        EXPECT_GE(sink.draws, 1);
        gfnd::QuadBatch::ReleaseShared();
    }
    picture_test::Image image;
    ReadTextPictureTarget(device_, context, target, &image);

    // The first line holds white and red ink; the wrapped line below it only white; nothing
    // is drawn left of the rectangle's margin.
    const ParagraphInk first = InkIn(image, 0, 0, kParagraphWidth, 29);
    EXPECT_TRUE(first.white);
    EXPECT_TRUE(first.red);
    const ParagraphInk second = InkIn(image, 0, 30, kParagraphWidth, kParagraphHeight);
    EXPECT_TRUE(second.white);
    EXPECT_FALSE(second.red);
    const ParagraphInk margin = InkIn(image, 0, 0, 3, kParagraphHeight);
    EXPECT_FALSE(margin.white || margin.red);
    EXPECT_EQ(picture_test::MatchGolden(std::string(TEXT_GOLDEN_DIR) + "/tagged_paragraph.png", "tagged_paragraph",
                                        image),
              "");
}

}  // namespace
}  // namespace rk::font
