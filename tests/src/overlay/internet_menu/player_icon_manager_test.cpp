#include "src/overlay/internet_menu/player_icon_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace app::ui {
namespace {

using Part = PlayerIconManager::Part;

// Scene "ui_playericon": layer "panel" with the reference cast "icon_ref" showing layer
// "ref_playericon", the icon template of the three image casts.
layout_writer::LayoutModel IconModel(bool withTemplate) {
    layout_writer::LayoutModel model;
    model.projectName = "icons";
    layout_writer::SceneModel scene;
    scene.name = withTemplate ? PlayerIconManager::kTemplateScene : "other";
    scene.width = 320;
    scene.height = 180;
    layout_writer::LayerModel panel;
    panel.name = "panel";
    panel.id = 10;
    layout_writer::CastModel ref = rk::ui::test::ButtonCast("icon_ref", 1, 40.0f, -1);
    panel.casts.push_back(ref);
    scene.layers.push_back(panel);
    layout_writer::LayerModel icon;
    icon.name = PlayerIconManager::kTemplateLayer;
    icon.id = 11;
    const char* const parts[] = {"bg", "chara", "frame"};
    for (uint32_t i = 0; i < 3; ++i) {
        layout_writer::CastModel cast = Orvanite::test::ImageCast(parts[i], i + 1, 32.0f, 32.0f, 4);
        cast.nextSibling = i < 2 ? static_cast<int16_t>(i + 1) : int16_t{-1};
        icon.casts.push_back(cast);
    }
    scene.layers.push_back(icon);
    model.scenes.push_back(scene);
    return model;
}

class PlayerIconManagerTest : public rk::ui::test::UiObjectWorld {
protected:
    [[nodiscard]] layout_writer::LayoutModel Model() const override { return IconModel(withTemplate_); }
    void Start(bool withTemplate) {
        withTemplate_ = withTemplate;
        if (resource_ != nullptr) {
            resource_->Release();
            resource_ = nullptr;
        }
        LoadProject(Model());
        sprite_ = MakeUIObject();
        ASSERT_NE(sprite_, nullptr);
        icons_.SetScene(sprite_);
    }
    [[nodiscard]] int32_t CropOf(int32_t icon, const char* cast) const {
        const Orvanite::Cast* found = icons_.GetIcon(icon)->FindCastDeep(cast);
        return found != nullptr ? found->GetCropIndex(0) : -100;
    }

    bool withTemplate_ = true;
    rk::ui::GOCSprite* sprite_ = nullptr;
    PlayerIconManager icons_;
};

TEST_F(PlayerIconManagerTest, IconsAreHiddenCopiesOfTheTemplateInCreationOrder) {
    Start(true);
    rk::ui::LayerController* first = icons_.ShowIcon();
    rk::ui::LayerController* second = icons_.ShowIcon();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->GetLayer(), second->GetLayer());
    EXPECT_TRUE(first->IsDuplicatedLayer());
    EXPECT_EQ(icons_.GetIconCount(), 2);
    EXPECT_EQ(icons_.GetIcon(0), first);
    EXPECT_EQ(icons_.GetIcon(1), second);
    EXPECT_EQ(icons_.GetIcon(2), nullptr);
    EXPECT_EQ(icons_.GetIcon(-1), nullptr);
    EXPECT_FALSE(first->IsVisible());
    EXPECT_FALSE(second->IsVisible());

    icons_.SetIconVisible(1, true);
    EXPECT_TRUE(second->IsVisible());
    EXPECT_FALSE(first->IsVisible());
    icons_.SetIconVisible(1, false);
    EXPECT_FALSE(second->IsVisible());
    icons_.SetIconVisible(5, true);  // no icon there: nothing happens
}

TEST_F(PlayerIconManagerTest, AProjectWithoutTheTemplateGivesNoIcon) {
    Start(false);
    EXPECT_EQ(icons_.ShowIcon(), nullptr);
    EXPECT_EQ(icons_.GetIconCount(), 0);
    icons_.LoadIconTextures(0, 1, 2, 3);  // nothing to load into
    PlayerIconManager unset;
    EXPECT_EQ(unset.ShowIcon(), nullptr) << "no sprite yet";
}

TEST_F(PlayerIconManagerTest, IconsTakenOverFromTheLayoutJoinTheSameOrder) {
    Start(true);
    rk::ui::LayerController* panel = sprite_->CreateLayerController(PlayerIconManager::kTemplateScene, "panel", 1);
    ASSERT_NE(panel, nullptr);
    rk::ui::LayerController* copied = icons_.ShowIcon();
    rk::ui::LayerController* bound = icons_.BindIconCasts(panel, "icon_ref");
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(icons_.GetIcon(0), copied);
    EXPECT_EQ(icons_.GetIcon(1), bound);
    EXPECT_FALSE(bound->IsVisible());
    EXPECT_EQ(icons_.BindIconCasts(panel, "no_such_cast"), nullptr);
    EXPECT_EQ(icons_.GetIconCount(), 2);
}

TEST_F(PlayerIconManagerTest, EachIconDrawsThroughThePlaceholdersOfItsOwnIndex) {
    Start(true);
    ASSERT_NE(icons_.ShowIcon(), nullptr);
    ASSERT_NE(icons_.ShowIcon(), nullptr);
    std::vector<std::string> asked;
    icons_.SetTextureFinder([&asked](const std::string& name) -> const rk::gfnd::ResTexture* {
        asked.push_back(name);
        return nullptr;
    });
    icons_.LoadIconTextures(1, 4, 9, 0);
    for (const char* cast : {"bg", "chara", "frame"}) {
        EXPECT_EQ(CropOf(1, cast), 1) << cast;
        EXPECT_EQ(CropOf(0, cast), 0) << cast << " of the other icon is left alone";
    }
    const std::vector<std::string> expected{"playericon_bg_005",    "playericon_bg_001",    "playericon_chara_010",
                                            "playericon_chara_001", "playericon_frame_001", "playericon_frame_001"};
    EXPECT_EQ(asked, expected) << "the own texture first, then the first of its kind";
}

TEST(PlayerIconTexture, AMissingChoiceFallsBackToTheFirstOfItsKind) {
    const int backgroundSentinel = 0;
    const int fallbackSentinel = 0;
    const auto* own = reinterpret_cast<const rk::gfnd::ResTexture*>(&backgroundSentinel);
    const auto* first = reinterpret_cast<const rk::gfnd::ResTexture*>(&fallbackSentinel);
    const std::set<std::string> loaded{"playericon_bg_003", "playericon_bg_001", "playericon_chara_001"};
    const PlayerIconManager::TextureFinder finder = [&](const std::string& name) -> const rk::gfnd::ResTexture* {
        if (loaded.count(name) == 0) return nullptr;
        return name.ends_with("_001") ? first : own;
    };
    EXPECT_EQ(PlayerIconManager::ChooseTexture(Part::kBackground, 2, finder), own);
    EXPECT_EQ(PlayerIconManager::ChooseTexture(Part::kBackground, 40, finder), first);
    EXPECT_EQ(PlayerIconManager::ChooseTexture(Part::kCharacter, 7, finder), first);
    EXPECT_EQ(PlayerIconManager::ChooseTexture(Part::kFrame, 0, finder), nullptr) << "not even the first";
}

TEST(PlayerIconTexture, NamesAreNumberedFromOne) {
    EXPECT_EQ(PlayerIconManager::TextureName(Part::kCharacter, 12), "playericon_chara_012");
    EXPECT_EQ(PlayerIconManager::PlaceholderName(Part::kBackground, 0), "uiMIRVEK_dummy_playericon_bg01");
    EXPECT_EQ(PlayerIconManager::PlaceholderName(Part::kFrame, 3), "uiMIRVEK_dummy_playericon_frame04");
}

}  // namespace
}  // namespace app::ui
