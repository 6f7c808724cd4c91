#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/ui/orvanite/project.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace Orvanite {
namespace {

constexpr int32_t kQuarterTurn = 16384;
constexpr float kQuarterTurnRadians = 1.5707964f;
constexpr float kTolerance = 1e-3f;

// A loaded project over its own file, updated once.
class LoadedWorld {
public:
    explicit LoadedWorld(const layout_writer::LayoutModel& model) : file_(layout_writer::WriteLayout(model)) {
        EXPECT_EQ(data_.Load(file_.data(), file_.size()), LoadError::kNone);
        project_ = Project::CreateFromData(data_);
    }
    void Update() { project_->Update(0.0f); }
    Layer& layer() { return *project_->GetScenes()[0]->GetLayers()[0]; }
    Cast& cast(const char* name) { return *layer().FindCast(name); }

private:
    std::vector<uint8_t> file_;
    LayoutData data_;
    std::unique_ptr<Project> project_;
};

// A parent at (100, 0, 0) turned a quarter about z, and a child 10 along its local x that
// inherits the parent's transform in the given mode.
layout_writer::LayoutModel ParentAndChild(bool threeD, uint32_t mode) {
    layout_writer::LayoutModel model = test::OneLayer({test::ImageCast("parent", 1, 10, 10, 0), test::ImageCast("child", 2, 10, 5, 0)});
    auto& layer = model.scenes[0].layers[0];
    layer.flags = threeD ? kLayer3D : 0;
    auto& casts = layer.casts;
    casts[0].firstChild = 1;
    casts[1].flags |= mode << 16;
    casts[0].transform3D.position[0] = 100.0f;
    casts[0].transform3D.rotation[2] = kQuarterTurn;
    casts[1].transform3D.position[0] = 10.0f;
    casts[0].transform2D.x = 100.0f;
    casts[0].transform2D.rotation = -kQuarterTurn;  // a 2D file stores the angle negated
    casts[1].transform2D.x = 10.0f;
    return model;
}

TEST(CastWorld, InheritanceModesKeepTheParentsOrientationOrOnlyItsPosition) {
    struct Case {
        bool threeD;
        uint32_t mode;
        bool ownOrientation;
    };
    const Case cases[] = {
        {true, 0, false}, {true, 1, true}, {true, 2, true}, {true, 3, false}, {true, 4, false},
        {true, 5, true},  {true, 6, true}, {true, 7, true}, {false, 0, false}, {false, 1, true},
    };
    for (const Case& c : cases) {
        LoadedWorld loaded(ParentAndChild(c.threeD, c.mode));
        loaded.Update();
        const Matrix44& world = loaded.cast("child").GetTransform().world;
        SCOPED_TRACE(testing::Message() << "3D " << c.threeD << " mode " << c.mode);
        // Every mode follows the parent's position: 10 along the parent's turned x axis.
        EXPECT_NEAR(world[3][0], 100.0f, kTolerance);
        EXPECT_NEAR(std::abs(world[3][1]), 10.0f, kTolerance);
        EXPECT_NEAR(world[0][0], c.ownOrientation ? 1.0f : 0.0f, kTolerance);
        EXPECT_NEAR(std::abs(world[0][1]), c.ownOrientation ? 0.0f : 1.0f, kTolerance);
    }
}

TEST(CastWorld, QueriesBringTheChainUpToDateAndCachedOnesDoNot) {
    layout_writer::LayoutModel model = ParentAndChild(false, 0);
    model.scenes[0].layers[0].casts[0].transform2D.rotation = 0;
    model.scenes[0].layers[0].casts[0].transform2D.scaleX = 2.0f;
    model.scenes[0].layers[0].casts[0].transform2D.scaleY = 3.0f;
    LoadedWorld loaded(model);
    loaded.Update();
    Cast& parent = loaded.cast("parent");
    Cast& child = loaded.cast("child");
    parent.GetTransform().SetPositionY(40.0f);
    EXPECT_NEAR(child.GetWorldPositionCached()[1], 0.0f, kTolerance);  // not updated yet
    const std::array<float, 3> position = child.GetWorldPosition();
    EXPECT_NEAR(position[0], 120.0f, kTolerance);
    EXPECT_NEAR(position[1], 40.0f, kTolerance);
    const std::array<float, 3> scale = child.GetWorldScale();
    EXPECT_NEAR(scale[0], 2.0f, kTolerance);
    EXPECT_NEAR(scale[1], 3.0f, kTolerance);
    const std::array<float, 2> size = child.GetWorldSize();
    EXPECT_NEAR(size[0], 20.0f, kTolerance);
    EXPECT_NEAR(size[1], 15.0f, kTolerance);

    parent.GetTransform().SetRotation(0, 0, kQuarterTurn);
    EXPECT_NEAR(child.GetWorldRotationCached()[2], 0.0f, kTolerance);
    EXPECT_NEAR(child.GetWorldRotation()[2], kQuarterTurnRadians, kTolerance);
}

// A 2D file's stored angle is negated on load; the most negative one stays the same angle
// (a whole number of turns) instead of overflowing.
TEST(CastWorld, TwoDimensionalAnglesAreNegatedWithoutOverflow) {
    struct Case {
        int32_t stored;
        int32_t loaded;
    };
    const Case cases[] = {{-kQuarterTurn, kQuarterTurn}, {kQuarterTurn, -kQuarterTurn}, {0, 0},
                          {INT32_MAX, -INT32_MAX}, {INT32_MIN, INT32_MIN}};
    for (const Case& c : cases) {
        layout_writer::LayoutModel model = ParentAndChild(false, 0);
        model.scenes[0].layers[0].casts[0].transform2D.rotation = c.stored;
        LoadedWorld loaded(model);
        EXPECT_EQ(loaded.cast("parent").GetTransform().rotation[2], c.loaded) << c.stored;
    }
}

// Casts that changed nothing of their own are passed over quickly; a change of any kind made
// between two updates must still reach the cast and the children that inherit it.
TEST(CastWorld, AChangeBetweenUpdatesReachesTheInheritingChild) {
    struct Case {
        const char* name;
        void (*change)(Transform& parent, Transform& child);
        bool (*reached)(const Transform& child);
    };
    const Case cases[] = {
        {"parent moved", [](Transform& parent, Transform&) { parent.SetPositionY(40.0f); },
         [](const Transform& child) { return std::abs(child.world[3][1] - 40.0f) < kTolerance; }},
        {"parent's colour", [](Transform& parent, Transform&) { parent.SetColor(0x80FFFFFFu); },
         [](const Transform& child) { return child.worldColor == 0x80FFFFFFu; }},
        {"parent's second colour", [](Transform& parent, Transform&) { parent.SetColor2(0x00000010u); },
         [](const Transform& child) { return child.worldColor2 == 0x00000010u; }},
        {"child's own second colour", [](Transform&, Transform& child) { child.SetColor2(0x00002000u); },
         [](const Transform& child) { return child.worldColor2 == 0x00002000u; }},
        {"parent hidden", [](Transform& parent, Transform&) { parent.display = 0; },
         [](const Transform& child) { return child.worldDisplay == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layout_writer::LayoutModel model = ParentAndChild(false, 0);
        model.scenes[0].layers[0].casts[0].transform2D.rotation = 0;
        model.scenes[0].layers[0].casts[1].flags |= kCastInheritColor | kCastInheritColor2 | kCastInheritDisplay;
        LoadedWorld loaded(model);
        loaded.Update();
        loaded.Update();
        c.change(loaded.cast("parent").GetTransform(), loaded.cast("child").GetTransform());
        loaded.Update();
        EXPECT_TRUE(c.reached(loaded.cast("child").GetTransform()));
    }
}

TEST(LayerRoot, SettersMoveTheRootCastsOnlyOnceTheyChangeSomething) {
    LoadedWorld loaded(ParentAndChild(false, 0));
    Layer& layer = loaded.layer();
    layer.SetPosition(0.0f, 0.0f, 0.0f);
    layer.SetColor(0xFFFFFFFFu);
    EXPECT_EQ(layer.GetRootTransform(), nullptr);  // nothing changed
    layer.SetPosition(5.0f, 6.0f, 0.0f);
    layer.SetColor(0x80FFFFFFu);
    ASSERT_NE(layer.GetRootTransform(), nullptr);
    EXPECT_TRUE(layer.IsRootDirty());
    loaded.Update();
    EXPECT_FALSE(layer.IsRootDirty());
    const Transform& parent = loaded.cast("parent").GetTransform();
    EXPECT_NEAR(parent.world[3][0], 105.0f, kTolerance);
    EXPECT_NEAR(parent.world[3][1], 6.0f, kTolerance);
    // The root's colour reaches only casts that inherit colour.
    EXPECT_EQ(parent.worldColor, 0xFFFFFFFFu);
    layer.SetRotation(0.0f, 0.0f, kQuarterTurnRadians);
    layer.SetScale(2.0f, 2.0f, 1.0f);
    loaded.Update();
    EXPECT_NEAR(parent.world[3][0], 5.0f, kTolerance);
    EXPECT_NEAR(std::abs(parent.world[3][1]), 206.0f, kTolerance);

    // A clone carries the root transform.
    const std::shared_ptr<Layer> copy = layer.Clone();
    ASSERT_NE(copy->GetRootTransform(), nullptr);
    EXPECT_EQ(copy->GetRootTransform()->position[0], 5.0f);
}

}  // namespace
}  // namespace Orvanite
