#include "src/ui/outgameobject/layout_cast_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/project.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/text/user_data_items.h"
#include "tools/layout_writer/layout_writer.h"

namespace {

namespace items = rk::ui::test;

constexpr uint16_t kPositionXTrack = 0;

// One animation moving the cast "mark" (id 1) along x from `from` to `to` over `frames`.
layout_writer::AnimationModel MoveX(const char* name, uint32_t frames, float from, float to) {
    layout_writer::AnimationModel animation;
    animation.name = name;
    animation.frameCount = frames;
    animation.links.push_back({1, {Orvanite::test::FloatTrack(kPositionXTrack, Orvanite::kInterpolationLinear,
                                                              {{0, from}, {static_cast<int32_t>(frames), to}})}});
    return animation;
}

// Scene "main", layer "ui": "mark" at (100, 50) with user data, then "plain" without.
class LayoutCastHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        layout_writer::CastModel mark = Orvanite::test::ImageCast("mark", 1, 20, 20, 0);
        mark.transform2D.x = 100;
        mark.transform2D.y = 50;
        mark.nextSibling = 1;
        mark.userData = std::vector<items::Item>{items::Int("font_type", 2), items::Text("tag", "ok")};
        layout_writer::CastModel plain = Orvanite::test::ImageCast("plain", 2, 10, 10, 0);
        file_ = layout_writer::WriteLayout(
            Orvanite::test::OneLayer({mark, plain}, {MoveX("idle", 10, 0.0f, 10.0f), MoveX("pose", 10, 300.0f, 400.0f)}));
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        layer_ = project_->GetScenes()[0]->GetLayers()[0].get();
    }
    [[nodiscard]] float MarkX() const { return layer_->FindCast("mark")->GetWorldPosition()[0]; }

    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
    Orvanite::Layer* layer_ = nullptr;
};

TEST_F(LayoutCastHelpersTest, CastPositionsOfLayersLaidOutFromTheCornerMoveToTheCentre) {
    float at[3] = {};
    ASSERT_TRUE(FindSceneLayerCast(at, data_, "main", "ui", "mark"));
    EXPECT_FLOAT_EQ(at[0], 100.0f - kLayoutHalfWidth);
    EXPECT_FLOAT_EQ(at[1], 50.0f - kLayoutHalfHeight);
    EXPECT_FLOAT_EQ(at[2], 0.0f);

    struct Missing {
        const char* scene;
        const char* layer;
        const char* cast;
    };
    for (const Missing& m : {Missing{"other", "ui", "mark"}, Missing{"main", "other", "mark"},
                             Missing{"main", "ui", "other"}}) {
        float untouched[3] = {7.0f, 8.0f, 9.0f};
        EXPECT_FALSE(FindSceneLayerCast(untouched, data_, m.scene, m.layer, m.cast)) << m.scene << m.layer << m.cast;
        EXPECT_EQ(untouched[0], 7.0f);
        EXPECT_EQ(untouched[1], 8.0f);
    }
    // The look-up works on its own project: the caller's layout is left as it was.
    EXPECT_FLOAT_EQ(MarkX(), 100.0f);
}

TEST_F(LayoutCastHelpersTest, UserDataIsTheCastsTableOrNothing) {
    const Orvanite::UserDataBlock* table = GetLayerCastUserData(layer_, "mark");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->count, 2u);
    EXPECT_EQ(GetLayerCastUserData(layer_, "plain"), nullptr) << "a cast without user data";
    EXPECT_EQ(GetLayerCastUserData(layer_, "missing"), nullptr);
    EXPECT_EQ(GetLayerCastUserData(nullptr, "mark"), nullptr);
    EXPECT_EQ(GetControllerCastUserData(nullptr, "mark"), nullptr);
    EXPECT_EQ(GetControllerCastData(nullptr, "mark"), nullptr);
}

TEST_F(LayoutCastHelpersTest, AnAnimationFrameIsStampedAndThePlaybackPutBack) {
    ASSERT_TRUE(layer_->SetAnimation("idle"));
    layer_->SetFrame(4.0f);
    layer_->SetHidden(true);

    ASSERT_TRUE(ApplyLayerAnimationFrame(layer_, "pose", 5.0f));
    EXPECT_FLOAT_EQ(MarkX(), 350.0f) << "the pose of frame 5, though the layer was hidden";
    EXPECT_EQ(layer_->GetCurrentAnimationName(), "idle");
    EXPECT_FLOAT_EQ(layer_->GetFrame(), 4.0f);
    EXPECT_TRUE(layer_->IsHidden());

    // A negative frame is the animation's start.
    ASSERT_TRUE(ApplyLayerAnimationFrame(layer_, "pose", -1.0f));
    EXPECT_FLOAT_EQ(MarkX(), 300.0f);

    // A missing animation changes nothing.
    EXPECT_FALSE(ApplyLayerAnimationFrame(layer_, "missing", 0.0f));
    EXPECT_FLOAT_EQ(MarkX(), 300.0f);
    EXPECT_EQ(layer_->GetCurrentAnimationName(), "idle");
    EXPECT_FLOAT_EQ(layer_->GetFrame(), 4.0f);
    EXPECT_FALSE(ApplyLayerAnimationFrame(nullptr, "pose", 0.0f));
}

}  // namespace
