#include "src/ui/popup/obj_hint.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

class ObjHintTest : public rk::ui::test::UiGameWorld {};

TEST_F(ObjHintTest, HintIndexesOutsideTheTableAreRefused) {
    auto* hint = static_cast<ObjHint*>(ObjHint::Create(&heap_));
    EXPECT_TRUE(hint->SetHintParams({1, 11}));
    EXPECT_EQ(hint->GetHintIndex(), 11u);
    EXPECT_FALSE(hint->SetHintParams({1, 12}));
    EXPECT_FALSE(hint->SetHintParams({1, 0xFFFFFFFFu}));
    EXPECT_EQ(hint->GetHintIndex(), 11u);
    // Without its layout the hint shows nothing and waits to be removed.
    game_->AddGameObject(hint);
    EXPECT_FALSE(hint->IsKilled());
}

}  // namespace
}  // namespace app::ui
