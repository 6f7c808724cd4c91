// The legacy 2D layer on the GL device: draw objects in the main pipeline's HUD group,
// drawn through the render bridge, read back from the presented image and compared with
// golden images.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "src/app/legacy_render_bridge.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/graphic/sprite.h"
#include "src/msg/res_archive_font.h"
#include "src/system/file/narc_archive.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"
#include "tools/default_texture_writer/default_texture_writer.h"
#include "tools/legacy_data_writer/legacy_data_writer.h"

namespace {

using namespace rk;

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 360;
constexpr float kTextureSide = 32.0f;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A 32 x 32 texture of four coloured quarters with a white frame.
std::vector<uint8_t> QuarterTexture() {
    default_texture_writer::DdsImage image;
    image.width = 32;
    image.height = 32;
    std::vector<uint8_t> texels;
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            const bool frame = x == 0 || y == 0 || x == 31 || y == 31;
            const uint32_t quarter = (y / 16) * 2 + x / 16;
            static constexpr uint8_t kColours[4][3] = {{232, 69, 60}, {60, 195, 90}, {60, 122, 232}, {242, 194, 48}};
            for (uint32_t c = 0; c < 3; ++c) texels.push_back(frame ? 255 : kColours[quarter][c]);
            texels.push_back(255);
        }
    }
    image.levels.push_back(std::move(texels));
    return default_texture_writer::WriteDds(image);
}

// A draw object that runs a drawing function.
class FunctionObj final : public DrawList::Obj {
public:
    using Function = void (*)(void* user);
    FunctionObj(Function function, void* user) : DrawList::Obj(nullptr, 0), function_(function), user_(user) {}
    void Draw(void* context) override {
        (void)context;
        function_(user_);
    }

private:
    Function function_;
    void* user_;
};

class LegacyGraphicPicture : public ::testing::Test {
protected:
    // The device is made at the first Draw, as in a headless run, instead of at once.
    bool deviceAtFirstPaint_ = false;

    static void OnDeviceMade(void* bridge) {
        static_cast<app::LegacyRenderBridge*>(bridge)->OnDeviceMade();
    }

    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_NE(gfnd::GraphicsContext::Create(&allocator_), nullptr);
        graphics_ = gfx::Graphics::Create(&allocator_);
        ASSERT_NE(graphics_, nullptr);
        engine_ = new (&allocator_) gfx::RenderingEngine(&allocator_);
        ASSERT_NE(engine_, nullptr);
        graphics_->SetRenderingEngine(engine_);
        engine_->SetNativeDevice(native);
        for (const char* name : {"simple_vs", "copy_rect"}) {
            containers_.push_back(ReadFile(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader"));
            ASSERT_FALSE(containers_.back().empty()) << name;
            engine_->GetRenderManager().RegisterBuiltinContainer(name, containers_.back().data(),
                                                                 containers_.back().size());
        }
        gfx::GraphicsSetupDesc desc;
        desc.windowWidth = kWidth;
        desc.windowHeight = kHeight;
        desc.deviceAtFirstPaint = deviceAtFirstPaint_;
        graphics_->Initialize(desc);
        const float background[4] = {0.106f, 0.141f, 0.251f, 1.0f};  // #1B2440
        graphics_->ExchangeScreenColor(background, nullptr);
        bridge_ = std::make_unique<app::LegacyRenderBridge>(graphics_, &allocator_);
        graphics_->SetDeviceMadeHandler(&OnDeviceMade, bridge_.get());
        Tarvenol::SetRenderBridge(bridge_.get());
        Graphic::Create(kWidth, kHeight);
        DrawList::Clear();
        ScreenFade::SetBrightness(0, 0.0f);
    }

    void TearDown() override {
        objects_.clear();
        sprites_.clear();
        textures_.clear();
        font_.reset();
        if (archive_ != File::kNoArchive) File::CloseMemoryArchive(archive_);
        Graphic::Destroy();
        Tarvenol::SetRenderBridge(nullptr);
        bridge_.reset();
        // Lets the device's workers finish.
        if (engine_ != nullptr && graphics_->GetRenderingDevice() != nullptr) ReadPresented();
        if (graphics_ != nullptr) {
            graphics_->Shutdown();
            graphics_->Destroy();
        }
        gfnd::GraphicsContext::Destroy();
    }

    ResTex* MakeTexture(const std::vector<uint8_t>& file) {
        textures_.push_back(std::make_unique<ResTex>(nullptr, 0));
        EXPECT_TRUE(textures_.back()->CreateFromData(file.data(), static_cast<uint32_t>(file.size())));
        return textures_.back().get();
    }

    // The whole 32 x 32 texture (or a plain rectangle) scaled to w x h.
    Sprite* AddSprite(ResTex* texture, float x, float y, float w, float h) {
        sprites_.push_back(std::make_unique<Sprite>(nullptr, texture));
        Sprite* sprite = sprites_.back().get();
        const float position[2] = {x, y};
        sprite->SetPosition(position);
        sprite->SetRect(0, 0, kTextureSide, kTextureSide);
        const float scale[2] = {w / kTextureSide, h / kTextureSide};
        sprite->SetScale(scale);
        return sprite;
    }

    void AddFunction(FunctionObj::Function function, void* user, uint8_t priority) {
        objects_.push_back(std::make_unique<FunctionObj>(function, user));
        objects_.back()->SetPriority(priority);
    }

    // One frame: the task frame registers the objects, the engine draws.
    uint64_t DrawFrame() {
        const uint64_t before = bridge_->GetDrawCount();
        for (auto& sprite : sprites_) sprite->Exec();
        for (auto& object : objects_) object->Exec();
        graphics_->Draw();
        return bridge_->GetDrawCount() - before;
    }

    picture_test::Image ReadPresented() { return picture_test::ReadPresentedImage(*engine_, kWidth, kHeight); }

    std::string Match(const char* name) {
        return picture_test::MatchGolden(std::string(APP_GOLDEN_DIR) + "/" + name + ".png", name, ReadPresented());
    }

    test_support::CountingAllocator allocator_{16};
    std::vector<std::string> containers_;
    gfx::Graphics* graphics_ = nullptr;
    gfx::RenderingEngine* engine_ = nullptr;
    std::unique_ptr<app::LegacyRenderBridge> bridge_;
    std::vector<std::unique_ptr<ResTex>> textures_;
    std::vector<std::unique_ptr<Sprite>> sprites_;
    std::vector<std::unique_ptr<FunctionObj>> objects_;
    std::unique_ptr<ResArchiveFont> font_;
    std::vector<uint8_t> fontArchive_;
    int32_t archive_ = File::kNoArchive;

    // Rows of one texture's sprites in several states, a plain one and a stretched one.
    void AddSpriteRows(ResTex* texture);

    // Makes draw objects, lets some go and moves others to other priorities, then draws a
    // frame: the ids of the objects in the order they drew.
    std::vector<int> DrawObjectsThatCameAndWent();
    struct DrawnId {
        std::vector<int>* order;
        int id;
    };
    std::vector<int> drawOrder_;
    DrawnId drawnIds_[16] = {};
};

std::vector<int> LegacyGraphicPicture::DrawObjectsThatCameAndWent() {
    auto make = [&](int id, uint8_t priority) {
        drawnIds_[id] = {&drawOrder_, id};
        auto record = [](void* user) {
            const auto* drawn = static_cast<DrawnId*>(user);
            drawn->order->push_back(drawn->id);
        };
        AddFunction(record, &drawnIds_[id], priority);
    };
    const uint8_t priorities[] = {5, 2, 4, 2, 6, 3, 5, 4, 3, 6};
    for (int id = 0; id < 10; ++id) make(id, priorities[id]);
    // Most go, more than stay: 0, 3 and 5 are left.
    for (int index : {9, 8, 7, 6, 4, 2, 1}) objects_.erase(objects_.begin() + index);
    objects_[1]->SetPriority(1);  // object 3 goes in front
    make(10, 3);
    make(11, 2);
    objects_[0]->SetPriority(3);  // object 0 joins 5 and 10
    make(12, 7);
    objects_.erase(objects_.begin() + 3);  // object 10 goes again
    drawOrder_.clear();
    DrawFrame();
    return drawOrder_;
}

TEST_F(LegacyGraphicPicture, EveryDrawnFrameBeginsTheLegacyFrameAndEndsTheTextureFrame) {
    Graphic* graphic = Graphic::GetInstance();
    graphic->SetBlendMode(0);
    EXPECT_FALSE(graphic->IsFrameBegun());
    DrawFrame();
    EXPECT_TRUE(graphic->IsFrameBegun());
    // The frame starts from the blended state whatever the last frame left.
    EXPECT_EQ(graphic->GetBlendMode(), 1u);
    EXPECT_EQ(VramAllocator::GetFrameCount(), 0u);
}


void LegacyGraphicPicture::AddSpriteRows(ResTex* texture) {
    for (int i = 0; i < 8; ++i) AddSprite(texture, 120.0f + 200.0f * static_cast<float>(i), 120.0f, 128, 128);
    // The second row turns, flips, tints and fades; each needs its own state only where the
    // blend changes.
    Sprite* turned = AddSprite(texture, 260, 520, 128, 128);
    const float centre[2] = {16, 16};
    turned->SetOrigin(centre);
    turned->SetRotation(8192);
    Sprite* flipped = AddSprite(texture, 420, 456, 128, 128);
    flipped->SetFlipX(true);
    flipped->SetFlipY(true);
    Sprite* tinted = AddSprite(texture, 620, 456, 128, 128);
    tinted->SetColor555(0x03FF);  // red and green: yellow
    Sprite* faded = AddSprite(texture, 820, 456, 128, 128);
    faded->SetAlpha(128);
    Sprite* added = AddSprite(texture, 1020, 456, 256, 128);
    added->SetBlendMode(2);
    added->SetPriority(3);
    Sprite* plain = AddSprite(nullptr, 1400, 456, 300, 128);
    plain->SetColor(255, 182, 39, 255);  // the accent
    plain->SetPriority(4);
    // A texel rectangle of the lower half only, stretched.
    Sprite* stretched = AddSprite(texture, 120, 760, 1280, 128);
    stretched->SetRect(0, 16, 32, 16);
    const float scale[2] = {40.0f, 8.0f};
    stretched->SetScale(scale);
    stretched->SetPriority(5);
}

TEST_F(LegacyGraphicPicture, SpritesOfOneTextureAndStateDrawAsOneBatch) {
    ResTex* texture = MakeTexture(QuarterTexture());
    ASSERT_NE(texture->GetNativeTexture(), nullptr);
    AddSpriteRows(texture);
    // Priority 1 (twelve sprites, one blend mode), the added one, the plain one, the
    // stretched one: four draws.
    EXPECT_EQ(DrawFrame(), 4u);
    EXPECT_EQ(Match("legacy_sprites"), "");
}

// Effects make and drop draw objects all through play: one made after another went takes the
// renderable that one gave back, allocating nothing, and only the living object draws.
TEST_F(LegacyGraphicPicture, ADrawObjectMadeAfterAnotherWentTakesItsRenderable) {
    struct Draws {
        int first = 0;
        int second = 0;
    } draws;
    AddFunction([](void* user) { ++static_cast<Draws*>(user)->first; }, &draws, 1);
    DrawFrame();
    EXPECT_EQ(draws.first, 1);
    void* const left = objects_.back()->GetRenderable();
    objects_.clear();
    const uint64_t allocations = allocator_.Allocations();
    AddFunction([](void* user) { ++static_cast<Draws*>(user)->second; }, &draws, 1);
    EXPECT_EQ(allocator_.Allocations(), allocations);
    EXPECT_EQ(objects_.back()->GetRenderable(), left);
    DrawFrame();
    EXPECT_EQ(draws.first, 1);
    EXPECT_EQ(draws.second, 1);
}

class LegacyGraphicPictureDeviceAtFirstPaint : public LegacyGraphicPicture {
protected:
    void SetUp() override {
        deviceAtFirstPaint_ = true;
        LegacyGraphicPicture::SetUp();
    }
};

// Textures asked for before the device exists keep their size and are drawn once it is made,
// the same picture as with a device from the start; one let go meanwhile is never made.
TEST_F(LegacyGraphicPictureDeviceAtFirstPaint, TexturesMadeBeforeTheDeviceDrawTheSamePicture) {
    ASSERT_EQ(graphics_->GetRenderingDevice(), nullptr);
    ResTex* texture = MakeTexture(QuarterTexture());
    ASSERT_NE(texture->GetNativeTexture(), nullptr);
    EXPECT_EQ(texture->GetWidth(), 32);
    EXPECT_EQ(texture->GetHeight(), 32);
    MakeTexture(QuarterTexture());
    textures_.pop_back();
    AddSpriteRows(texture);
    EXPECT_EQ(DrawFrame(), 4u);
    ASSERT_NE(graphics_->GetRenderingDevice(), nullptr);
    EXPECT_EQ(Match("legacy_sprites"), "");
    // Made on the device now, a texture is an ordinary one.
    ResTex* later = MakeTexture(QuarterTexture());
    EXPECT_NE(later->GetNativeTexture(), nullptr);
}

const std::vector<int> kOrderOfObjectsThatCameAndWent = {3, 11, 0, 5, 12};

TEST_F(LegacyGraphicPicture, DrawObjectsThatCameAndWentDrawOnceEachInPriorityOrder) {
    EXPECT_EQ(DrawObjectsThatCameAndWent(), kOrderOfObjectsThatCameAndWent);
}

// Everything made, moved and let go before the device joins the renderer's lists with it, in
// the same order as with a device from the start.
TEST_F(LegacyGraphicPictureDeviceAtFirstPaint, DrawObjectsThatCameAndWentDrawOnceEachInPriorityOrder) {
    ASSERT_EQ(graphics_->GetRenderingDevice(), nullptr);
    EXPECT_EQ(DrawObjectsThatCameAndWent(), kOrderOfObjectsThatCameAndWent);
    ASSERT_NE(graphics_->GetRenderingDevice(), nullptr);
}

// Bytes that are no image make no pending texture: the legacy layer sees the failure at once,
// as it does with a device.
TEST_F(LegacyGraphicPictureDeviceAtFirstPaint, BytesThatAreNoImageMakeNoTexture) {
    const std::vector<uint8_t> garbage(64, 0x5A);
    ResTex texture(nullptr, 0);
    EXPECT_FALSE(texture.CreateFromData(garbage.data(), static_cast<uint32_t>(garbage.size())));
    EXPECT_EQ(texture.GetNativeTexture(), nullptr);
}

void DrawShapes(void*) {
    Graphic* g = Graphic::GetInstance();
    // A panel with an outline.
    GfxColorRgb888(0x45302A);
    GfxDrawRect(96, 96, 0, 768, 432);
    g->SetColor(0.957f, 0.945f, 0.918f);
    GfxDrawRect(100, 100, 0, 760, 424);
    // A strip of coloured vertices: a gradient band.
    g->Begin(0);
    const float band[4][5] = {{960, -120, 1, 0.2f, 0.2f}, {1800, -120, 0.2f, 1, 0.2f},
                              {960, -300, 0.2f, 0.2f, 1}, {1800, -300, 1, 1, 0.2f}};
    for (const auto& v : band) {
        g->SetColor(v[2], v[3], v[4]);
        g->Vertex3(v[0], v[1], 0);
    }
    g->End();
    // Quads through the quad list, turned by the matrix stack.
    g->SetColor(0.95f, 0.76f, 0.19f);
    g->PushMatrix();
    g->Translate(1380, -720, 0);
    g->RotateZ(0.5f);
    g->BeginQuads();
    const float quad[4][2] = {{-150, 150}, {150, 150}, {-150, -150}, {150, -150}};
    for (const auto& c : quad) g->AddQuadVertex(c[0], c[1], 0, 0, 0);
    g->End();
    g->PopMatrix(1);
    // Additive light over the panel.
    g->SetBlendMode(2);
    g->SetColor(0.3f, 0.5f, 1.0f);
    g->SetAlpha(0.5f);
    GfxDrawRect(300, 200, 0, 360, 200);
    g->SetBlendMode(1);
    g->SetAlpha(1.0f);
}

TEST_F(LegacyGraphicPicture, ImmediateShapesAndTheFadeOverlay) {
    AddFunction(&DrawShapes, nullptr, 10);
    ScreenFade::SetBrightness(0, -4.0f);  // a quarter dark, drawn by the screen step at 107
    // The panel, band and turned quad share one plain state; the light adds; the overlay.
    EXPECT_EQ(DrawFrame(), 3u);
    EXPECT_EQ(Match("legacy_shapes"), "");
}

struct TextScene {
    ResArchiveFont* font;
    const char16_t* text;
    float x;
    float y;
};

void DrawBitmapText(void* user) {
    const auto* scene = static_cast<const TextScene*>(user);
    Graphic* g = Graphic::GetInstance();
    g->SetColor(1, 1, 1);
    g->SetAlpha(1);
    float x = scene->x;
    for (const char16_t* c = scene->text; *c != 0; ++c) {
        GlyphRecord glyph{};
        scene->font->DrawGlyph(&glyph, *c);
        if (glyph.sheetTexture != nullptr && glyph.width != 0) {
            g->BindTexture(glyph.sheetTexture);
            // The writer's cells are a quarter taller than the glyphs.
            const float cellHeight = static_cast<float>(scene->font->GetFontHeight()) * 1.25f;
            g->DrawTexRect(x + static_cast<float>(glyph.leftBearing), scene->y, 0, glyph.x, glyph.y, glyph.width,
                           cellHeight);
        }
        x += glyph.advance;
    }
    g->BindTexture(nullptr);
}

TEST_F(LegacyGraphicPicture, ABitmapFontText) {
    fontArchive_ = legacy_data_writer::WriteFontArchive(kFontFile, 40, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ,.!");
    ASSERT_FALSE(fontArchive_.empty()) << "no face at " << kFontFile;
    archive_ = File::OpenArchiveFromMemory("font.narc", fontArchive_.data(), static_cast<uint32_t>(fontArchive_.size()));
    ASSERT_NE(archive_, File::kNoArchive);
    font_ = std::make_unique<ResArchiveFont>(nullptr);
    ASSERT_TRUE(font_->LoadFromArchive(archive_));
    ASSERT_NE(font_->GetFontSheet(0, 0), nullptr);
    ASSERT_NE(font_->GetFontSheet(0, 0)->GetNativeTexture(), nullptr);
    TextScene first{font_.get(), u"Falling blocks, 2 players!", 160, 300};
    TextScene second{font_.get(), u"Chain 7  Score 0123456789", 160, 520};
    AddFunction(&DrawBitmapText, &first, 20);
    AddFunction(&DrawBitmapText, &second, 20);
    // Every glyph of both lines comes from one sheet: one draw.
    EXPECT_EQ(DrawFrame(), 1u);
    EXPECT_EQ(Match("legacy_bitmap_text"), "");
}

}  // namespace
