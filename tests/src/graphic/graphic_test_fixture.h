#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "tests/src/graphic/recording_render_bridge.h"

namespace graphic_test {

// The bytes of a DDS texture of a size, as far as the recording bridge reads them (its header's
// height and width words).
inline std::vector<uint8_t> DdsHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes(128, 0);
    std::memcpy(bytes.data(), "DDS ", 4);
    std::memcpy(bytes.data() + 12, &height, 4);
    std::memcpy(bytes.data() + 16, &width, 4);
    return bytes;
}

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
