#pragma once
#include <gtest/gtest.h>

#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "tests/src/graphic/recording_render_bridge.h"

namespace graphic_test {

// A process-wide graphic on a recording bridge, with clean draw lists and fade.
class GraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        graphic_ = Graphic::Create(1920, 1080);
        DrawList::Clear();
        DualScreen::Reset();
        ScreenFade::SetBrightness(0, 0.0f);
    }
    void TearDown() override {
        graphic_->Flush();
        Graphic::Destroy();
    }
    // Renders the HUD group once and draws what is still pending, as the frame's end does.
    void RenderFrame() {
        bridge_.RenderGroup(kContext);
        graphic_->Flush();
        DrawList::ClearLists();
    }

    static inline int contextTag_ = 0;
    void* const kContext = &contextTag_;
    RecordingRenderBridge bridge_;
    Graphic* graphic_ = nullptr;
};

}  // namespace graphic_test
