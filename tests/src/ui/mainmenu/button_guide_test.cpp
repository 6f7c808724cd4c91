#include "src/ui/mainmenu/button_guide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace app::ui {
namespace {

using Placed = std::vector<std::array<float, 2>>;

TEST(ButtonGuidePlacement, EntriesRunRightToLeftWithAGap) {
    // The anchor's right end at x = 1000, halfway down a 20-high cast at y = 50.
    const ButtonGuide::Anchor anchor{900.0f, 50.0f, 100.0f, 20.0f, 0.0f};
    const Placed placed = ButtonGuide::PlaceEntries(anchor, {{40.0f, 100.0f}, {40.0f, 60.0f}});
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_FLOAT_EQ(placed[0][0], 860.0f);
    EXPECT_FLOAT_EQ(placed[1][0], 736.0f);
    EXPECT_FLOAT_EQ(placed[0][1], 40.0f);
    EXPECT_FLOAT_EQ(placed[1][1], 40.0f);
}

TEST(ButtonGuidePlacement, ARotatedAnchorTurnsTheRow) {
    // A quarter turn: the row runs down the y axis from the anchor's far end.
    const ButtonGuide::Anchor anchor{0.0f, 0.0f, 100.0f, 20.0f, std::numbers::pi_v<float> / 2};
    const Placed placed = ButtonGuide::PlaceEntries(anchor, {{10.0f, 20.0f}, {10.0f, 0.0f}});
    EXPECT_NEAR(placed[0][0], 10.0f, 1e-4f);
    EXPECT_NEAR(placed[0][1], 70.0f, 1e-4f);
    EXPECT_NEAR(placed[1][1], 36.0f, 1e-4f);
}

// The guide's layout: "Mainlayout" with the anchor cast, and one content layer with its
// position cast and a 40-wide icon.
class ButtonGuideTest : public rk::ui::test::UiObjectWorld {
protected:
    [[nodiscard]] layout_writer::LayoutModel Model() const override {
        layout_writer::LayoutModel model;
        model.projectName = "ui_menubtnguide";
        layout_writer::SceneModel scene;
        scene.name = "ui_menubtnguide";
        scene.width = 320;
        scene.height = 180;
        layout_writer::LayerModel main;
        main.name = "Mainlayout";
        main.id = 1;
        main.casts.push_back(Orvanite::test::ImageCast("sysf_ButtonGuide", 1, 100.0f, 20.0f, 4));
        main.animations = {{"ANM_loop", 1, 10, 1, {}}};
        scene.layers.push_back(main);
        layout_writer::LayerModel content;
        content.name = "Main_Footer_ButtonGuide_Content";
        content.id = 2;
        layout_writer::CastModel pos;
        pos.name = "pos";
        pos.id = 1;
        pos.firstChild = 1;
        content.casts.push_back(pos);
        content.casts.push_back(Orvanite::test::ImageCast("img_ButtonIcon", 2, 40.0f, 20.0f, 4));
        scene.layers.push_back(content);
        model.scenes.push_back(scene);
        return model;
    }
};

TEST_F(ButtonGuideTest, OneContentLayerPerEntryWithItsIconWidth) {
    auto* guide = static_cast<ButtonGuide*>(ButtonGuide::Create(&heap_));
    guide->SetProject(resource_);
    guide->SetEntryCount(3);
    game_->AddGameObject(guide);
    ASSERT_EQ(guide->GetEntries().size(), 3u);
    std::vector<uint16_t> ids;
    for (const ButtonGuide::GuideItem* entry : guide->GetEntries()) {
        ids.push_back(entry->controller->GetId());
        EXPECT_FLOAT_EQ(entry->iconWidth, 40.0f);
        EXPECT_FALSE(entry->controller->IsVisible());
        EXPECT_TRUE(entry->controller->IsDuplicatedLayer());
    }
    EXPECT_EQ(ids, (std::vector<uint16_t>{1, 2, 3}));
    // Unmeasured labels: the entries sit one icon and one gap apart.
    guide->Update(rk::game::StepTiming{kFrame}, 0);
    const auto& entries = guide->GetEntries();
    EXPECT_FLOAT_EQ(entries[0]->position[0] - entries[1]->position[0], 40.0f + ButtonGuide::kEntryGap);
}

}  // namespace
}  // namespace app::ui
