// The screen blur and the layer masks as items of the UI manager: the blur hangs its window
// in every cast whose user data asks for it (also inside a layer shown by a reference cast),
// follows the sprites that show one, and sizes its copy from the screen; the layer-mask item
// gives the manager's draws its pool while attached.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/framework/game/game_manager.h"
#include "engine/ui/effect/ui_blur_item.h"
#include "engine/ui/effect/ui_custom_shader_item.h"
#include "engine/ui/effect/ui_layer_mask_item.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/layer_mask.h"
#include "engine/ui/render/orvanite_custom_shader.h"
#include "engine/ui/render/orvanite_shader_library.h"
#include "engine/ui/render/orvanite_shader_set.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "platform/gpu/gpu_device.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"
#include "tests/engine/ui/text/user_data_items.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

layout_writer::CastModel Image(const char* name, uint32_t id, std::vector<layout_writer::UserDataItemModel> data) {
    layout_writer::CastModel cast = Orvanite::test::ImageCast(name, id, 40.0f, 40.0f, 0);
    cast.userData = std::move(data);
    return cast;
}

// Layer "ui": "frosted" asks for blur, "plain" says no, "label" names an unknown pixel
// program, the reference cast "box" shows layer "inner", whose "glass" asks for blur, and
// "tinted" names the pixel program "ui_tint".
layout_writer::LayoutModel BlurModel(bool innerGlass = true) {
    using test::Bool;
    using test::Text;
    layout_writer::CastModel box;
    box.name = "box";
    box.id = 4;
    box.flags = Orvanite::kCastKindReference;
    box.reference = layout_writer::ReferenceModel{0, 1, 0, 0};
    std::vector<layout_writer::CastModel> casts = {Image("frosted", 1, {Bool("BLUR", true)}),
                                                   Image("plain", 2, {Bool("BLUR", false)}),
                                                   Image("label", 3, {Text("PS_NAME", "none")}), box,
                                                   Image("tinted", 5, {Text("PS_NAME", "ui_tint")})};
    // Top-level siblings, in order.
    for (size_t i = 0; i + 1 < casts.size(); ++i) casts[i].nextSibling = static_cast<int16_t>(i + 1);
    layout_writer::LayoutModel model = Orvanite::test::OneLayer(casts);
    layout_writer::LayerModel inner;
    inner.name = "inner";
    inner.casts.push_back(Image("glass", 1, {Bool("BLUR", innerGlass)}));
    model.scenes[0].layers.push_back(inner);
    return model;
}

class BlurCastsTest : public testing::Test {
protected:
    void Load(const layout_writer::LayoutModel& model) {
        file_ = layout_writer::WriteLayout(model);
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        project_->Update(0.0f);
    }
    Orvanite::Layer& Ui() { return *project_->GetScenes()[0]->FindLayer("ui"); }
    Orvanite::Cast& Glass() { return *Ui().FindCast("box")->GetShownLayer()->FindCast("glass"); }

    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
};

TEST_F(BlurCastsTest, OnlyCastsThatAskForBlurGetTheWindowAlsoBehindAReferenceCast) {
    ASSERT_NO_FATAL_FAILURE(Load(BlurModel()));
    UIBlurItem item(nullptr);
    EXPECT_TRUE(item.FindBlurCasts(*project_));
    const auto* window = dynamic_cast<const OrvaniteBlurHook*>(Ui().FindCast("frosted")->GetExtension());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Glass().GetExtension(), window);
    EXPECT_EQ(Ui().FindCast("plain")->GetExtension(), nullptr);
    EXPECT_EQ(Ui().FindCast("label")->GetExtension(), nullptr);
    EXPECT_EQ(window->GetTexture(), nullptr) << "no copy and the blur off";

    item.DropBlurCasts(*project_);
    EXPECT_EQ(Ui().FindCast("frosted")->GetExtension(), nullptr);
    EXPECT_EQ(Glass().GetExtension(), nullptr);
}

TEST_F(BlurCastsTest, AProjectWithoutBlurredCastsReportsNone) {
    layout_writer::LayoutModel model = BlurModel(false);
    model.scenes[0].layers[0].casts[0].userData = {test::Bool("BLUR", false)};
    ASSERT_NO_FATAL_FAILURE(Load(model));
    UIBlurItem item(nullptr);
    EXPECT_FALSE(item.FindBlurCasts(*project_));
}

TEST(UIBlurItem, SettingsDefaultsKernelAndCopySize) {
    const UIBlurSettings defaults;
    EXPECT_EQ(defaults.renderGroup, 6u);
    EXPECT_EQ(defaults.flag, 0u);
    EXPECT_EQ(defaults.renderOption, 1u);
    EXPECT_FLOAT_EQ(defaults.resolutionScale, 0.5f);

    UIBlurItem item(nullptr);
    EXPECT_FALSE(item.IsEnabled());
    EXPECT_EQ(item.GetVariant(), 4);
    for (const auto& [amount, variant] : {std::pair{0.0f, 0}, std::pair{0.5f, 4}, std::pair{0.99f, 7},
                                          std::pair{1.0f, 7}, std::pair{-1.0f, 0}}) {
        item.SetAmount(amount);
        EXPECT_EQ(item.GetVariant(), variant) << amount;
    }
    item.SetSettings(defaults);
    EXPECT_TRUE(item.IsEnabled());

    using Size = std::array<uint32_t, 2>;
    EXPECT_EQ(UIBlurItem::TargetSize(1920, 1080, 0.5f), (Size{960, 540}));
    EXPECT_EQ(UIBlurItem::TargetSize(1920, 1080, 0.0001f), (Size{1, 1})) << "a side truncated to 0 is 1";
    EXPECT_EQ(UIBlurItem::TargetSize(0, 720, 1.0f), (Size{1, 720}));
}

TEST(UIBlurItem, TheWorkImagesFollowTheScreenSizeAndAreRemadeOnlyWhenItChanges) {
    UIBlurItem deviceless(nullptr);
    EXPECT_FALSE(deviceless.CreateRenderHook());
    EXPECT_FALSE(deviceless.EnsureTargets(1920, 1080)) << "no pass, no images";

    platform::gpu::Device* device = gpu_test::SharedGlDevice();
    ASSERT_NE(device, nullptr) << "no GL device";
    UIBlurItem item(nullptr, device);
    item.SetSettings(UIBlurSettings{});
    ASSERT_TRUE(item.GetPass().IsReady());
    ASSERT_TRUE(item.EnsureTargets(1920, 1080));
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(item.GetPass().GetTarget(i).surface.width, 960u) << i;
        EXPECT_EQ(item.GetPass().GetTarget(i).surface.height, 540u) << i;
    }
    const platform::gpu::Texture* copy = item.GetPass().GetTarget(1).texture;
    ASSERT_TRUE(item.EnsureTargets(1921, 1081));
    EXPECT_EQ(item.GetPass().GetTarget(1).texture, copy) << "the same truncated size keeps the images";
    ASSERT_TRUE(item.EnsureTargets(1280, 720));
    EXPECT_EQ(item.GetPass().GetTarget(1).surface.width, 640u);

    ASSERT_TRUE(item.CreateRenderHook());
    EXPECT_EQ(item.GetPass().GetTarget(1).texture, nullptr) << "a new pass starts without images";
}

class BlurItemWorld : public test::UiObjectWorld {
protected:
    [[nodiscard]] layout_writer::LayoutModel Model() const override { return BlurModel(); }
};

TEST_F(BlurItemWorld, TheItemFollowsSpritesThatShowBlurredCastsAndAsksForACopyOnlyWhileOn) {
    auto* item = new (&heap_) UIBlurItem(&heap_);
    manager_->AddItem(item);
    GOCSprite* sprite = MakeUIObject();
    ASSERT_NE(sprite, nullptr);
    const rk::game::GameStepContext step{};
    item->PreGameStep(game_, step);
    ASSERT_EQ(item->GetSprites().size(), 1u) << "the project the sprite took after it was added is scanned";
    EXPECT_NE(dynamic_cast<const OrvaniteBlurHook*>(
                  sprite->GetProject()->GetScenes()[0]->FindLayer("ui")->FindCast("frosted")->GetExtension()),
              nullptr);
    EXPECT_FALSE(item->IsRenderRequested()) << "off until the settings are given";

    ReloadProject(BlurModel());
    item->PreGameStep(game_, step);
    ASSERT_NE(sprite->GetProject(), nullptr);
    EXPECT_NE(sprite->GetProject()->GetScenes()[0]->FindLayer("ui")->FindCast("frosted")->GetExtension(), nullptr)
        << "a reloaded project is scanned again";
    EXPECT_FALSE(item->IsRenderRequested()) << "off until the settings are given";
    item->SetSettings(UIBlurSettings{});
    item->PreGameStep(game_, step);
    EXPECT_TRUE(item->IsRenderRequested());

    object_->RemoveComponent(sprite);
    EXPECT_TRUE(item->GetSprites().empty());
    item->PreGameStep(game_, step);
    EXPECT_FALSE(item->IsRenderRequested()) << "no sprite shows a blurred cast";
}

TEST_F(BlurItemWorld, TheCopyIsMadeBeforeTheFirstDrawOfAStepThatAskedForIt) {
    platform::gpu::RecordingDevice device;
    test::UiPictureTarget screen;
    ASSERT_TRUE(screen.Create(&device, 64, 32));
    test::UiHeld<platform::gpu::DeviceContext> context;
    device.GetImmediateContext(&context);
    auto* item = new (&heap_) UIBlurItem(&heap_, &device);
    manager_->AddItem(item);
    ASSERT_NE(MakeUIObject(), nullptr);
    item->SetSettings(UIBlurSettings{});
    const OrvaniteDrawTarget target{context, screen.GetView(), 64, 32};
    const UIDrawContext draw{&target, nullptr};

    device.ClearCalls();
    item->OnPreDraw(draw);
    EXPECT_EQ(device.CountCalls("Draw"), 0u) << "no step asked for a copy yet";
    const rk::game::GameStepContext step{};
    item->PreGameStep(game_, step);
    item->OnPreDraw(draw);
    EXPECT_EQ(device.CountCalls("Draw"), 2u) << "across, then down";
    ASSERT_NE(item->GetBlurTexture(), nullptr);
    const auto& copy = static_cast<const platform::gpu::Texture&>(*item->GetBlurTexture()->GetResource());
    EXPECT_EQ(copy.GetDesc().width, 32u) << "half the screen each way";
    EXPECT_EQ(copy.GetDesc().height, 16u);
    item->OnPreDraw(draw);
    EXPECT_EQ(device.CountCalls("Draw"), 2u) << "one copy a step";
    // The manager goes before the device.
    game_->RemoveService(manager_);
    manager_ = nullptr;
}

TEST_F(BlurItemWorld, TheCustomShaderItemGivesEachNewProjectOfASpriteItsPrograms) {
    platform::gpu::RecordingDevice device;
    device.SetLogging(false);
    OrvaniteShaderSet shaders;
    ASSERT_TRUE(shaders.Create(&device));
    OrvaniteShaderLibrary library;
    ASSERT_TRUE(library.AddPixelProgram(&device, "ui_tint", "vec4 Shade(vec4 c0, vec4 c1) { return c0 + c1; }"));
    auto* item = new (&heap_) UICustomShaderItem(shaders, library, &heap_);
    manager_->AddItem(item);
    GOCSprite* sprite = MakeUIObject();
    ASSERT_NE(sprite, nullptr);
    const auto tinted = [sprite] {
        return sprite->GetProject()->GetScenes()[0]->FindLayer("ui")->FindCast("tinted")->GetExtension();
    };
    const rk::game::GameStepContext step{};
    item->PreGameStep(game_, step);
    EXPECT_NE(dynamic_cast<const OrvaniteCustomShader*>(tinted()), nullptr);
    EXPECT_EQ(sprite->GetProject()->GetScenes()[0]->FindLayer("ui")->FindCast("label")->GetExtension(), nullptr);

    ReloadProject(BlurModel());
    item->PreGameStep(game_, step);
    EXPECT_NE(dynamic_cast<const OrvaniteCustomShader*>(tinted()), nullptr) << "a reloaded project is given them again";
    object_->RemoveComponent(sprite);
    // The manager and its items go before the programs.
    game_->RemoveService(manager_);
    manager_ = nullptr;
}

TEST_F(BlurItemWorld, TheLayerMaskItemLendsItsPoolToTheManagerWhileAttached) {
    platform::gpu::RecordingDevice device;
    device.SetLogging(false);
    manager_->SetScreenSize({64, 32});
    auto* masks = new (&heap_) UILayerMaskItem(&heap_, &device);
    masks->SetPoolSize(8);
    manager_->AddItem(masks);
    ASSERT_NE(masks->GetPool(), nullptr);
    EXPECT_EQ(manager_->GetLayerMasks(), masks->GetPool());
    EXPECT_EQ(masks->GetPool()->GetSlotCount(), 8u);
    EXPECT_EQ(masks->GetPool()->GetWidth(), 64u);
    EXPECT_NE(masks->GetPool()->GetEntry(7)->view, nullptr);
    masks->AddRef();
    masks->OnDetach(*manager_);
    EXPECT_EQ(masks->GetPool(), nullptr);
    EXPECT_EQ(manager_->GetLayerMasks(), nullptr);
    masks->Release();
}

}  // namespace
}  // namespace rk::ui
