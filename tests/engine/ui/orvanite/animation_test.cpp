#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/track.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace Orvanite {
namespace {

using layout_writer::AnimationModel;
using layout_writer::TrackModel;

// A loaded one-layer project whose cast "c" (id 1) is driven by the given tracks.
class AnimatedLayout {
public:
    AnimatedLayout(std::vector<TrackModel> tracks, uint32_t frameCount = 30, uint8_t loop = 0) {
        AnimationModel animation;
        animation.name = "in";
        animation.frameCount = frameCount;
        animation.loop = loop;
        animation.links.push_back({1, std::move(tracks)});
        file_ = layout_writer::WriteLayout(test::OneLayer({test::ImageCast("c", 1, 10, 10, 0)}, {animation}));
        EXPECT_EQ(data_.Load(file_.data(), file_.size()), LoadError::kNone);
        project_ = Project::CreateFromData(data_);
        layer_ = project_->GetScenes()[0]->GetLayers()[0].get();
        cast_ = layer_->FindCast("c");
    }
    Layer& layer() { return *layer_; }
    Cast& cast() { return *cast_; }
    const LayoutData& data() { return data_; }
private:
    std::vector<uint8_t> file_;
    LayoutData data_;
    std::unique_ptr<Project> project_;
    Layer* layer_ = nullptr;
    Cast* cast_ = nullptr;
};

float SampleFloat(const TrackModel& model, float frame) {
    AnimatedLayout layout({model});
    layout.layer().SetFrame(frame);
    layout.layer().Update(0.0f);
    return layout.cast().GetTransform().position[0];
}

TEST(TrackSampling, LinearHermiteAndRepeat) {
    const TrackModel linear = test::FloatTrack(0, kInterpolationLinear, {{0, 0.0f}, {10, 100.0f}});
    EXPECT_FLOAT_EQ(SampleFloat(linear, 2.5f), 25.0f);
    EXPECT_FLOAT_EQ(SampleFloat(linear, -3.0f), 0.0f);
    EXPECT_FLOAT_EQ(SampleFloat(linear, 12.0f), 100.0f);
    const TrackModel hermite = test::FloatTrack(0, kInterpolationHermite, {{0, 0.0f}, {10, 100.0f}});
    EXPECT_FLOAT_EQ(SampleFloat(hermite, 5.0f), 50.0f);
    EXPECT_FLOAT_EQ(SampleFloat(hermite, 2.5f), 15.625f);
    TrackModel repeating = linear;
    repeating.flags |= kRepeat;
    EXPECT_FLOAT_EQ(SampleFloat(repeating, 23.0f), 30.0f);  // mapped to 3
    EXPECT_FLOAT_EQ(SampleFloat(repeating, -2.0f), 80.0f);  // mapped to 8
}

TEST(TrackSampling, MapFrameOfAZeroLengthRangeKeepsTheFrame) {
    TrackRecord track{};
    track.flags = kRepeat;
    track.firstFrame = 5;
    track.lastFrame = 5;
    EXPECT_FLOAT_EQ(Track::MapFrame(track, 12.0f), 12.0f);
    track.lastFrame = 10;
    EXPECT_FLOAT_EQ(Track::MapFrame(track, 12.0f), 7.0f);
    EXPECT_FLOAT_EQ(Track::MapFrame(track, 4.0f), 9.0f);
}

TEST(TrackSampling, PerKeyStepHoldsUntilTheNextKey) {
    TrackModel track;
    track.kind = 0;
    track.flags = kInterpolationPerKey | static_cast<uint32_t>(ValueType::kFloat);
    const float a = 5.0f;
    const float b = 9.0f;
    test::AddKey(track, 0, &a, 0.0f, 0.0f, 0);
    test::AddKey(track, 10, &b, 0.0f, 0.0f, 1);
    track.lastFrame = 10;
    EXPECT_FLOAT_EQ(SampleFloat(track, 9.9f), 5.0f);
    EXPECT_FLOAT_EQ(SampleFloat(track, 10.0f), 9.0f);
}

TEST(TrackSampling, ModesWithoutAValueLeaveTheTarget) {
    for (const ValueType type : {ValueType::kUnsigned, ValueType::kByte}) {
        TrackModel track;
        track.kind = 0;
        track.flags = kInterpolationLinear | static_cast<uint32_t>(type);
        const uint32_t a = 1;
        const uint32_t b = 200;
        test::AddKey(track, 0, &a);
        test::AddKey(track, 10, &b);
        track.lastFrame = 10;
        EXPECT_FLOAT_EQ(SampleFloat(track, 5.0f), 0.0f);
    }
    TrackModel empty = test::FloatTrack(0, kInterpolationLinear, {});
    EXPECT_FLOAT_EQ(SampleFloat(empty, 5.0f), 0.0f);
}

TEST(TrackSampling, ColourChannelsClampToTheByteRange) {
    for (const auto& [value, expected] : {std::pair{1.5f, 255u}, std::pair{-0.2f, 0u}, std::pair{0.5f, 127u}}) {
        AnimatedLayout layout({test::FloatTrack(24, kInterpolationStep, {{0, value}})});
        layout.layer().Update(0.0f);
        EXPECT_EQ(layout.cast().GetTransform().color >> 24, expected) << value;
    }
}

TEST(TrackSampling, LinearColourBlendsEachChannel) {
    TrackModel track;
    track.kind = 9;
    track.flags = kInterpolationLinear | static_cast<uint32_t>(ValueType::kColor);
    const uint32_t from = 0xFF000010u;
    const uint32_t to = 0xFF0000F0u;
    test::AddKey(track, 0, &from);
    test::AddKey(track, 10, &to);
    track.lastFrame = 10;
    AnimatedLayout layout({track});
    layout.layer().SetFrame(5.0f);
    layout.layer().Update(0.0f);
    EXPECT_EQ(layout.cast().GetTransform().color, 0xFF000080u);
}

TEST(Playback, OneShotEndsAndKeepsMovingTheEvaluationFrame) {
    AnimatedLayout layout({});
    Layer& layer = layout.layer();
    layer.SetFrame(20.0f);
    layer.AdvanceFrames(0.25f);
    EXPECT_FLOAT_EQ(layer.GetFrame(), 30.0f);
    EXPECT_TRUE(layer.HasEnded());
    EXPECT_EQ(layer.GetLoopCount(), 1);
    EXPECT_FLOAT_EQ(layer.GetEvaluationFrame(), 35.0f);
    layer.AdvanceFrames(0.25f);
    EXPECT_FLOAT_EQ(layer.GetFrame(), 30.0f);
    EXPECT_EQ(layer.GetLoopCount(), 1);
    EXPECT_FLOAT_EQ(layer.GetEvaluationFrame(), 50.0f);
}

TEST(Playback, LoopingWrapsAndReverseStopsAtTheStart) {
    AnimatedLayout looping({}, 30, 1);
    looping.layer().SetFrame(20.0f);
    looping.layer().AdvanceFrames(0.25f);
    EXPECT_FLOAT_EQ(looping.layer().GetFrame(), 5.0f);
    EXPECT_EQ(looping.layer().GetLoopCount(), 1);
    AnimatedLayout reverse({});
    reverse.layer().SetReverse(true);
    reverse.layer().SetFrame(5.0f);
    reverse.layer().AdvanceFrames(10.0f / 60.0f);
    EXPECT_FLOAT_EQ(reverse.layer().GetFrame(), 0.0f);
    EXPECT_TRUE(reverse.layer().HasEnded());
}

TEST(Playback, LoopSetBeforeTheAnimationSurvivesTheRestart) {
    AnimatedLayout layout({}, 30, 0);
    layout.layer().SetLoop(true);
    ASSERT_TRUE(layout.layer().SetAnimation("in"));
    EXPECT_FALSE(layout.layer().SetAnimation("out"));
    layout.layer().SetFrame(29.0f);
    layout.layer().AdvanceFrames(2.0f / 60.0f);
    EXPECT_FALSE(layout.layer().HasEnded());
    EXPECT_NEAR(layout.layer().GetFrame(), 1.0f, 1e-4f);
}

TEST(Playback, HiddenLayerDoesNotAdvance) {
    AnimatedLayout layout({test::FloatTrack(0, kInterpolationLinear, {{0, 0.0f}, {30, 30.0f}})});
    layout.layer().SetHidden(true);
    layout.layer().Update(0.25f);
    EXPECT_FLOAT_EQ(layout.layer().GetFrame(), 0.0f);
    layout.layer().SetHidden(false);
    layout.layer().Update(0.25f);
    EXPECT_FLOAT_EQ(layout.layer().GetFrame(), 15.0f);
    EXPECT_FLOAT_EQ(layout.cast().GetTransform().position[0], 15.0f);
}

}  // namespace
}  // namespace Orvanite

namespace Orvanite {
namespace {

TEST(Playback, AClonePlaysOnFromTheCopiedFrameAndValues) {
    AnimatedLayout layout({test::FloatTrack(0, kInterpolationLinear, {{0, 0.0f}, {30, 30.0f}})});
    layout.layer().Update(10.0f / 60.0f);
    std::shared_ptr<Layer> clone = layout.layer().Clone();
    EXPECT_FLOAT_EQ(clone->GetFrame(), 10.0f);
    EXPECT_FLOAT_EQ(clone->FindCast("c")->GetTransform().position[0], 10.0f);
    clone->Update(5.0f / 60.0f);
    EXPECT_FLOAT_EQ(clone->FindCast("c")->GetTransform().position[0], 15.0f);
    EXPECT_FLOAT_EQ(layout.cast().GetTransform().position[0], 10.0f);  // the source is untouched
    Scene& scene = *layout.layer().GetScene();
    scene.AddLayerAt(0, clone);
    ASSERT_EQ(scene.GetLayers().size(), 2u);
    EXPECT_EQ(scene.GetLayers()[0], clone);
    scene.BringLayerToFront(clone.get());
    EXPECT_EQ(scene.GetLayers().back(), clone);
    scene.RemoveLayer(clone.get());
    EXPECT_EQ(scene.GetLayers().size(), 1u);
}

}  // namespace
}  // namespace Orvanite

namespace Orvanite {
namespace {

constexpr float kSentinel = -1000.0f;
constexpr float kTenFrames = 10.0f / 60.0f;

AnimationModel Animation(const char* name, uint32_t frameCount, std::vector<layout_writer::LinkModel> links) {
    AnimationModel animation;
    animation.name = name;
    animation.frameCount = frameCount;
    animation.links = std::move(links);
    return animation;
}

TrackModel MoveX(int32_t first, int32_t last, uint32_t extraFlags = 0) {
    TrackModel track = test::FloatTrack(0, kInterpolationLinear, {{first, 1.0f}, {last, 2.0f}});
    track.flags |= extraFlags;
    return track;
}

// Casts "a" (id 1) and "b" (id 2) in one layer that plays the first of the given animations.
class TwoCastLayout {
public:
    explicit TwoCastLayout(std::vector<AnimationModel> animations) {
        layout_writer::CastModel first = test::ImageCast("a", 1, 10, 10, 0);
        first.nextSibling = 1;
        file_ = layout_writer::WriteLayout(test::OneLayer({first, test::ImageCast("b", 2, 10, 10, 0)}, std::move(animations)));
        EXPECT_EQ(data_.Load(file_.data(), file_.size()), LoadError::kNone);
        project_ = Project::CreateFromData(data_);
        layer_ = project_->GetScenes()[0]->GetLayers()[0].get();
    }
    Layer& layer() { return *layer_; }
    // Whether the next update's tracks write the cast's x again after it was moved away.
    bool UpdateWrites(const char* castName, float seconds) {
        Transform& t = layer_->FindCast(castName)->GetTransform();
        t.SetPosition(kSentinel, 0.0f, 0.0f);
        layer_->Update(seconds);
        return t.position[0] != kSentinel;
    }

private:
    std::vector<uint8_t> file_;
    LayoutData data_;
    std::unique_ptr<Project> project_;
    Layer* layer_ = nullptr;
};

// A layer passes over its links once no track can apply; every track that still can must.
TEST(Playback, TracksApplyUntilTheLastOfThemIsOver) {
    struct Case {
        const char* name;
        AnimationModel animation;
        bool reverse;
        float startFrame;
        int steps;  // updates of ten frames before the checked one
        const char* cast;
        bool writes;
    };
    const Case cases[] = {
        {"one-shot track past its last key", Animation("in", 30, {{1, {MoveX(0, 10)}}}), false, 0, 2, "a", false},
        {"repeating track beside a finished one",
         Animation("in", 30, {{1, {MoveX(0, 10)}}, {2, {MoveX(0, 10, kRepeat)}}}), false, 0, 2, "b", true},
        {"later track of another cast", Animation("in", 30, {{1, {MoveX(0, 10)}}, {2, {MoveX(0, 25)}}}), false, 0, 2,
         "b", true},
        {"later second track of one cast", Animation("in", 30, {{1, {MoveX(0, 10), MoveX(0, 25)}}}), false, 0, 2, "a",
         true},
        {"track past the animation's end", Animation("in", 10, {{1, {MoveX(0, 20)}}}), false, 0, 3, "a", true},
        {"reverse play past the last key", Animation("in", 50, {{1, {MoveX(10, 20)}}}), true, 40, 1, "a", true},
        {"reverse play below the first key", Animation("in", 50, {{1, {MoveX(10, 20)}}}), true, 40, 3, "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoCastLayout layout({c.animation});
        Layer& layer = layout.layer();
        layer.SetReverse(c.reverse);
        layer.SetFrame(c.startFrame);
        layer.Update(0.0f);
        for (int i = 0; i < c.steps; ++i) {
            layer.Update(kTenFrames);
        }
        EXPECT_EQ(layout.UpdateWrites(c.cast, kTenFrames), c.writes);
    }
}

TEST(Playback, AnotherAnimationOrASetFrameAppliesTracksAgain) {
    TwoCastLayout layout({Animation("short", 60, {{1, {MoveX(0, 5)}}}), Animation("long", 60, {{1, {MoveX(0, 40)}}})});
    Layer& layer = layout.layer();
    ASSERT_EQ(layer.GetCurrentAnimationName(), "short");
    layer.Update(0.0f);
    layer.Update(kTenFrames);
    layer.Update(kTenFrames);
    EXPECT_FALSE(layout.UpdateWrites("a", kTenFrames));
    // A frame set past every track still applies them once.
    layer.SetFrame(50.0f);
    EXPECT_TRUE(layout.UpdateWrites("a", 0.0f));
    EXPECT_FALSE(layout.UpdateWrites("a", 0.0f));

    ASSERT_TRUE(layer.SetAnimation("long"));
    layer.Update(0.0f);
    layer.Update(kTenFrames);
    layer.Update(kTenFrames);
    EXPECT_TRUE(layout.UpdateWrites("a", kTenFrames));
}

}  // namespace
}  // namespace Orvanite
