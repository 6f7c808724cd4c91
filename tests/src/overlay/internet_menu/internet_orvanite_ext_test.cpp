#include "src/overlay/internet_menu/internet_orvanite_ext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/layer_controller.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace app::ui {
namespace {

// The fixture's menu scene: layers "menu", "button", "title" and "ref_extra".
class InternetOrvaniteExtTest : public rk::ui::test::UiObjectWorld {
protected:
    void SetUp() override {
        UiObjectWorld::SetUp();
        owner_ = new (&heap_) rk::game::GameObject(&heap_);
        game_->AddGameObject(owner_);
        player_ = std::make_unique<OrvaniteScenePlayer>(owner_, resource_, "main", true);
    }
    void TearDown() override {
        player_.reset();
        UiObjectWorld::TearDown();
    }
    rk::game::GameObject* owner_ = nullptr;
    std::unique_ptr<OrvaniteScenePlayer> player_;
};

TEST_F(InternetOrvaniteExtTest, CopiesAreNamedByNumberAndTheTemplateIsHidden) {
    InternetOrvaniteExt ext(2);
    ASSERT_TRUE(ext.AddLayerList(player_.get(), "title", 3));
    for (int32_t i = 0; i < 3; ++i) {
        const SceneLayerRef copy = ext.GetListLayer("title", i);
        ASSERT_FALSE(copy.IsNull()) << i;
        EXPECT_EQ(copy.Get()->GetName(), "title" + std::to_string(i));
        EXPECT_EQ(copy.Get(), player_->GetLayer("title" + std::to_string(i)).Get());
    }
    EXPECT_FALSE(player_->GetLayerController("title")->IsVisible());
    EXPECT_TRUE(ext.GetListLayer("title", 3).IsNull()) << "past the run";
    EXPECT_TRUE(ext.GetListLayer("button", 0).IsNull()) << "no run of that name";
}

TEST_F(InternetOrvaniteExtTest, ARunNamedOtherThanItsTemplateNamesItsCopiesAfterTheRun) {
    InternetOrvaniteExt ext(2);
    ASSERT_TRUE(ext.AddLayerList(player_.get(), "button", 2, "row_play"));
    ASSERT_TRUE(ext.AddLayerList(player_.get(), "button", 1, "row_game"));
    EXPECT_EQ(ext.GetListLayer("row_play", 1).Get()->GetName(), "row_play1");
    EXPECT_EQ(ext.GetListLayer("row_game", 0).Get()->GetName(), "row_game0");
    EXPECT_TRUE(ext.GetListLayer("button", 0).IsNull());
}

TEST_F(InternetOrvaniteExtTest, AFullExtensionOrARepeatedNameRefusesTheRun) {
    InternetOrvaniteExt one(1);
    ASSERT_TRUE(one.AddLayerList(player_.get(), "title", 1));
    EXPECT_FALSE(one.AddLayerList(player_.get(), "button", 1));
    EXPECT_EQ(one.GetCount(), 1);
    EXPECT_TRUE(player_->GetLayer("button0").IsNull()) << "nothing was copied";

    InternetOrvaniteExt two(2);
    ASSERT_TRUE(two.AddLayerList(player_.get(), "button", 1, "row"));
    EXPECT_FALSE(two.AddLayerList(player_.get(), "title", 1, "row"));
    EXPECT_EQ(two.GetCount(), 1);
}

}  // namespace
}  // namespace app::ui
