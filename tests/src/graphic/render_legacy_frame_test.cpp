#include "src/graphic/render_legacy_frame.h"

#include <gtest/gtest.h>

#include "src/graphic/draw_list.h"
#include "src/system/loading_driver.h"
#include "tests/src/graphic/graphic_test_fixture.h"

namespace {

// The loading screen's layout counts its draws.
class CountingLoadingLayout final : public LoadingDriver::Layout {
public:
    explicit CountingLoadingLayout(int* draws) : draws_(draws) {}
    void Update() override {}
    bool PlayLooping(const char*, const char*) override { return true; }
    void Draw(int32_t) override { ++*draws_; }

private:
    int* draws_;
};

class RenderLegacyFrameTest : public graphic_test::GraphicTest {
protected:
    void SetUp() override {
        GraphicTest::SetUp();
        auto* driver = new LoadingDriver::Driver;
        driver->layout = new CountingLoadingLayout(&loadingDraws_);
        LoadingDriver::SetDriver(driver);
        ScreenFade::SetBrightness(0, 8.0f);
    }
    void TearDown() override {
        LoadingDriver::SetScreen(nullptr);
        LoadingDriver::SetDriver(nullptr);
        GraphicTest::TearDown();
    }
    void SetLoading(bool loading) {
        auto* screen = new LoadingDriver::Screen;
        screen->pendingCount = loading ? 1 : 0;
        LoadingDriver::SetScreen(screen);
    }
    // The quads the frame drew: the fade overlay is the only one.
    size_t DrawFrame(bool skipDraw) {
        bridge_.draws.clear();
        app::game::RenderLegacyFrame(skipDraw, kContext);
        graphic_->Flush();
        return bridge_.draws.size();
    }

    int loadingDraws_ = 0;
};

TEST_F(RenderLegacyFrameTest, TheScreenStepDrawsTheFadeAndTheLoadingLayoutUnlessSkipped) {
    EXPECT_EQ(DrawFrame(false), 1u);
    EXPECT_EQ(loadingDraws_, 1);
    EXPECT_EQ(DrawFrame(true), 0u);
    EXPECT_EQ(loadingDraws_, 1);
}

TEST_F(RenderLegacyFrameTest, WhileALoadingScreenIsUpOnlyItsLayoutDrawsSkippedOrNot) {
    SetLoading(true);
    EXPECT_EQ(DrawFrame(false), 0u);
    EXPECT_EQ(loadingDraws_, 1);
    EXPECT_EQ(DrawFrame(true), 0u);
    EXPECT_EQ(loadingDraws_, 2);
    SetLoading(false);
    EXPECT_EQ(DrawFrame(false), 1u);
}

}  // namespace
