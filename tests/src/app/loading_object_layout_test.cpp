// The loading indicator on the game image's layout: it comes in, loops and goes out, and every
// name it asks for is there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ui/outgameobject/loading_object.h"
#include "tests/src/app/layout_screen_picture.h"

namespace loading_object_layout {

class LoadingObjectLayout : public app_picture::LayoutScreenPicture {};

TEST_F(LoadingObjectLayout, ComesInLoopsAndGoesOut) {
    auto* loading = static_cast<app::ui::LoadingObject*>(app::ui::LoadingObject::Create(&heap_));
    loading->SetShowAtOnce(true);
    Add(loading);
    EXPECT_FALSE(loading->IsLooping()) << "still coming in";
    Frames(15);
    EXPECT_TRUE(loading->IsLooping());
    loading->Close();
    Frames(12);
    EXPECT_FALSE(loading->IsShown());
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
}

}  // namespace loading_object_layout
