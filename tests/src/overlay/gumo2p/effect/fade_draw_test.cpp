#include "src/overlay/gumo2p/effect/fade_draw.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "src/system/task_base.h"
#include "tests/src/graphic/graphic_test_fixture.h"

namespace Gumo::P2P {
namespace {

// A screen fade covers the whole virtual screen in black, twice its width from half a width
// left of the screen's origin, at the fade's alpha; below an alpha of 8 it draws nothing.
class ScreenFadeDrawing : public graphic_test::GraphicTest {};

TEST_F(ScreenFadeDrawing, AFadeIsBlackOverTheWholeScreenFromAnAlphaOfEight) {
    // The owner deletes its draw objects with it.
    auto* owner = new TaskBase(0, nullptr);
    auto* fade = new FadeDraw(owner, 0);
    graphic_->BeginBatch(kContext);
    fade->SetAlpha(7);
    fade->Draw(kContext);
    graphic_->Flush();
    EXPECT_TRUE(bridge_.draws.empty());
    fade->SetAlpha(128);
    fade->Draw(kContext);
    graphic_->EndBatch();
    graphic_->Flush();
    ASSERT_EQ(bridge_.draws.size(), 1u);
    const auto& v = bridge_.draws[0].plain;
    ASSERT_EQ(v.size(), 4u);
    float left = v[0].x, right = v[0].x, top = v[0].y, bottom = v[0].y;
    for (const auto& p : v) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
        const auto* rgba = reinterpret_cast<const uint8_t*>(&p.colour);
        EXPECT_EQ(rgba[0] | rgba[1] | rgba[2], 0);
        EXPECT_NEAR(rgba[3], 128, 1);
    }
    EXPECT_FLOAT_EQ(left, -960.0f);
    EXPECT_FLOAT_EQ(right, 2880.0f);
    EXPECT_FLOAT_EQ(top, 0.0f);
    EXPECT_FLOAT_EQ(bottom, -1080.0f);
    delete owner;
}

}  // namespace
}  // namespace Gumo::P2P
