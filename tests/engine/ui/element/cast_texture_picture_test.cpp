// A screen puts a picture of its own into an entry of a layout's texture list (a character
// portrait into a placeholder): the sprite's instance shows the new texture where the entry
// was used, and nothing else of the project changes. Drawn on the GL device at 320 x 180.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "engine/ui/sprite/layer_controller.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace rk::ui {
namespace {

namespace gpu = platform::gpu;

constexpr uint32_t kPortraitSceneWidth = 320;
constexpr uint32_t kPortraitSceneHeight = 180;
constexpr uint32_t kPortraitTextureSize = 16;
constexpr uint32_t kPortraitPivotCentre = 4;
// R, G, B, A bytes in memory.
constexpr uint32_t kPortraitLight = 0xFF3CC8F0u;
constexpr uint32_t kPortraitDark = 0xFF2A5AE8u;

// Two texture lists. "frames": "frame_plain"; "art": "frame", "dummy_chr_img01",
// "dummy_chr_img02". Layer "picture" shows art entry 1 on a centred 96 x 96 cast.
layout_writer::LayoutModel PortraitModel() {
    layout_writer::LayoutModel model;
    model.projectName = "portrait";
    const auto list = [](const char* name, std::vector<const char*> entries) {
        layout_writer::TextureListModel textures{name, {}};
        for (const char* entry : entries) {
            layout_writer::TextureModel texture{entry, entry, kPortraitTextureSize, kPortraitTextureSize, 0, {}};
            texture.crops.push_back({0.0f, 0.0f, 1.0f, 1.0f});
            textures.textures.push_back(texture);
        }
        return textures;
    };
    model.textureLists.push_back(list("frames", {"frame_plain"}));
    model.textureLists.push_back(list("art", {"frame", "dummy_chr_img01", "dummy_chr_img02"}));
    layout_writer::SceneModel scene;
    scene.name = "main";
    scene.width = kPortraitSceneWidth;
    scene.height = kPortraitSceneHeight;
    layout_writer::LayerModel layer;
    layer.name = "picture";
    layout_writer::CastModel portrait = Orvanite::test::ImageCast("portrait", 1, 96.0f, 96.0f, kPortraitPivotCentre);
    portrait.transform2D.x = kPortraitSceneWidth / 2.0f;
    portrait.transform2D.y = kPortraitSceneHeight / 2.0f;
    portrait.image->crops[0] = {{1, 1, 0}};
    layer.casts.push_back(portrait);
    scene.layers.push_back(layer);
    model.scenes.push_back(scene);
    return model;
}

// Diagonal stripes of yellow and orange: a picture that cannot pass for an empty or white entry.
std::vector<uint32_t> PortraitTexels() {
    std::vector<uint32_t> texels(kPortraitTextureSize * kPortraitTextureSize);
    for (uint32_t y = 0; y < kPortraitTextureSize; ++y) {
        for (uint32_t x = 0; x < kPortraitTextureSize; ++x) texels[y * kPortraitTextureSize + x] = ((x + y) / 4) % 2 == 0 ? kPortraitLight : kPortraitDark;
    }
    return texels;
}

class CastTextureTest : public test::UiObjectWorld {
protected:
    [[nodiscard]] layout_writer::LayoutModel Model() const override { return PortraitModel(); }

    void SetUp() override {
        test::UiObjectWorld::SetUp();
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        device_->GetImmediateContext(&context_);
        ASSERT_TRUE(module_.Initialize(device_, kPortraitSceneWidth, kPortraitSceneHeight));
        manager_->SetModule(&module_);
        ASSERT_TRUE(target_.Create(device_, kPortraitSceneWidth, kPortraitSceneHeight));
        sprite_ = MakeUIObject();
        ASSERT_NE(sprite_, nullptr);
        ASSERT_NE(sprite_->GetProjectInstance(), nullptr);
        sprite_->CreateLayerController("main", "picture", 0)->SetVisible(true);
        MakePortrait();
    }

    void TearDown() override {
        if (portrait_ != nullptr) portrait_->Release();
        manager_->SetModule(nullptr);
        test::UiObjectWorld::TearDown();
    }

    void MakePortrait() {
        const std::vector<uint32_t> texels = PortraitTexels();
        gpu::TextureDesc desc;
        desc.width = kPortraitTextureSize;
        desc.height = kPortraitTextureSize;
        desc.format = gpu::kFormatR8G8B8A8Unorm;
        desc.bindFlags = gpu::kBindShaderResource;
        const gpu::SubresourceData data{texels.data(), kPortraitTextureSize * 4, kPortraitTextureSize * kPortraitTextureSize * 4};
        test::UiHeld<gpu::Texture> texture;
        test::UiHeld<gpu::ShaderResourceView> view;
        ASSERT_TRUE(gpu::IsOk(device_->CreateTexture(desc, &data, &texture)));
        ASSERT_TRUE(gpu::IsOk(device_->CreateShaderResourceView(texture, nullptr, &view)));
        auto* object = new vadrel::ImplGpu::TextureViewGpu();
        object->SetNative(texture, view);
        portrait_ = static_cast<gfnd::ResTexture*>(
            rk::fnd::ManagedResource::CreateSimple(gfnd::ResTexture::GetTypeInfo(), "portrait", &heap_));
        portrait_->AddRef();
        // The resource takes the object's only reference.
        portrait_->SetTexture(object);
        portraitView_ = view;
    }

    picture_test::Image Draw() {
        sprite_->Step(kFrame);
        target_.ClearToBackground(context_);
        sprite_->Draw({context_, target_.GetView(), kPortraitSceneWidth, kPortraitSceneHeight});
        return target_.ReadBack(context_);
    }

    gpu::Device* device_ = nullptr;
    test::UiHeld<gpu::DeviceContext> context_;
    OrvaniteModule module_;
    test::UiPictureTarget target_;
    GOCSprite* sprite_ = nullptr;
    gfnd::ResTexture* portrait_ = nullptr;
    gpu::ShaderResourceView* portraitView_ = nullptr;
};

// Which entry of which list takes the texture, by name prefix or by index; the others keep
// theirs.
TEST_F(CastTextureTest, TheEntryNamedOrNumberedTakesTheTextureInTheListAsked) {
    struct Case {
        const char* label;
        std::string_view list;
        const char* entryPrefix;  // null: by index
        uint16_t index;
        bool replaced;
        size_t changedList;
        uint32_t changedEntry;
    };
    const Case cases[] = {
        {"prefix picks the first match", "art", "dummy_chr", 0, true, 1, 1},
        {"whole name", "art", "dummy_chr_img02", 0, true, 1, 2},
        {"empty list name is the first list", "", "frame", 0, true, 0, 0},
        {"by index", "art", nullptr, 2, true, 1, 2},
        {"by index in the first list", "", nullptr, 0, true, 0, 0},
        {"no entry of that name", "art", "portrait", 0, false, 0, 0},
        {"no list of that name", "faces", "frame", 0, false, 0, 0},
        {"index past the list", "art", nullptr, 3, false, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh instance for every case.
        GOCSprite* sprite = MakeUIObject();
        ASSERT_NE(sprite, nullptr);
        ProjectInstance& instance = *sprite->GetProjectInstance();
        std::vector<std::vector<gpu::ShaderResourceView*>> before;
        for (const auto& table : instance.tables) {
            before.emplace_back();
            for (uint32_t t = 0; t < table->GetCount(); ++t) before.back().push_back(table->GetTexture(t));
        }
        const bool result = c.entryPrefix != nullptr
                                ? GOCUIComposition::SetCastTexture(portrait_, instance, c.list, c.entryPrefix)
                                : GOCUIComposition::SetCastTextureByIndex(portrait_, instance, c.list, c.index);
        EXPECT_EQ(result, c.replaced) << c.label;
        for (size_t l = 0; l < instance.tables.size(); ++l) {
            for (uint32_t t = 0; t < instance.tables[l]->GetCount(); ++t) {
                const bool changed = c.replaced && l == c.changedList && t == c.changedEntry;
                EXPECT_EQ(instance.tables[l]->GetTexture(t), changed ? portraitView_ : before[l][t]) << c.label << " " << l << "/" << t;
            }
        }
    }
    // A texture without a view replaces nothing.
    auto* empty = static_cast<gfnd::ResTexture*>(
        rk::fnd::ManagedResource::CreateSimple(gfnd::ResTexture::GetTypeInfo(), "empty", &heap_));
    empty->AddRef();
    EXPECT_FALSE(GOCUIComposition::SetCastTexture(empty, *sprite_->GetProjectInstance(), "art", "dummy"));
    EXPECT_FALSE(GOCUIComposition::SetCastTextureByIndex(nullptr, *sprite_->GetProjectInstance(), "art", 1));
    empty->Release();
}

TEST_F(CastTextureTest, TheReplacedEntryIsWhatTheCastShows) {
    const picture_test::Image placeholder = Draw();
    ASSERT_TRUE(GOCUIComposition::SetCastTexture(portrait_, *sprite_->GetProjectInstance(), "art", "dummy_chr_img01"));
    const picture_test::Image replaced = Draw();
    EXPECT_NE(placeholder.texels, replaced.texels);
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/cast_texture_replaced.png", "cast_texture_replaced", replaced), "");
}

}  // namespace
}  // namespace rk::ui
