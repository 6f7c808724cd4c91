// The settings screen's layer controls on a small layout of their own: the button's waiting
// requests, the out animation of a hidden layer, and the player panel's bounds.
#include "src/ui/gamesetting/layer_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string>

#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/layout_data.h"
#include "engine/ui/orvanite/project.h"
#include "src/game/color_universal_manager.h"
#include "src/graphic/layout/orvanite_scene_player.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace app::ui::PreGameSetting {
namespace {

constexpr uint32_t kPressFrames = 4;
constexpr uint32_t kTurnFrames = 3;

layout_writer::AnimationModel Still(const char* name, uint32_t frames) {
    layout_writer::AnimationModel animation;
    animation.name = name;
    animation.frameCount = frames;
    animation.links.push_back(
        {1, {Orvanite::test::FloatTrack(0, Orvanite::kInterpolationLinear, {{0, 0.0f}, {static_cast<int32_t>(frames), 10.0f}})}});
    return animation;
}

// A one-frame pattern that sets the alpha of one cast.
layout_writer::AnimationModel Alpha(const char* name, uint16_t castId, float alpha) {
    constexpr uint16_t kAlphaTrack = 24;
    layout_writer::AnimationModel animation;
    animation.name = name;
    animation.frameCount = 1;
    animation.links.push_back({castId, {Orvanite::test::FloatTrack(kAlphaTrack, Orvanite::kInterpolationLinear, {{0, alpha}})}});
    return animation;
}

// Scene "main": a button layer with the button's animations and a panel layer with the
// casts of two players.
layout_writer::LayoutModel ControlsModel() {
    layout_writer::LayoutModel model;
    model.projectName = "controls";
    layout_writer::SceneModel scene;
    scene.name = "main";
    scene.width = 640;
    scene.height = 360;
    layout_writer::LayerModel button;
    button.name = "top_btn_start";
    button.casts = {Orvanite::test::ImageCast("start_on_bg", 1, 100, 40, 0)};
    button.animations = {Still("in_on", 5),     Still("in_off", 5),  Still("press", kPressFrames), Still("on", kTurnFrames),
                         Still("off", kTurnFrames), Still("out_on", 3), Still("out_off", 3),         Still("out", 3)};
    scene.layers.push_back(button);
    layout_writer::LayerModel panel;
    panel.name = "chara_info";
    panel.casts = {Orvanite::test::ImageCast("voice_1p", 1, 20, 20, 0), Orvanite::test::ImageCast("voice_2p", 2, 20, 20, 0),
                   Orvanite::test::ImageCast("cnt_user_name_2p", 3, 1, 1, 0),
                   Orvanite::test::ImageCast("sysf_user_name_2p", 4, 100, 20, 0)};
    panel.casts.push_back(Orvanite::test::ImageCast("color_icon_1p", 5, 20, 20, 0));
    panel.casts.push_back(Orvanite::test::ImageCast("color_icon_2p", 6, 20, 20, 0));
    panel.casts[0].nextSibling = 1;
    panel.casts[1].nextSibling = 2;
    panel.casts[2].firstChild = 3;  // the name's words inside their frame
    panel.casts[2].nextSibling = 4;
    panel.casts[4].nextSibling = 5;
    // The first card's style and control-type row, and the second card's name frame.
    for (const char* name : {"cnt_gumoklot_1p", "sysf_gumoklot_1p", "sysf_difficulty_1p", "shadow_2p", "color_2p", "line_2p"}) {
        const auto id = static_cast<uint16_t>(panel.casts.size() + 1);
        panel.casts.push_back(Orvanite::test::ImageCast(name, id, 20, 20, 0));
    }
    panel.casts[5].nextSibling = 6;
    panel.casts[6].firstChild = 7;  // the style's words inside their row
    panel.casts[6].nextSibling = 8;
    for (uint32_t i = 8; i + 1 < panel.casts.size(); ++i) panel.casts[i].nextSibling = static_cast<int32_t>(i + 1);
    // Each arrangement of the row marks the row's alpha with a value of its own.
    panel.animations = {Still("in_style_2p", 3), Alpha("PRM_color_icon_1p_on", 5, 1.0f),
                        Alpha("PRM_color_icon_1p_off", 5, 0.0f), Alpha("PRM_color_icon_2p_on", 6, 1.0f),
                        Alpha("PRM_color_icon_2p_off", 6, 0.0f), Alpha("PRM_gumoklot_1p_on", 7, 0.2f),
                        Alpha("PRM_gumoklot_difficulty_1p_on", 7, 0.6f), Alpha("PRM_difficulty_1p_on", 7, 0.4f),
                        Alpha("PRM_color_8p", 5, 0.8f)};
    scene.layers.push_back(panel);
    // A summary panel with two row anchors, and the row the screen copies onto them.
    layout_writer::LayerModel summary;
    summary.name = "pos_top";
    summary.casts = {Orvanite::test::ImageCast("pos_top_set1", 1, 1, 1, 0), Orvanite::test::ImageCast("pos_top_set2", 2, 1, 1, 0)};
    summary.casts[0].nextSibling = 1;
    summary.casts[0].transform2D.x = 120.0f;
    summary.casts[0].transform2D.y = 80.0f;
    summary.casts[1].transform2D.x = 120.0f;
    summary.casts[1].transform2D.y = 124.0f;
    scene.layers.push_back(summary);
    layout_writer::LayerModel row;
    row.name = "top_set";
    row.casts = {Orvanite::test::ImageCast("set_bg", 1, 200, 40, 0)};
    row.casts[0].transform2D.x = 10.0f;
    scene.layers.push_back(row);
    layout_writer::LayerModel previews;
    previews.name = "pos_picset";
    constexpr uint32_t kPictures = 43;
    uint32_t id = 1;
    for (const char* name : {"pic_bg", "skin_gm", "skin_gm_1", "skin_kl", "skin_kl_1"}) {
        layout_writer::CastModel picture = Orvanite::test::ImageCast(name, id++, 64, 64, 0);
        picture.image->crops[0].assign(kPictures, Orvanite::CropRef{0, 0, 0});
        picture.nextSibling = static_cast<int16_t>(previews.casts.size() + 1);
        previews.casts.push_back(picture);
    }
    previews.casts.back().nextSibling = -1;
    scene.layers.push_back(previews);
    model.scenes.push_back(scene);
    return model;
}

class LayerControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = layout_writer::WriteLayout(ControlsModel());
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        player_ = std::make_unique<OrvaniteScenePlayer>(nullptr, OrvaniteSceneSource{project_.get(), nullptr, nullptr, 0},
                                                        "main");
        button_.Bind(player_->GetLayer("top_btn_start"), LayerControlBase::kCommonProject);
        ASSERT_TRUE(button_.IsBound());
    }
    void Frames(LayerControlBase& control, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            player_->Update();
            control.Update();
        }
    }
    [[nodiscard]] std::string Current(const LayerControlBase& control) const {
        return std::string(control.GetLayer().Get()->GetCurrentAnimationName());
    }

    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
    std::unique_ptr<OrvaniteScenePlayer> player_;
    LayerControlMainButton button_;
};

TEST_F(LayerControlsTest, ATurnOnDuringAPressWaitsForThePressToEnd) {
    button_.PlayIn();
    Frames(button_, 10);
    ASSERT_EQ(button_.GetState(), LayerControlBase::kIdle);
    button_.Press();
    EXPECT_EQ(Current(button_), "press");
    button_.TurnOff();
    EXPECT_EQ(Current(button_), "press") << "the request waits";
    EXPECT_EQ(button_.GetRequest(), LayerControlMainButton::kRequestOff);
    Frames(button_, kPressFrames + 2);
    EXPECT_EQ(Current(button_), "off");
    EXPECT_FALSE(button_.IsOn());
}

TEST_F(LayerControlsTest, APressTurnsTheButtonOnWhenItEnds) {
    button_.PlayIn();
    Frames(button_, 10);
    button_.Press();
    Frames(button_, kPressFrames + 2);
    EXPECT_EQ(Current(button_), "on");
    EXPECT_TRUE(button_.IsOn());
    Frames(button_, kTurnFrames + 2);
    button_.PlayOut();
    EXPECT_EQ(Current(button_), "out_on");
    Frames(button_, 5);
    EXPECT_FALSE(button_.GetLayer().IsVisible()) << "the layer hides once its out animation ended";
    EXPECT_EQ(button_.GetState(), LayerControlBase::kIdle);
}

TEST_F(LayerControlsTest, PlayOutOnAHiddenLayerDoesNothing) {
    button_.SetVisible(false);
    button_.PlayOut();
    EXPECT_EQ(button_.GetState(), LayerControlBase::kIdle);
    EXPECT_EQ(button_.GetRequest(), LayerControlMainButton::kNoRequest);
    LayerControlBase plain;
    plain.Bind(button_.GetLayer(), LayerControlBase::kCommonProject);
    plain.PlayOut();
    EXPECT_EQ(plain.GetState(), LayerControlBase::kIdle);
}

TEST_F(LayerControlsTest, UnboundControlsDoNothing) {
    LayerControlMainButton unbound;
    unbound.PlayIn();
    unbound.Press();
    unbound.TurnOn();
    unbound.Update();
    EXPECT_EQ(unbound.GetState(), LayerControlBase::kIdle);
    EXPECT_FALSE(unbound.IsOn());
    LayerControlPlayerInfo panel;
    panel.SetHandicapLevel(0, 3);
    EXPECT_EQ(panel.GetHandicapLevel(0), 0);
}

TEST_F(LayerControlsTest, PlayerPanelIgnoresPlayersBeyondItsLayout) {
    LayerControlPlayerInfo panel;
    panel.Bind(player_->GetLayer("chara_info"), LayerControlBase::kPlayerCountProject);
    panel.SetLayoutKind(1);
    panel.SetHandicapLevel(1, 9);
    EXPECT_EQ(panel.GetHandicapLevel(1), 4) << "levels stop at the top level";
    panel.SetHandicapLevel(4, 2);
    EXPECT_EQ(panel.GetHandicapLevel(4), 0);
    const OrvaniteCastRef second = panel.GetLayer().GetCast("voice_2p");
    panel.ShowVoice(1, false);
    EXPECT_FALSE(second.IsVisible());
    panel.ShowVoice(4, true);  // nothing to show in a two-player layout
    panel.ShowVoice(1, true);
    EXPECT_TRUE(second.IsVisible());
    panel.PlayIn();
    EXPECT_EQ(Current(panel), "in_style_2p");
}

TEST_F(LayerControlsTest, PlayerLabelsNumberComputersFromOneAndPeopleByIndex) {
    LayerControlPlayerInfo panel;
    panel.Bind(player_->GetLayer("chara_info"), LayerControlBase::kPlayerCountProject);
    panel.SetLayoutKind(1);
    panel.SetComputerNumber(0, 1);
    EXPECT_EQ(panel.GetPlayerLabel(0).GetText(), "com_num00");
    panel.SetComputerNumber(1, 3);
    EXPECT_EQ(panel.GetPlayerLabel(1).GetText(), "com_num02");
    panel.SetComputerNumber(1, 0);  // computers count from 1: nothing to show
    EXPECT_EQ(panel.GetPlayerLabel(1).GetText(), "com_num02");
    panel.SetPlayerNumber(1);
    EXPECT_EQ(panel.GetPlayerLabel(1).GetText(), "player_num01");
    panel.SetPlayerNumberSub(0);
    EXPECT_EQ(panel.GetPlayerLabel(0).GetText(), "player_num_sub00");
    panel.SetPlayerNumber(2);  // beyond a two-player layout
    EXPECT_EQ(panel.GetPlayerLabel(2).GetText(), "");
}

// A hidden cast still draws its children, so hiding only the name's frame would leave its
// words on an absent player's card.
TEST_F(LayerControlsTest, HidingAPlayersNameHidesItsWords) {
    LayerControlPlayerInfo panel;
    panel.Bind(player_->GetLayer("chara_info"), LayerControlBase::kPlayerCountProject);
    panel.SetLayoutKind(1);
    const OrvaniteCastRef words = panel.GetLayer().GetCast("sysf_user_name_2p");
    ASSERT_FALSE(words.IsNull());
    panel.ShowPlayer(1, false);
    EXPECT_FALSE(words.IsVisible());
    panel.ShowPlayer(1, true);
    EXPECT_TRUE(words.IsVisible());
    panel.ShowUserName(1, false);
    EXPECT_FALSE(words.IsVisible());
}

// The panel is one of the colour filter's displays from its making to its end: each player's
// icon follows that player's filter, posed without changing what the layer plays.
TEST_F(LayerControlsTest, ThePlayersColourIconsFollowTheFilter) {
    // The alpha the layout's animations set: the top byte of the cast's colour.
    const auto alphaOf = [](const OrvaniteCastRef& cast) { return cast.Get()->GetTransform().color >> 24; };
    ColorUniversalManager* colours = ColorUniversalManager::Create();
    colours->SetSettings(true, 1, 10);
    colours->Refresh();
    colours->SetContext(0, 1, 0);
    {
        LayerControlPlayerInfo panel;
        panel.Bind(player_->GetLayer("chara_info"), LayerControlBase::kPlayerCountProject);
        panel.SetLayoutKind(1);
        const OrvaniteCastRef first = panel.GetLayer().GetCast("color_icon_1p");
        const OrvaniteCastRef second = panel.GetLayer().GetCast("color_icon_2p");
        ASSERT_FALSE(second.IsNull());
        panel.PlayIn();
        panel.SetColorIcon(0, false);
        panel.SetColorIcon(1, false);
        EXPECT_EQ(alphaOf(first), 0u);
        colours->ApplyToDisplays();
        EXPECT_EQ(alphaOf(first), 255u);
        EXPECT_EQ(alphaOf(second), 255u);
        EXPECT_EQ(Current(panel), "in_style_2p") << "the layer goes on with what it played";

        ColorFilterToggleInput secondKey;
        secondKey.keyPressed[1] = true;
        colours->Update(secondKey);
        EXPECT_EQ(alphaOf(first), 255u);
        EXPECT_EQ(alphaOf(second), 0u) << "the second player turned the filter off";
    }
    colours->ApplyToDisplays();  // the panel is gone from the filter (the sanitizer would see it)
    ColorUniversalManager::Destroy();
}

// Rows copied from one layer would all draw on top of each other: each is placed on its own
// anchor of the panel, and keeps its casts' offsets from its origin.
TEST_F(LayerControlsTest, CopiedRowsArePlacedOnTheirAnchors) {
    LayerControlMainSet summary;
    summary.Bind(player_->GetLayer("pos_top"), LayerControlBase::kCommonProject);
    const OrvaniteLayerRef original = player_->GetLayer("top_set");
    std::array<LayerControlMainItem, 2> rows;
    rows[0].Bind(original, LayerControlBase::kCommonProject);
    rows[1].Bind(OrvaniteLayerRef::Instantiate(original, true, "top_set_6"), LayerControlBase::kCommonProject);
    player_->Update();
    ASSERT_TRUE(rows[0].PlaceOn(summary, "pos_top_set1"));
    ASSERT_TRUE(rows[1].PlaceOn(summary, "pos_top_set2"));
    player_->Update();
    float first[2] = {};
    float second[2] = {};
    ASSERT_TRUE(rows[0].GetCastPosition("set_bg", first));
    ASSERT_TRUE(rows[1].GetCastPosition("set_bg", second));
    EXPECT_FLOAT_EQ(first[0], 130.0f);
    EXPECT_FLOAT_EQ(first[1], 80.0f);
    EXPECT_FLOAT_EQ(second[0], 130.0f);
    EXPECT_FLOAT_EQ(second[1], 124.0f);

    // A missing anchor or an unbound row moves nothing.
    EXPECT_FALSE(rows[1].PlaceOn(summary, "pos_top_set9"));
    EXPECT_FALSE(LayerControlMainItem{}.PlaceOn(summary, "pos_top_set1"));
    player_->Update();
    ASSERT_TRUE(rows[1].GetCastPosition("set_bg", second));
    EXPECT_FLOAT_EQ(second[1], 124.0f);
}

}  // namespace

namespace {

uint32_t AlphaOf(const OrvaniteCastRef& cast) { return cast.Get()->GetTransform().color >> 24; }

struct RuleSideCase {
    int32_t style;
    bool difficultyShown;
    bool sideShown;
    uint32_t rowAlpha;  // the arrangement posed; 255 (the layout's own) when none is
    const char* sideText;
};

class RuleSideTest : public LayerControlsTest, public ::testing::WithParamInterface<RuleSideCase> {};

}  // namespace

// The style and the control type share a row: which of them shows picks its arrangement,
// and with neither the style's row and its words are hidden.
TEST_P(RuleSideTest, TheStyleAndTheControlTypePickTheRowsArrangement) {
    const RuleSideCase& c = GetParam();
    LayerControlPlayerInfo panel;
    panel.Bind(player_->GetLayer("chara_info"), LayerControlBase::kPlayerCountProject);
    panel.SetLayoutKind(1);
    panel.BindTexts(nullptr);
    panel.SetStyle(0, c.style);
    panel.SetDifficulty(0, c.difficultyShown, 3);
    panel.ShowRuleSide(0);
    const OrvaniteCastRef row = panel.GetLayer().GetCast("cnt_gumoklot_1p");
    EXPECT_EQ(panel.GetLayer().GetCast("sysf_difficulty_1p").IsVisible(), c.difficultyShown);
    EXPECT_EQ(panel.GetDifficulty(0).GetText(), "mydata_keyconfig_text03");
    EXPECT_EQ(row.IsVisible(), c.sideShown);
    EXPECT_EQ(panel.GetLayer().GetCast("sysf_gumoklot_1p").IsVisible(), c.sideShown) << "the words hide with their row";
    EXPECT_EQ(AlphaOf(row), c.rowAlpha);
    EXPECT_EQ(panel.GetRuleSide(0).GetText(), c.sideText);
}

INSTANTIATE_TEST_SUITE_P(Rows, RuleSideTest,
                         ::testing::Values(RuleSideCase{0, true, true, 153, "title_other_text02"},
                                           RuleSideCase{1, false, true, 51, "title_other_text03"},
                                           RuleSideCase{-1, true, false, 102, ""},
                                           RuleSideCase{-1, false, false, 255, ""}));

TEST_F(LayerControlsTest, TheNameFrameAndTheNameFollowTheSetup) {
    LayerControlPlayerInfo panel;
    panel.Bind(player_->GetLayer("chara_info"), LayerControlBase::kPlayerCountProject);
    panel.SetLayoutKind(1);
    panel.BindTexts(nullptr);
    panel.ShowNameFrame(1, true);
    for (const char* cast : {"shadow_2p", "color_2p", "line_2p"}) EXPECT_TRUE(panel.GetLayer().GetCast(cast).IsVisible()) << cast;
    panel.ShowNameFrame(1, false);
    for (const char* cast : {"shadow_2p", "color_2p", "line_2p"}) EXPECT_FALSE(panel.GetLayer().GetCast(cast).IsVisible()) << cast;

    GameState::PlayerSetup setup{};
    panel.SetUserName(1, setup);
    EXPECT_EQ(panel.GetUserName(1).GetText(), "gamesetting_user_name") << "no name: the plain label";
    EXPECT_FALSE(panel.GetUserName(1).IsLiteral());
    const char16_t kName[] = u"Mika";
    std::copy(std::begin(kName), std::end(kName), setup.name);
    panel.SetUserName(1, setup);
    EXPECT_TRUE(panel.GetUserName(1).IsLiteral());
    EXPECT_EQ(panel.GetUserName(1).GetText(), "Mika");
    // A name filling the whole array has no terminator: it is read to the array's end only.
    std::fill(std::begin(setup.name), std::end(setup.name), u'x');
    std::fill(std::begin(setup.secondName), std::end(setup.secondName), u'y');
    panel.SetUserName(1, setup);
    EXPECT_EQ(panel.GetUserName(1).GetText(), std::string(GameState::PlayerSetup::kNameLength, 'x'));

    panel.SetLayoutKind(3);  // the eight-player cards have no name frame
    panel.ShowNameFrame(1, true);
    EXPECT_FALSE(panel.GetLayer().GetCast("color_2p").IsVisible());
}

TEST_F(LayerControlsTest, TheColourSetPosesWithoutChangingWhatTheLayerPlays) {
    LayerControlPlayerInfo panel;
    panel.Bind(player_->GetLayer("chara_info"), LayerControlBase::kPlayerCountProject);
    panel.SetLayoutKind(1);
    panel.SetVisible(false);
    panel.SetColorSet();
    EXPECT_EQ(AlphaOf(panel.GetLayer().GetCast("color_icon_1p")), 204u);
    EXPECT_FALSE(panel.GetLayer().IsVisible()) << "a hidden panel stays hidden";
    panel.PlayIn();
    panel.SetColorSet();
    EXPECT_EQ(Current(panel), "in_style_2p");
}

struct PreviewCase {
    const char* what;
    int32_t value;  // a background table position or a skin id; -1 random
    int32_t gameKind;
    const char* cast;
    int32_t pattern;
};
class OptionPreviewTest : public LayerControlsTest, public ::testing::WithParamInterface<PreviewCase> {};

// The pictures beside the option rows: the value's own picture, the random picture for -1,
// and for the mixed game the four-block skin 0 as a picture of its own.
TEST_P(OptionPreviewTest, EachRowShowsThePictureOfItsValue) {
    const PreviewCase& c = GetParam();
    LayerControlOptionSet previews;
    previews.Bind(player_->GetLayer("pos_picset"), LayerControlBase::kCommonProject);
    ASSERT_TRUE(previews.IsBound());
    const std::string what = c.what;
    if (what == "background") previews.ShowBackgroundPreview(c.value);
    if (what == "blob") previews.ShowBlobSkinPreview(c.value);
    if (what == "four-block") previews.ShowFourBlockSkinPreview(c.value, c.gameKind);
    EXPECT_EQ(previews.GetLayer().GetCast(c.cast).Get()->GetCropIndex(0), c.pattern);
    if (what != "background") {
        const std::string second = std::string(c.cast) + "_1";
        EXPECT_EQ(previews.GetLayer().GetCast(second).Get()->GetCropIndex(0), c.pattern) << second;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OptionPreviewTest,
                         ::testing::Values(PreviewCase{"background", 5, 1, "pic_bg", 5},
                                           PreviewCase{"background", -1, 1, "pic_bg", 42},
                                           PreviewCase{"blob", 3, 1, "skin_gm", 3},
                                           PreviewCase{"blob", -1, 1, "skin_gm", 17},
                                           PreviewCase{"four-block", 0, 9, "skin_kl", 17},
                                           PreviewCase{"four-block", 0, 1, "skin_kl", 0},
                                           PreviewCase{"four-block", 2, 9, "skin_kl", 2},
                                           PreviewCase{"four-block", -1, 9, "skin_kl", 16}));

}  // namespace app::ui::PreGameSetting
