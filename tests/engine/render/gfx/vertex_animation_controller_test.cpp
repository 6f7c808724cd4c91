// The vertex animation controller: the parameters it hands a visual model's first material
// from its clock and its texture's frame range, written only when the clock changed.
#include "engine/render/gfx/vertex_animation_controller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/gfx/goc_visual_model.h"
#include "engine/render/gfx/resource/res_vertex_animation_texture.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace {

using rk::gfx::GOCVisualModel;
using rk::gfx::VertexAnimationController;

class VertexAnimationWorld : public rk::game::test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        object_ = MakeObject("vat");
        object_->AddRef();
        visual_ = static_cast<GOCVisualModel*>(object_->CreateComponent(GOCVisualModel::GetStaticClass()));
        GOCVisualModel::Description description;  // no model: the visual never has an instance
        visual_->Setup(&description);
        ASSERT_TRUE(object_->AddComponent(visual_));
    }
    void TearDown() override {
        object_->Release();
        GameWorldTest::TearDown();
    }
    // Vertex animation data whose frame range is (start, end).
    rk::gfnd::ResVertexAnimationTexture* Texture(float start, float end) {
        block_.assign(8, 0);
        uint32_t words[4];
        std::memcpy(&words[0], &start, 4);
        std::memcpy(&words[1], &end, 4);
        std::memcpy(reinterpret_cast<uint8_t*>(block_.data()) + rk::gfnd::ResVertexAnimationTexture::kFrameStartAt,
                    &words[0], 4);
        std::memcpy(reinterpret_cast<uint8_t*>(block_.data()) + rk::gfnd::ResVertexAnimationTexture::kFrameEndAt,
                    &words[1], 4);
        auto* texture = new (&heap) rk::gfnd::ResVertexAnimationTexture(&heap);
        texture->OnLoad(block_.data(), block_.size() * 8, nullptr);
        return texture;
    }
    VertexAnimationController* Controller(rk::gfnd::ResVertexAnimationTexture* texture) {
        auto* controller = new (&heap) VertexAnimationController(&heap, visual_, texture);
        controller->AddRef();
        return controller;
    }

    rk::game::GameObject* object_ = nullptr;
    GOCVisualModel* visual_ = nullptr;
    std::vector<uint64_t> block_;
};

TEST_F(VertexAnimationWorld, ParametersComeFromTheClockAndTheFrameRange) {
    struct Case {
        const char* what;
        bool texture;
        float start;
        float end;
        float first;
        float last;
    };
    const Case cases[] = {
        {"no texture", false, 0, 0, 0, 1},
        {"a range", true, 2, 8, 2, 8},
        {"an empty range", true, 5, 5, 0, 1},
        {"a backward range", true, 6, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rk::gfnd::ResVertexAnimationTexture* texture = c.texture ? Texture(c.start, c.end) : nullptr;
        if (texture != nullptr) texture->AddRef();
        VertexAnimationController* controller = Controller(texture);
        if (texture != nullptr) texture->Release();
        rk::vadrel::AnimationPlayback& clock = controller->GetState();
        clock.SetEndTime(4.0f);
        clock.SetFrameRate(60.0f);
        clock.SetTime(2.0f);
        EXPECT_FALSE(controller->IsEnabled());
        controller->Update(0.0f);
        EXPECT_TRUE(controller->IsEnabled());
        const float expected[4] = {0.5f, c.first, c.last, 0.25f};
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(controller->GetParameter()[i], expected[i]) << i;
        EXPECT_FLOAT_EQ(controller->GetCurrentFrame(), 120.0f);
        EXPECT_FLOAT_EQ(controller->GetEndFrame(), 240.0f);
        EXPECT_FLOAT_EQ(controller->GetSpeed(), 1.0f);
        controller->Release();
    }
}

TEST_F(VertexAnimationWorld, AnUnchangedClockWritesNothingAndAFailedWriteIsTriedAgain) {
    VertexAnimationController* controller = Controller(nullptr);
    rk::vadrel::AnimationPlayback& clock = controller->GetState();
    clock.SetEndTime(4.0f);
    clock.SetTime(1.0f);
    // The visual has no instance: both writes fail.
    EXPECT_FALSE(controller->ApplyParameters(true, 0.0f, 0.0f));
    controller->Update(0.0f);
    EXPECT_FLOAT_EQ(controller->GetParameter()[0], 0.25f);

    // A paused clock does not change, so nothing is written.
    clock.SetPaused(true);
    (void)controller->ApplyParameters(true, 9.0f, 9.0f);
    controller->Update(0.5f);
    EXPECT_FLOAT_EQ(controller->GetParameter()[0], 9.0f);

    // The next change writes again.
    clock.SetPaused(false);
    controller->Update(1.0f);
    EXPECT_FLOAT_EQ(controller->GetParameter()[0], 0.5f);
    controller->Release();
}

TEST_F(VertexAnimationWorld, TheVisualsBackgroundUpdateStepsItsController) {
    VertexAnimationController* controller = Controller(nullptr);
    controller->GetState().SetEndTime(4.0f);
    visual_->SetVertexAnimationController(controller);
    EXPECT_EQ(visual_->GetVertexAnimationController(), controller);
    EXPECT_EQ(controller->GetReferenceCount(), 2u);
    visual_->BackgroundUpdate(0.5f);
    EXPECT_FLOAT_EQ(controller->GetState().GetTime(), 0.5f);
    EXPECT_FLOAT_EQ(controller->GetParameter()[0], 0.125f);
    visual_->SetVertexAnimationController(nullptr);
    EXPECT_EQ(controller->GetReferenceCount(), 1u);
    controller->Release();
}

}  // namespace
