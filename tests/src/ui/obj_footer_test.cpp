#include "src/ui/obj_footer.h"

#include <gtest/gtest.h>

#include <string>

#include "src/system/win/input_win.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

TEST(ObjFooterLabels, KeysFollowTheGuideNumbering) {
    struct Case {
        int32_t label;
        const char* key;
    };
    for (const Case& c : {Case{0, "operationguide_00"}, Case{18, "operationguide_18"}, Case{19, "operationguide_18_1"},
                          Case{20, "operationguide_19"}, Case{33, "operationguide_32_xbox"}, Case{39, "operationguide_38_nx"},
                          Case{41, "operationguide_40"}, Case{42, "operationguide_42"}, Case{48, "operationguide_48"}}) {
        ASSERT_NE(ObjFooter::GetLabelKey(c.label), nullptr) << c.label;
        EXPECT_EQ(std::string(ObjFooter::GetLabelKey(c.label)), c.key) << c.label;
    }
    EXPECT_EQ(ObjFooter::GetLabelKey(-1), nullptr);
    EXPECT_EQ(ObjFooter::GetLabelKey(49), nullptr);
    // No text of a keyboard wording: the plain key; no label: no text.
    EXPECT_EQ(ObjFooter::GetHelpTextKey(19, ObjFooter::kDeviceKeyboard), "operationguide_18_1");
    EXPECT_EQ(ObjFooter::GetHelpTextKey(49, ObjFooter::kDevicePad), "");
}

class ObjFooterTest : public rk::ui::test::UiGameWorld {};

TEST_F(ObjFooterTest, ChangingToTheCurrentLabelRewritesNothing) {
    auto* footer = static_cast<ObjFooter*>(ObjFooter::Create(&heap_));
    ObjFooter::Labels labels;
    labels.label = 3;
    footer->SetLabels(labels);
    game_->AddGameObject(footer);
    EXPECT_EQ(footer->GetHelpKey(), "operationguide_03");
    EXPECT_EQ(footer->GetTextWriteCount(), 1u);

    MsgFooterChangeTextLabel same({3, false});
    EXPECT_TRUE(footer->DispatchMessage(same));
    EXPECT_EQ(footer->GetTextWriteCount(), 1u);
    EXPECT_TRUE(footer->IsDeviceFollow());

    MsgFooterChangeTextLabel other({42, false});
    footer->DispatchMessage(other);
    EXPECT_EQ(footer->GetHelpKey(), "operationguide_42");
    EXPECT_FALSE(footer->IsDeviceFollow());
    // Not following the device: a device change leaves the text.
    app::input::MsgChangeLastInputDevice keyboard(1);
    footer->DispatchMessage(keyboard);
    EXPECT_EQ(footer->GetTextWriteCount(), 2u);

    MsgFooterChangeTextLabel none({ObjFooter::kNoLabel, true});
    footer->DispatchMessage(none);
    EXPECT_EQ(footer->GetLabel(), ObjFooter::kNoLabel);
    EXPECT_EQ(footer->GetTextWriteCount(), 2u);
}

}  // namespace
}  // namespace app::ui
