// The footer's guide buttons under the pointer: the help text of the game image laid out in
// its fonts, a touch shape over each button's name, a click on a name sent to the screen that
// listens, a click beside the names to no one, and the shapes made again where the names move
// when the guide is worded for the keyboard.
#include <gtest/gtest.h>

#include <vector>

#include "engine/framework/game/game_service_class.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/collision/ui_pointer_device.h"
#include "engine/ui/collision/ui_shape.h"
#include "src/system/win/input_win.h"
#include "src/ui/outgameobject/guide_icon_shapes.h"
#include "src/ui/outgameobject/menu_utility.h"
#include "src/ui/outgameobject/obj_footer.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "tests/src/app/touch_screen_picture.h"

namespace footer_touch {

constexpr uint32_t kDecide = 1;
constexpr uint32_t kBack = 0;
// The footer's bar along the bottom of the 1280 x 720 layout, and its text's left edge.
constexpr float kBarTop = 664.0f / 720.0f;
constexpr float kTextLeft = 40.0f / 1280.0f;

// The screen under the footer: takes every button and notes it.
class Screen final : public app::ui::ObjFooterTouchListener {
public:
    bool OnFooterButton(uint32_t button) override {
        heard.push_back(button);
        return true;
    }
    std::vector<uint32_t> heard;
};

class FooterTouchTest : public app_picture::TouchScreenPicture {
protected:
    // Frames until the footer has made its shapes from the laid-out text.
    bool SettleShapes(app::ui::ObjFooter* footer) {
        for (int frame = 0; frame < 30 && footer->IsRebuildingShapes(); ++frame) {
            Frames(1);
            footer->UpdateColliders();
        }
        return !footer->IsRebuildingShapes();
    }
};

TEST_F(FooterTouchTest, AClickOnAGuidesNameSendsItsButtonAndTheShapesFollowARelayout) {
    app::ui::ObjFooter* footer = AddFooter(0);
    Screen screen;
    app::ui::RegisterFooterTouchListener(world_.Game(), &screen);
    ASSERT_TRUE(SettleShapes(footer));

    // "A  Decide      B  Back": the decide button's name first, at the text's left edge, then
    // the back button's, both in the bar.
    const std::vector<rk::ui::UIShape*> pad = footer->GetTouchShapes();
    ASSERT_EQ(pad.size(), 2u);
    EXPECT_EQ(pad[0]->GetKindId(), kDecide);
    EXPECT_EQ(pad[1]->GetKindId(), kBack);
    EXPECT_NEAR(Bounds(pad[0]).min.x, kTextLeft, 0.01f);
    EXPECT_LT(Bounds(pad[0]).max.x, Bounds(pad[1]).min.x);
    for (const rk::ui::UIShape* shape : pad) {
        EXPECT_GT(Bounds(shape).min.y, kBarTop);
        EXPECT_LE(Bounds(shape).max.y, 1.0f);
    }
    const float padDecideWidth = Bounds(pad[0]).max.x - Bounds(pad[0]).min.x;
    const float padBackLeft = Bounds(pad[1]).min.x;

    ClickAt(Middle(pad[0]));
    ClickAt(Middle(pad[1]));
    EXPECT_EQ(screen.heard, (std::vector<uint32_t>{kDecide, kBack}));
    // Beside the names: on the decide button's action word, and above the bar.
    ClickAt({(Bounds(pad[0]).max.x + Bounds(pad[1]).min.x) * 0.5f, Middle(pad[0]).y});
    ClickAt({Middle(pad[0]).x, kBarTop - 0.02f});
    EXPECT_EQ(screen.heard.size(), 2u);

    // Worded for the keyboard the names are "Enter" and "Esc": new shapes where they now are.
    app::input::MsgChangeLastInputDevice keyboard(1);
    footer->DispatchMessage(keyboard);
    ASSERT_TRUE(footer->IsRebuildingShapes());
    ASSERT_TRUE(SettleShapes(footer));
    ASSERT_EQ(footer->GetHelpKey(), "operationguide_00_pc");
    const std::vector<rk::ui::UIShape*> keys = footer->GetTouchShapes();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(collision_->GetShapes().size(), 2u) << "the old shapes are gone";
    EXPECT_GT(Bounds(keys[0]).max.x - Bounds(keys[0]).min.x, padDecideWidth * 2.0f);
    EXPECT_GT(Bounds(keys[1]).min.x, padBackLeft);

    screen.heard.clear();
    ClickAt(Middle(keys[1]));
    ClickAt(Middle(keys[0]));
    EXPECT_EQ(screen.heard, (std::vector<uint32_t>{kBack, kDecide}));
    app::ui::UnregisterFooterTouchListener(world_.Game(), &screen);
}

// Hidden behind label -1, or on a label whose guide has no text, the footer has no shapes
// and waits for none.
TEST_F(FooterTouchTest, NoLabelOrNoTextNoShapes) {
    app::ui::ObjFooter* footer = AddFooter(0);
    ASSERT_TRUE(SettleShapes(footer));
    ASSERT_EQ(footer->GetTouchShapes().size(), 2u);
    app::ui::MsgFooterChangeTextLabel none({app::ui::ObjFooter::kNoLabel, true});
    footer->DispatchMessage(none);
    ASSERT_TRUE(SettleShapes(footer));
    EXPECT_TRUE(footer->GetTouchShapes().empty());
    EXPECT_TRUE(collision_->GetShapes().empty());

    constexpr int32_t kLabelWithoutText = 12;
    app::ui::MsgFooterChangeTextLabel untold({kLabelWithoutText, true});
    footer->DispatchMessage(untold);
    EXPECT_TRUE(SettleShapes(footer));
    EXPECT_TRUE(footer->GetTouchShapes().empty());
}

// Any screen can put hit shapes over the names of a laid-out text: over the same places as the
// footer's own shapes, taking the ids given (while there are any) or their running numbers.
TEST_F(FooterTouchTest, TextHitShapesGoOverTheNamesWithTheirIds) {
    app::ui::ObjFooter* footer = AddFooter(0);
    ASSERT_TRUE(SettleShapes(footer));
    const std::vector<rk::ui::UIShape*> own = footer->GetTouchShapes();
    ASSERT_EQ(own.size(), 2u);

    struct Case {
        const char* name;
        std::vector<uint32_t> ids;
        bool numbered;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"ids for both", {7, 9}, false, {7, 9}},
        {"ids for the first only", {7}, false, {7, 0}},
        {"numbered", {7, 9}, true, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<rk::ui::UIShape*> shapes;
        ASSERT_TRUE(app::ui::AddTextHitShape(footer, &shapes, c.ids, "menu", "sysf_help", 3, c.numbered));
        ASSERT_EQ(shapes.size(), 2u);
        for (size_t i = 0; i < shapes.size(); ++i) {
            EXPECT_EQ(shapes[i]->GetKindId(), c.expected[i]);
            EXPECT_EQ(shapes[i]->GetPriority(), 3u);
            EXPECT_NEAR(Bounds(shapes[i]).min.x, Bounds(own[i]).min.x, 1e-5f);
            EXPECT_NEAR(Bounds(shapes[i]).max.x, Bounds(own[i]).max.x, 1e-5f);
            EXPECT_NEAR(Bounds(shapes[i]).max.y, Bounds(own[i]).max.y, 1e-5f);
            shapes[i]->GetCollider()->RemoveShape(shapes[i]);
        }
    }
    std::vector<rk::ui::UIShape*> none;
    EXPECT_FALSE(app::ui::AddTextHitShape(footer, &none, {}, "menu", "sysf_nothing", 3, true));
    EXPECT_FALSE(app::ui::AddTextHitShape(nullptr, &none, {}, "menu", "sysf_help", 3, true));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(collision_->GetShapes().size(), 2u) << "only the footer's own";
}

}  // namespace footer_touch
