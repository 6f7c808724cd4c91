#include "src/ui/mainmenu/ui_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace app::ui {
namespace ui_index_test {

constexpr uint16_t kTrackRed = 21;
constexpr uint16_t kTrackAlpha = 24;
constexpr uint32_t kCentre = 4;
constexpr uint32_t kTransparent = 0x00FFFFFFu;

layout_writer::LinkModel Set(uint16_t cast, uint16_t track, float value) {
    return {cast, {Orvanite::test::FloatTrack(track, Orvanite::kInterpolationLinear, {{0, value}})}};
}

layout_writer::AnimationModel Pose(const char* name, uint32_t id, std::vector<layout_writer::LinkModel> links) {
    return {name, id, 1, 0, std::move(links)};
}

// Casts 1.. in a row of siblings, each transparent until a pose shows it.
std::vector<layout_writer::CastModel> Row(const std::vector<const char*>& names) {
    std::vector<layout_writer::CastModel> casts;
    for (size_t i = 0; i < names.size(); ++i) {
        layout_writer::CastModel cast = Orvanite::test::ImageCast(names[i], static_cast<uint32_t>(i + 1), 40.0f, 10.0f, kCentre);
        cast.transform2D.color = kTransparent;
        cast.nextSibling = i + 1 < names.size() ? static_cast<int16_t>(i + 1) : int16_t{-1};
        casts.push_back(cast);
    }
    return casts;
}

// "loop" first: the layer's first animation is where it starts.
void AddMotions(layout_writer::LayerModel& layer) {
    layer.animations.push_back({"loop", 1, 30, 1, {}});
    layer.animations.push_back({"in", 2, 6, 0, {}});
    layer.animations.push_back({"out", 3, 6, 0, {}});
}

// The header's layout cut down to three titles and two sub titles: the main line's titles
// 1 to 3 and the password panel 4; the sub line's tag 1 (its kind is its red: a fifth a kind)
// and sub titles
// 2 and 3. Poses set alphas as the game's layout does.
layout_writer::LayoutModel HeaderModel() {
    layout_writer::LayoutModel model;
    model.projectName = "ui_index";
    layout_writer::SceneModel scene;
    scene.name = "ui_index";
    scene.width = 320;
    scene.height = 180;

    layout_writer::LayerModel main;
    main.name = "index";
    main.id = 1;
    main.casts = Row({"title_0", "title_1", "title_2", "pass_panel"});
    AddMotions(main);
    uint32_t id = 10;
    for (uint16_t shown : {1, 2, 3}) {
        std::vector<layout_writer::LinkModel> links;
        for (uint16_t cast : {1, 2, 3}) links.push_back(Set(cast, kTrackAlpha, cast == shown ? 1.0f : 0.0f));
        main.animations.push_back(Pose(UIIndex::GetMainPose(shown - 1u), id++, links));
    }
    main.animations.push_back(Pose("PRM_pass_on", id++, {Set(4, kTrackAlpha, 1.0f)}));
    main.animations.push_back(Pose("PRM_pass_off", id++, {Set(4, kTrackAlpha, 0.0f)}));
    scene.layers.push_back(main);

    layout_writer::LayerModel sub;
    sub.name = "subindex";
    sub.id = 2;
    sub.casts = Row({"tag", "sub_0", "sub_1"});
    AddMotions(sub);
    sub.animations.push_back(Pose("PRM__on", id++, {Set(1, kTrackAlpha, 1.0f)}));
    sub.animations.push_back(
        Pose("PRM_off", id++, {Set(1, kTrackAlpha, 0.0f), Set(2, kTrackAlpha, 0.0f), Set(3, kTrackAlpha, 0.0f)}));
    for (uint32_t kind = 0; kind < UIIndex::kKindCount; ++kind) {
        sub.animations.push_back(Pose(UIIndex::GetKindPose(kind), id++, {Set(1, kTrackRed, 0.2f * static_cast<float>(kind))}));
    }
    for (uint16_t shown : {2, 3}) {
        std::vector<layout_writer::LinkModel> links;
        for (uint16_t cast : {2, 3}) links.push_back(Set(cast, kTrackAlpha, cast == shown ? 1.0f : 0.0f));
        sub.animations.push_back(Pose(UIIndex::GetSubPose(shown - 2u), id++, links));
    }
    scene.layers.push_back(sub);
    model.scenes.push_back(scene);
    return model;
}

class UIIndexTest : public rk::ui::test::UiObjectWorld {
protected:
    [[nodiscard]] layout_writer::LayoutModel Model() const override { return HeaderModel(); }

    UIIndex* Add(uint32_t main, uint32_t sub, uint32_t kind, const char* password = "") {
        auto* header = static_cast<UIIndex*>(UIIndex::Create(&heap_));
        header->Setup(main, sub, kind, password);
        header->SetProject(resource_);
        game_->AddGameObject(header);
        return header;
    }

    static bool Shown(const rk::ui::LayerController* layer, const char* cast) {
        uint32_t colour = 0;
        EXPECT_TRUE(layer->GetCastColor(cast, &colour)) << cast;
        return (colour & 0xFFu) != 0;
    }

    // Which of the casts show, as a string of 0 and 1.
    static std::string Shown(const rk::ui::LayerController* layer, const std::vector<const char*>& casts) {
        std::string shown;
        for (const char* cast : casts) shown += Shown(layer, cast) ? '1' : '0';
        return shown;
    }

    static std::string Titles(const UIIndex& header) { return Shown(header.GetMainLayer(), {"title_0", "title_1", "title_2"}); }
    static std::string SubTitles(const UIIndex& header) { return Shown(header.GetSubLayer(), {"sub_0", "sub_1"}); }
    static uint32_t TagKind(const UIIndex& header) {
        uint32_t colour = 0;
        EXPECT_TRUE(header.GetSubLayer()->GetCastColor("tag", &colour));
        const uint32_t red = colour >> 24;
        return (red + 25) / 51;
    }
};

TEST(UIIndexPoses, TablesAndTheirEnds) {
    EXPECT_STREQ(UIIndex::GetMainPose(0), "PRM_mainmenu");
    EXPECT_STREQ(UIIndex::GetMainPose(20), "PRM_gamesetting");
    EXPECT_STREQ(UIIndex::GetMainPose(46), "PRM_ultra");
    EXPECT_EQ(UIIndex::GetMainPose(47), nullptr);
    EXPECT_STREQ(UIIndex::GetSubPose(0), "PRM_skillbattle");
    EXPECT_STREQ(UIIndex::GetSubPose(18), "PRM_adv_klot");
    EXPECT_STREQ(UIIndex::GetSubPose(23), "PRM_boss_raid");
    EXPECT_EQ(UIIndex::GetSubPose(24), nullptr);
    EXPECT_STREQ(UIIndex::GetKindPose(3), "PRM_adventure");
    for (uint32_t kind : {4u, 99u, 0xFFFFFFFFu}) EXPECT_STREQ(UIIndex::GetKindPose(kind), "PRM_normal") << kind;
}

// What a header shows once added, by its set-up: the main pose, the sub line (off at 24 and
// above, else its kind and sub poses) and the password panel.
TEST_F(UIIndexTest, AnAddedHeaderPosesItsLinesAndComesIn) {
    struct Case {
        uint32_t main, sub, kind;
        const char* password;
        const char* titles;
        bool tag;
        const char* subTitles;
        uint32_t shownKind;
        bool passPanel;
    };
    const Case cases[] = {
        {2, 24, 4, "", "001", false, "00", 0, false},    // a top menu: no sub line
        {0, 1, 2, "4321", "100", true, "01", 2, true},   // a room with a password
        {47, 0, 9, "", "000", true, "10", 0, false},     // no title; an unknown kind is plain
        {1, 99, 3, "", "010", false, "00", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "main " << c.main << " sub " << c.sub << " kind " << c.kind);
        UIIndex* header = Add(c.main, c.sub, c.kind, c.password);
        ASSERT_NE(header->GetMainLayer(), nullptr);
        ASSERT_NE(header->GetSubLayer(), nullptr);
        EXPECT_EQ(header->GetLayer(), UIIndex::kObjectLayer);
        EXPECT_EQ(Titles(*header), c.titles);
        EXPECT_EQ(Shown(header->GetSubLayer(), "tag"), c.tag);
        EXPECT_EQ(SubTitles(*header), c.subTitles);
        if (c.tag) {
            EXPECT_EQ(TagKind(*header), c.shownKind);
        }
        EXPECT_EQ(Shown(header->GetMainLayer(), "pass_panel"), c.passPanel);
        EXPECT_TRUE(header->GetMainLayer()->IsCurrentAnimation("in"));
        // A line that is off does not come in.
        EXPECT_EQ(header->GetSubLayer()->IsCurrentAnimation("in"), c.sub < UIIndex::kSubIndexCount);
        header->Kill();
        game_->RemoveKilledObjects();
    }
}

TEST_F(UIIndexTest, ChangeMessagesTakeOnlyIndicesInTheTables) {
    UIIndex* header = Add(2, 24, 4);
    MsgIndexChangeIndex subOnly(UIIndex::kMainIndexCount, 1);
    EXPECT_TRUE(header->DispatchMessage(subOnly));
    EXPECT_EQ(header->GetMainIndex(), 2u);
    EXPECT_EQ(Titles(*header), "001");
    EXPECT_EQ(header->GetSubIndex(), 1u);
    EXPECT_EQ(SubTitles(*header), "01");
    EXPECT_TRUE(Shown(header->GetSubLayer(), "tag"));

    MsgIndexChangeIndex mainOnly(0, 500);
    EXPECT_TRUE(header->DispatchMessage(mainOnly));
    EXPECT_EQ(header->GetMainIndex(), 0u);
    EXPECT_EQ(Titles(*header), "100");
    EXPECT_EQ(header->GetSubIndex(), 1u);
    EXPECT_EQ(SubTitles(*header), "01");

    rk::fnd::Message other(1);
    EXPECT_FALSE(header->DispatchMessage(other));
}

// The leaving animation of each line, each only when named and not already running.
TEST_F(UIIndexTest, PlayMessagesStartEachNamedLineOnce) {
    UIIndex* header = Add(2, 0, 1);
    auto* sprite = static_cast<rk::ui::GOCSprite*>(header->GetComponent(rk::ui::GOCSprite::GetStaticClass()));
    ASSERT_NE(sprite, nullptr);
    MsgIndexPlayIndexAnimation mainOut("out");
    EXPECT_TRUE(header->DispatchMessage(mainOut));
    EXPECT_TRUE(header->GetMainLayer()->IsCurrentAnimation("out"));
    EXPECT_TRUE(header->GetSubLayer()->IsCurrentAnimation("in")) << "no second name: the sub line stays";

    sprite->Step(3 * kFrame);
    const float running = header->GetMainLayer()->GetFrame();
    ASSERT_GT(running, 0.0f);
    MsgIndexPlayIndexAnimation bothOut("out", "out");
    header->DispatchMessage(bothOut);
    EXPECT_FLOAT_EQ(header->GetMainLayer()->GetFrame(), running) << "a running \"out\" is not restarted";
    EXPECT_TRUE(header->GetSubLayer()->IsCurrentAnimation("out"));
}

}  // namespace ui_index_test
}  // namespace app::ui
