// The rules that size and place a text's texture (even sizes, the decoration's growth,
// fitting and alignment), the scroll of a text through a smaller view, and the builder's
// images and render state.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/memory/global_allocator.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "engine/ui/text/deco_manager.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/text/text_texture.h"
#include "engine/ui/text/text_texture_builder.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tools/pactool/pack_reader.h"

namespace rk::ui {
namespace {

using Request = TextTextureSizeRequest;

// One outline pass `rim` pixels thick all round.
DecoTechParam Outline(int32_t rim) {
    DecoTechParam record{};
    record.numPasses = 1;
    record.passParams[0].rim = {0x000000FFu, rim, 0, 0};
    return record;
}

TEST(TextTextureSizeTest, SizesAreEvenAndAGrowingDecorationPlacesTheTextInside) {
    const DecoTechParam nine = Outline(9);
    const DecoTechParam none = Outline(0);
    struct Case {
        uint32_t width, height;
        const DecoTechParam* decoration;
        uint32_t sizeX, sizeY;
        float offsetX, offsetY;
    };
    const Case cases[] = {
        {101, 37, nullptr, 102, 38, 0.0f, 0.0f},
        {100, 36, nullptr, 100, 36, 0.0f, 0.0f},
        {0, 0, nullptr, 0, 0, 0.0f, 0.0f},
        {100, 36, &nine, 118, 54, 9.0f, 9.0f},
        {101, 37, &nine, 120, 56, 9.5f, 9.5f},  // grown 119 x 55, taken up to even
        {101, 37, &none, 102, 38, 0.5f, 0.5f},  // a pass without a rim grows nothing
    };
    for (const Case& c : cases) {
        Request request;
        request.textWidth = c.width;
        request.textHeight = c.height;
        request.decoration = c.decoration;
        const auto size = GetTextTextureSize(request);
        const auto offset = GetTextTextureOffset(request);
        EXPECT_EQ(size[0], c.sizeX) << c.width << " x " << c.height;
        EXPECT_EQ(size[1], c.sizeY) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(offset[0], c.offsetX) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(offset[1], c.offsetY) << c.width << " x " << c.height;
    }
}

TEST(TextTextureSizeTest, FittingKeepsAGrownTextWithinItsBoundsByMode) {
    const DecoTechParam five = Outline(5);  // 100 x 40 grows to 110 x 50
    Request request;
    request.textWidth = 100;
    request.textHeight = 40;
    request.decoration = &five;
    struct Case {
        uint32_t mode;
        float boundsWidth, boundsHeight;
        uint32_t width, height;
    };
    const Case cases[] = {
        {TextTextureFit::kNone, 100, 40, 110, 50},
        {TextTextureFit::kScroll, 100, 40, 110, 50},
        {TextTextureFit::kWidth, 200, 200, 110, 50},   // room enough
        {TextTextureFit::kWidth, 105, 200, 100, 50},   // no room to grow across
        {TextTextureFit::kScale, 200, 200, 110, 50},   // room enough
        {TextTextureFit::kScale, 105, 200, 100, 45},   // 100 / 110 both ways, truncated
        {TextTextureFit::kScale, 200, 45, 88, 40},     // 40 / 50 both ways
        {TextTextureFit::kScale, 105, 45, 88, 40},     // the smaller scale wins
    };
    for (const Case& c : cases) {
        const TextTextureFit fit{c.mode, 100.0f, 40.0f, c.boundsWidth, c.boundsHeight};
        const auto size = FitTextTextureSize(request, fit);
        EXPECT_EQ(size[0], c.width) << "mode " << c.mode << " bounds " << c.boundsWidth << " x " << c.boundsHeight;
        EXPECT_EQ(size[1], c.height) << "mode " << c.mode << " bounds " << c.boundsWidth << " x " << c.boundsHeight;
    }
}

TEST(TextTextureSizeTest, TheQuadIsMovedByTheAlignmentAndSnappedToWholePixels) {
    const DecoTechParam five = Outline(5);  // 10 wider and taller than the text
    struct Case {
        uint32_t textWidth;
        uint32_t horizontal, vertical;
        float x, y;
    };
    const Case cases[] = {
        {100, Request::kAlignLeft, Request::kAlignTop, 0.0f, 0.0f},
        {100, Request::kAlignCenter, Request::kAlignMiddle, -5.0f, -5.0f},
        {100, Request::kAlignRight, Request::kAlignBottom, -10.0f, -10.0f},
        {100, Request::kAlignCenterLeft, Request::kAlignTop, -5.0f, 0.0f},
        {100, Request::kAlignCenterRight, Request::kAlignTop, -5.0f, 0.0f},
        {101, Request::kAlignCenter, Request::kAlignTop, -6.0f, 0.0f},  // -5.5 floored
    };
    for (const Case& c : cases) {
        Request request;
        request.textWidth = c.textWidth;
        request.textHeight = 40;
        request.decoration = &five;
        request.horizontalAlignment = c.horizontal;
        request.verticalAlignment = c.vertical;
        TextQuad quad{};
        PlaceTextQuad(request, TextTextureFit{}, &quad);
        const auto size = GetTextTextureSize(request);
        EXPECT_FLOAT_EQ(quad[0].x, c.x) << "alignment " << c.horizontal;
        EXPECT_FLOAT_EQ(quad[0].y, c.y) << "alignment " << c.vertical;
        EXPECT_FLOAT_EQ(quad[3].x, c.x + static_cast<float>(size[0]));
        EXPECT_FLOAT_EQ(quad[3].y, c.y + static_cast<float>(size[1]));
        EXPECT_FLOAT_EQ(quad[1].x, quad[3].x);
        EXPECT_FLOAT_EQ(quad[2].y, quad[3].y);
        EXPECT_FLOAT_EQ(quad[3].u, 1.0f);
        EXPECT_FLOAT_EQ(quad[0].v, 0.0f);
    }
}

TextScroll Ticker(float speed, bool loop) {
    TextScroll scroll;
    scroll.enabled = 1;
    scroll.loop = loop ? 1 : 0;
    scroll.speedX = speed;
    scroll.textWidth = 300;
    scroll.textHeight = 20;
    scroll.viewWidth = 100;
    scroll.viewHeight = 20;
    return scroll;
}

TEST(TextScrollTest, ALoopingTextReentersFromTheFarSideAndAnotherFinishes) {
    TextScroll looping = Ticker(-100.0f, true);
    TextScroll once = Ticker(-100.0f, false);
    for (int i = 0; i < 3; ++i) {
        TextScroll::Update(looping, 1.0f);
        TextScroll::Update(once, 1.0f);
    }
    EXPECT_FLOAT_EQ(looping.offsetX, -300.0f) << "the right end just at the left edge";
    TextScroll::Update(looping, 1.0f);
    TextScroll::Update(once, 1.0f);
    EXPECT_FLOAT_EQ(looping.offsetX, -400.0f);
    TextScroll::Update(looping, 1.0f);
    TextScroll::Update(once, 1.0f);
    EXPECT_FLOAT_EQ(looping.offsetX, 100.0f) << "enters again at the view's right edge";
    EXPECT_EQ(looping.finished, 0);
    EXPECT_EQ(once.finished, 1);
    EXPECT_FLOAT_EQ(once.offsetX, -400.0f);

    TextScroll right = Ticker(50.0f, true);
    right.offsetX = 120.0f;
    TextScroll::Update(right, 1.0f);
    EXPECT_FLOAT_EQ(right.offsetX, -300.0f);

    TextScroll fits = Ticker(-100.0f, false);
    fits.textWidth = 100;
    TextScroll::Update(fits, 1.0f);
    EXPECT_FLOAT_EQ(fits.offsetX, 0.0f) << "a text that fits does not move";
    TextScroll off = Ticker(-100.0f, false);
    off.enabled = 0;
    TextScroll::Update(off, 1.0f);
    EXPECT_FLOAT_EQ(off.offsetX, 0.0f);
}

TEST(TextScrollTest, TheQuadShowsThePartOfTheTextInsideTheView) {
    struct Case {
        float offset;
        float x0, x1, u0, u1;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 100.0f, 0.0f, 100.0f / 300.0f},
        {-150.0f, 0.0f, 100.0f, 0.5f, 0.5f + 100.0f / 300.0f},
        {-250.0f, 0.0f, 50.0f, 250.0f / 300.0f, 1.0f},  // only its last 50 pixels in view
        {-350.0f, 0.0f, 0.0f, 350.0f / 300.0f, 350.0f / 300.0f},
        {40.0f, 40.0f, 100.0f, 0.0f, 60.0f / 300.0f},
    };
    for (const Case& c : cases) {
        TextScroll scroll = Ticker(-1.0f, true);
        scroll.offsetX = c.offset;
        TextQuad quad{};
        TextScroll::GetQuad(scroll, &quad);
        EXPECT_FLOAT_EQ(quad[0].x, c.x0) << "offset " << c.offset;
        EXPECT_FLOAT_EQ(quad[3].x, c.x1) << "offset " << c.offset;
        EXPECT_FLOAT_EQ(quad[0].u, c.u0) << "offset " << c.offset;
        EXPECT_FLOAT_EQ(quad[3].u, c.u1) << "offset " << c.offset;
        EXPECT_FLOAT_EQ(quad[3].y, 20.0f) << "the height fits: shown whole";
        EXPECT_FLOAT_EQ(quad[3].v, 1.0f);
    }
}

TEST(TextTextureBuilderTest, ImagesFollowTheSize) {
    platform::gpu::Device* device = gpu_test::SharedGlDevice();
    ASSERT_NE(device, nullptr) << "no GL device";
    TextTextureBuilder builder;
    EXPECT_FALSE(builder.Create(device, 0, 16, false)) << "a builder of size zero holds nothing";

    ASSERT_TRUE(builder.Create(device, 64, 16, false));
    EXPECT_EQ(builder.GetTexture().texture, builder.GetImage(TextTextureBuilder::kPlain).texture);
    EXPECT_EQ(builder.GetImage(TextTextureBuilder::kDecorated).texture, nullptr);
    EXPECT_FALSE(builder.IsReady());

    const platform::gpu::Texture* plain = builder.GetTexture().texture;
    ASSERT_TRUE(builder.Create(device, 64, 16, false));
    EXPECT_EQ(builder.GetTexture().texture, plain) << "the same size keeps its images";

    ASSERT_TRUE(builder.Create(device, 32, 8, true));
    EXPECT_EQ(builder.GetTexture().texture, builder.GetImage(TextTextureBuilder::kDecorated).texture);
    EXPECT_EQ(builder.GetTexture().surface.width, 32u);
    EXPECT_EQ(builder.GetImage(TextTextureBuilder::kPlain).surface.height, 8u);
    EXPECT_FALSE(builder.IsReady()) << "new images hold no text yet";
    builder.Release();
    EXPECT_EQ(builder.GetImage(TextTextureBuilder::kPlain).texture, nullptr);
}

// The plain image of an undecorated text is cleared to the text's colour without alpha each
// time the text is rendered: what the image holds shows whether Update rendered.
TEST(TextTextureBuilderTest, UpdateRendersOnlyAfterAChange) {
    namespace gpu = platform::gpu;
    gpu::Device* device = gpu_test::SharedGlDevice();
    ASSERT_NE(device, nullptr) << "no GL device";
    test::UiHeld<gpu::DeviceContext> context;
    device->GetImmediateContext(&context);
    OrvaniteShaderSet shaders;
    ASSERT_TRUE(shaders.Create(device));
    test::UiPictureTarget screen;
    ASSERT_TRUE(screen.Create(device, 8, 8));
    OrvaniteRenderer renderer(shaders);
    ASSERT_TRUE(renderer.Begin({context, screen.GetView(), 8, 8}));
    const TextTexture text(u"");
    TextTextureBuilder builder;
    EXPECT_FALSE(builder.Update(renderer, text, 0.0f, 0.0f, nullptr, nullptr, {})) << "no images, nothing rendered";

    constexpr uint32_t kRed = 0xFF000000u;
    constexpr uint32_t kGreen = 0x00FF0000u;
    const auto firstTexel = [&] {
        const picture_test::Image image = test::UiPictureTarget::ReadTexture(
            device, context, builder.GetImage(TextTextureBuilder::kPlain).texture, 4, 4);
        return image.texels.size() < 4 ? std::array<uint8_t, 4>{}
                                       : std::array<uint8_t, 4>{image.texels[0], image.texels[1], image.texels[2],
                                                                image.texels[3]};
    };
    builder.SetTextColor(kRed);
    ASSERT_TRUE(builder.Create(device, 4, 4, false));
    EXPECT_TRUE(builder.Update(renderer, text, 0.0f, 0.0f, nullptr, nullptr, {}));
    EXPECT_TRUE(builder.IsReady());
    EXPECT_EQ(firstTexel(), (std::array<uint8_t, 4>{255, 0, 0, 0}));

    builder.SetTextColor(kGreen);
    EXPECT_TRUE(builder.Update(renderer, text, 0.0f, 0.0f, nullptr, nullptr, {}));
    EXPECT_EQ(firstTexel(), (std::array<uint8_t, 4>{255, 0, 0, 0})) << "an unchanged text is not rendered again";
    builder.Invalidate();
    EXPECT_TRUE(builder.Update(renderer, text, 0.0f, 0.0f, nullptr, nullptr, {}));
    EXPECT_EQ(firstTexel(), (std::array<uint8_t, 4>{0, 255, 0, 0}));
    renderer.End();
}

// Publishes a resource manager with its tables for the test, as the program's start-up does.
class TextImageResourceTest : public testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        previous_ = fnd::GetGlobalAllocatorHolder();
        fnd::SetGlobalAllocatorHolder(&holder_);
        fnd::ResourceTypeRegistry::GetSingletonNode().instance = fnd::ResourceTypeRegistry::Create();
        fnd::ResourceManager::GetSingletonNode().instance = fnd::ResourceManager::Create();
        manager_ = fnd::ResourceManager::GetInstance();
        ASSERT_NE(manager_, nullptr);
        manager_->CreateTables();
    }
    void TearDown() override {
        delete fnd::ResourceManager::GetInstance();
        fnd::ResourceManager::GetSingletonNode().instance = nullptr;
        delete fnd::ResourceTypeRegistry::GetInstance();
        fnd::ResourceTypeRegistry::GetSingletonNode().instance = nullptr;
        fnd::SetGlobalAllocatorHolder(previous_);
    }

    [[nodiscard]] gfnd::ResTexture* Find(const char* name) const {
        return static_cast<gfnd::ResTexture*>(manager_->GetResource(name, gfnd::ResTexture::GetTypeInfo()));
    }

    pactool::HeapAllocator heap_;
    fnd::AllocatorHolder holder_ = &heap_;
    fnd::AllocatorHolder* previous_ = nullptr;
    fnd::ResourceManager* manager_ = nullptr;
    platform::gpu::Device* device_ = nullptr;
};

// The plain image is listed as "Text", the decorated one under its preset's name; a new size
// gives the listed resources the new images, and the builder's end empties them so that the
// manager lets them go.
TEST_F(TextImageResourceTest, ImagesAreListedAsTextureResourcesUntilTheBuilderGoes) {
    auto builder = std::make_unique<TextTextureBuilder>();
    ASSERT_TRUE(builder->Create(device_, 64, 16, false));
    gfnd::ResTexture* plain = Find("Text");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain, builder->GetResource(TextTextureBuilder::kPlain));
    EXPECT_EQ(plain->GetWidth(), 64u);
    EXPECT_EQ(plain->GetHeight(), 16u);
    EXPECT_EQ(builder->GetResource(TextTextureBuilder::kDecorated), nullptr);

    ASSERT_TRUE(builder->Create(device_, 32, 8, true, "outline"));
    EXPECT_EQ(Find("Text"), plain) << "the same resource shows the new image";
    EXPECT_EQ(plain->GetWidth(), 32u);
    gfnd::ResTexture* decorated = Find("DecoText[outline]");
    ASSERT_NE(decorated, nullptr);
    EXPECT_EQ(decorated->GetHeight(), 8u);

    // A preset name that fills its whole field has no terminating zero.
    const char full[16] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'};
    ASSERT_TRUE(builder->Create(device_, 32, 8, true, std::string_view(full, sizeof(full))));
    EXPECT_NE(Find("DecoText[abcdefghijklmnop]"), nullptr);
    EXPECT_EQ(decorated->GetTexture(), nullptr) << "the old preset's resource lets its image go";

    builder.reset();
    EXPECT_EQ(plain->GetTexture(), nullptr);
    manager_->CollectGarbage();
    EXPECT_EQ(Find("Text"), nullptr);
    EXPECT_EQ(Find("DecoText[abcdefghijklmnop]"), nullptr);
}

TEST_F(TextImageResourceTest, TheTextColourClearsOnlyAnUndecoratedTextsPlainImage) {
    TextTextureBuilder builder;
    builder.SetTextColor(0x336699FFu);
    ASSERT_TRUE(builder.Create(device_, 8, 8, false));
    const std::array<float, 4> textColour = {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0.0f};
    const std::array<float, 4> white = {1.0f, 1.0f, 1.0f, 0.0f};
    EXPECT_EQ(builder.GetClearColor(TextTextureBuilder::kPlain), textColour);
    ASSERT_TRUE(builder.Create(device_, 8, 8, true, "glow"));
    EXPECT_EQ(builder.GetClearColor(TextTextureBuilder::kPlain), white);
    EXPECT_EQ(builder.GetClearColor(TextTextureBuilder::kDecorated), white);
}

}  // namespace
}  // namespace rk::ui
