// The render-texture UI component puts its colour texture into one entry of a texture list
// of its object's sprite: it binds to the sprite that matches its name when either of them is
// added, clears the entry when either goes, and writes it again into a replaced project.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/render/orvanite_texture_table.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/ui/outgameobject/goc_render_texture_ui.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace app::ui {
namespace {

namespace gpu = platform::gpu;

constexpr const char* kShotList = "shot";
constexpr uint16_t kShotEntry = 1;
constexpr uint32_t kShotEntries = 3;

layout_writer::LayoutModel ShotModel() {
    layout_writer::LayoutModel model = rk::ui::test::MenuModel();
    layout_writer::TextureListModel shots{kShotList, {}};
    for (uint32_t i = 0; i < kShotEntries; ++i) {
        const std::string name = "rt_" + std::to_string(i);
        shots.textures.push_back({name, name, 16, 16, 0, {{0.0f, 0.0f, 1.0f, 1.0f}}});
    }
    model.textureLists = {{"other", shots.textures}, shots};
    return model;
}

class RenderTextureUITest : public rk::ui::test::UiObjectWorld {
protected:
    [[nodiscard]] layout_writer::LayoutModel Model() const override { return ShotModel(); }

    void SetUp() override {
        rk::ui::test::UiObjectWorld::SetUp();
        // The object made here has the unnamed sprite "menu".
        sprite_ = MakeUIObject();
        ASSERT_NE(sprite_, nullptr);
        ASSERT_NE(sprite_->GetProjectInstance(), nullptr);
    }

    void TearDown() override {
        rk::ui::test::UiObjectWorld::TearDown();
        texture_->Release();
    }

    GOCRenderTextureUI* AddComponent(GOCRenderTextureUI::Target target) {
        auto* component = static_cast<GOCRenderTextureUI*>(object_->CreateComponent(GOCRenderTextureUI::GetStaticClass()));
        component->SetColorTexture(texture_);
        component->SetTarget(std::move(target));
        object_->AddComponent(component);
        return component;
    }

    // A sprite named so (null: unnamed) added to the object and set up as a UI object's is.
    rk::ui::GOCSprite* AddSprite(const char* name) {
        auto* sprite = static_cast<rk::ui::GOCSprite*>(object_->CreateComponent(rk::ui::GOCSprite::GetStaticClass()));
        sprite->SetName(name);
        object_->AddComponent(sprite);
        rk::ui::GOCSprite::SetupDesc desc;
        desc.project = resource_;
        sprite->Setup(desc);
        sprite->Step(kFrame);
        return sprite;
    }

    [[nodiscard]] static gpu::ShaderResourceView* Entry(const rk::ui::GOCSprite* sprite, const char* list, uint16_t entry) {
        const rk::ui::OrvaniteTextureTable* table = sprite->GetProjectInstance()->FindTable(list);
        return table != nullptr ? table->GetTexture(entry) : nullptr;
    }

    [[nodiscard]] static GOCRenderTextureUI::Target Shot(uint32_t spriteName = 0) { return {spriteName, kShotList, kShotEntry}; }

    rk::ui::GOCSprite* sprite_ = nullptr;
    gpu::ShaderResourceView* texture_ = new gpu::ShaderResourceView(nullptr, nullptr, {});
};

TEST_F(RenderTextureUITest, TheMatchingSpriteTakesTheTextureInTheNamedEntryOnlyUntilTheComponentGoes) {
    GOCRenderTextureUI* component = AddComponent(Shot());
    EXPECT_EQ(component->GetFlags(), 0x2005);
    EXPECT_EQ(component->GetBoundSprite(), sprite_);
    EXPECT_TRUE(component->GetProjectHandle().Resolves());
    for (uint16_t entry = 0; entry < kShotEntries; ++entry) {
        EXPECT_EQ(Entry(sprite_, kShotList, entry), entry == kShotEntry ? texture_ : nullptr) << entry;
        EXPECT_EQ(Entry(sprite_, "other", entry), nullptr) << "the list of another name keeps its entry " << entry;
    }
    EXPECT_EQ(texture_->GetRefCount(), 3u) << "the test's, the component's and the table's";

    object_->RemoveComponent(component);
    EXPECT_EQ(Entry(sprite_, kShotList, kShotEntry), nullptr);
    EXPECT_EQ(component->GetBoundSprite(), nullptr);
}

TEST_F(RenderTextureUITest, ASpriteOfAnotherNameIsLeftAloneAndOneOfTheNameIsBoundWhenAdded) {
    GOCRenderTextureUI* component = AddComponent(Shot(rk::game::GOComponent::HashName("shot_view", 9)));
    EXPECT_EQ(component->GetBoundSprite(), nullptr) << "the unnamed sprite does not carry the name";
    EXPECT_FALSE(component->GetProjectHandle().Resolves());

    const rk::ui::GOCSprite* other = AddSprite("other_view");
    EXPECT_EQ(component->GetBoundSprite(), nullptr);
    EXPECT_EQ(Entry(other, kShotList, kShotEntry), nullptr);

    rk::ui::GOCSprite* named = AddSprite("shot_view");
    EXPECT_EQ(component->GetBoundSprite(), named);
    EXPECT_EQ(Entry(named, kShotList, kShotEntry), texture_) << "written once the sprite has its instance";
    EXPECT_EQ(Entry(sprite_, kShotList, kShotEntry), nullptr);

    object_->RemoveComponent(named);
    EXPECT_EQ(component->GetBoundSprite(), nullptr);
    EXPECT_FALSE(component->GetProjectHandle().Resolves());
}

TEST_F(RenderTextureUITest, AnUnnamedTargetLosesItsRemovedSpriteAndBindsTheNextOneAdded) {
    GOCRenderTextureUI* component = AddComponent(Shot());
    ASSERT_EQ(component->GetBoundSprite(), sprite_);
    object_->RemoveComponent(sprite_);
    EXPECT_EQ(component->GetBoundSprite(), nullptr);
    EXPECT_FALSE(component->GetProjectHandle().Resolves());
    EXPECT_EQ(texture_->GetRefCount(), 2u) << "the removed sprite's instance holds it no more";

    rk::ui::GOCSprite* next = AddSprite("any_name");
    EXPECT_EQ(component->GetBoundSprite(), next) << "a target without a name takes any sprite added later";
    EXPECT_EQ(Entry(next, kShotList, kShotEntry), texture_);
}

TEST_F(RenderTextureUITest, WithoutAListNameTheHandleIsBoundButNoTextureChanges) {
    GOCRenderTextureUI* component = AddComponent({0, "", kShotEntry});
    EXPECT_EQ(component->GetBoundSprite(), sprite_);
    EXPECT_TRUE(component->GetProjectHandle().Resolves());
    for (const char* list : {kShotList, "other"}) {
        for (uint16_t entry = 0; entry < kShotEntries; ++entry) EXPECT_EQ(Entry(sprite_, list, entry), nullptr) << list << entry;
    }
    EXPECT_EQ(texture_->GetRefCount(), 2u) << "no table took a reference";
}

TEST_F(RenderTextureUITest, AReplacedProjectGetsTheTextureWrittenAgain) {
    GOCRenderTextureUI* component = AddComponent(Shot());
    const rk::ui::ProjectInstance* before = sprite_->GetProjectInstance();
    ReloadProject(ShotModel());
    ASSERT_NE(sprite_->GetProjectInstance(), nullptr);
    ASSERT_NE(sprite_->GetProjectInstance(), before);
    EXPECT_EQ(component->GetProjectHandle().Get(), sprite_->GetProject());
    EXPECT_EQ(Entry(sprite_, kShotList, kShotEntry), texture_);
    EXPECT_EQ(Entry(sprite_, kShotList, 0), nullptr);
}

}  // namespace
}  // namespace app::ui
