// Handles into a project whose layer "outer" shows layer "middle" through the reference cast
// "box", which shows layer "inner" through "slot": after a reload they find their objects
// again through the chain of reference-cast names, or end empty when a name is gone.
#include <gtest/gtest.h>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/orvanite_handle.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace rk::ui {
namespace {

layout_writer::CastModel Window(const char* name, int32_t layer) {
    layout_writer::CastModel cast;
    cast.name = name;
    cast.id = 1;
    cast.flags = Orvanite::kCastKindReference;
    cast.reference = layout_writer::ReferenceModel{0, layer, 0, 0};
    return cast;
}

layout_writer::LayoutModel NestedModel(const char* innerWindow) {
    layout_writer::LayoutModel model;
    model.projectName = "nested";
    layout_writer::SceneModel scene;
    scene.name = "main";
    layout_writer::LayerModel outer;
    outer.name = "outer";
    outer.casts.push_back(Window("box", 1));
    layout_writer::LayerModel middle;
    middle.name = "middle";
    middle.casts.push_back(Window(innerWindow, 2));
    layout_writer::LayerModel inner;
    inner.name = "inner";
    inner.casts.push_back(Orvanite::test::ImageCast("dot", 1, 4.0f, 4.0f, 4));
    scene.layers = {outer, middle, inner};
    model.scenes.push_back(scene);
    return model;
}

class OrvaniteHandleTest : public test::UiObjectWorld {
protected:
    [[nodiscard]] layout_writer::LayoutModel Model() const override { return NestedModel("slot"); }

    void SetUp() override {
        test::UiObjectWorld::SetUp();
        sprite_ = MakeUIObject();
        ASSERT_NE(sprite_, nullptr);
    }

    [[nodiscard]] Orvanite::Cast* Slot() const {
        Orvanite::Cast* box = sprite_->GetProject()->FindScene("main")->FindLayer("outer")->FindCast("box");
        return box->GetShownLayer()->FindCast("slot");
    }

    GOCSprite* sprite_ = nullptr;
};

TEST_F(OrvaniteHandleTest, ALayerShownThroughTwoWindowsIsFoundAgainAfterAReload) {
    Orvanite::Cast* slot = Slot();
    ASSERT_NE(slot, nullptr);
    OrvaniteRefCastHandle window(nullptr, sprite_);
    window.Assign(slot->AsReference(), sprite_);
    OrvaniteLayerHandle layer(slot->GetShownLayer(), sprite_);
    ASSERT_TRUE(layer.Resolves());
    EXPECT_EQ(layer.GetLayerName(), "inner");

    ReloadProject(NestedModel("slot"));
    ASSERT_NE(window.Get(), nullptr);
    EXPECT_EQ(window.Get(), Slot());
    EXPECT_EQ(layer.Get(), Slot()->GetShownLayer()) << "the copy the window shows, not the scene's own layer";
}

TEST_F(OrvaniteHandleTest, AWindowRenamedInTheNewDataLeavesItsHandleEmpty) {
    OrvaniteRefCastHandle window;
    window.Assign(Slot()->AsReference(), sprite_);
    ASSERT_TRUE(window.HasPath());
    ReloadProject(NestedModel("hole"));
    EXPECT_EQ(window.Get(), nullptr);
    EXPECT_FALSE(window.HasPath());
}

TEST_F(OrvaniteHandleTest, ACopyListensToTheSameSpriteAndSurvivesTheOriginal) {
    Orvanite::Cast* dot = Slot()->GetShownLayer()->FindCast("dot");
    auto original = std::make_unique<OrvaniteCastHandle>(dot, sprite_);
    OrvaniteCastHandle copy(*original);
    original.reset();
    EXPECT_EQ(copy.Get(), dot);
    EXPECT_EQ(copy.GetCastName(), "dot");
    OrvaniteCastHandle assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetSprite(), sprite_);
    object_->RemoveComponent(sprite_);
    EXPECT_FALSE(copy.Resolves());
    EXPECT_FALSE(assigned.Resolves());
}

TEST_F(OrvaniteHandleTest, OnlyCastsOfTheReferenceKindAreReferenceCasts) {
    Orvanite::Cast* slot = Slot();
    ASSERT_NE(slot->AsReference(), nullptr);
    EXPECT_EQ(static_cast<Orvanite::Cast*>(slot->AsReference()), slot);
    EXPECT_EQ(slot->GetShownLayer()->FindCast("dot")->AsReference(), nullptr);
}

TEST_F(OrvaniteHandleTest, EveryKindOfHandleAnswersEmptyOnceItsObjectsSpriteIsReleased) {
    Orvanite::Cast* slot = Slot();
    Orvanite::Cast* dot = slot->GetShownLayer()->FindCast("dot");
    const OrvaniteCastHandle cast(dot, sprite_);
    const OrvaniteRefCastHandle window(slot->AsReference(), sprite_);
    const OrvaniteLayerHandle layer(slot->GetShownLayer(), sprite_);
    const OrvaniteProjectHandle project(sprite_);
    const std::vector<const OrvaniteHandleBase*> handles = {&cast, &window, &layer, &project};
    EXPECT_EQ(cast.Get(), dot);
    EXPECT_EQ(window.Get(), slot);
    EXPECT_EQ(layer.Get(), slot->GetShownLayer());
    EXPECT_NE(project.Get(), nullptr);

    object_->RemoveComponent(sprite_);
    for (const OrvaniteHandleBase* handle : handles) {
        EXPECT_EQ(dynamic_cast<const GOCSpriteListener*>(handle)->GetSprite(), nullptr);
    }
    EXPECT_EQ(cast.Get(), nullptr);
    EXPECT_EQ(window.Get(), nullptr);
    EXPECT_EQ(layer.Get(), nullptr);
    EXPECT_EQ(project.Get(), nullptr);
}

TEST_F(OrvaniteHandleTest, AProjectHandleFollowsTheSpriteToItsNewProjectAndForgetsItWhenItGoes) {
    OrvaniteProjectHandle handle(sprite_);
    ASSERT_TRUE(handle.Resolves());
    EXPECT_EQ(handle.Get(), sprite_->GetProject());

    ReloadProject(NestedModel("slot"));
    ASSERT_NE(sprite_->GetProject(), nullptr);
    EXPECT_EQ(handle.Get(), sprite_->GetProject());
    const OrvaniteProjectHandle copy(handle);
    EXPECT_EQ(copy.Get(), sprite_->GetProject());

    const OrvaniteHandleBase* base = &handle;
    EXPECT_NE(dynamic_cast<const GOCSpriteListener*>(base), nullptr);
    object_->RemoveComponent(sprite_);
    EXPECT_FALSE(handle.Resolves());
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(OrvaniteProjectHandle().Get(), nullptr);
}

}  // namespace
}  // namespace rk::ui
