#include "src/ui/fieldlayout/ui_field_layout_bigbang.h"
#include "src/ui/fieldlayout/ui_field_layout_classic.h"
#include "src/ui/fieldlayout/ui_field_layout_mix.h"
#include "src/ui/fieldlayout/ui_field_layout_tokoton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/game/mode/ability/ability_manager.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/param/ui_ability_duel_param.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace app::ui::fieldlayout {
namespace {

// The layers a layout drove, as a person would see them: shown or not, the animations played
// and patterns applied in order, cast texts and shown casts, and where a frame follows.
class RecordingLayout final : public FieldLayoutView {
public:
    struct Layer {
        bool visible = false;
        std::vector<std::string> log;
        std::map<std::string, std::string> texts;
        std::map<std::string, bool> castShown;
        std::map<std::string, int32_t> crops;
        std::optional<FollowPosition> follow;
        std::vector<std::optional<FollowPosition>> follows;
        std::map<std::string, FollowPosition> castAt;
        std::map<std::string, float> castScaleX;
    };

    bool HasLayer(uint32_t, uint32_t) const override { return true; }
    void SetVisible(uint32_t s, uint32_t id, bool visible) override { layers[{s, id}].visible = visible; }
    bool IsVisible(uint32_t s, uint32_t id) const override {
        const auto it = layers.find({s, id});
        return it != layers.end() && it->second.visible;
    }
    void Play(uint32_t s, uint32_t id, std::string_view a) override { layers[{s, id}].log.emplace_back(a); }
    void ApplyPattern(uint32_t s, uint32_t id, std::string_view a) override {
        layers[{s, id}].log.push_back("=" + std::string(a));
    }
    void SetCastVisible(uint32_t s, uint32_t id, std::string_view c, bool v) override {
        layers[{s, id}].castShown[std::string(c)] = v;
    }
    void SetCastText(uint32_t s, uint32_t id, std::string_view c, std::string_view t) override {
        layers[{s, id}].texts[std::string(c)] = std::string(t);
    }
    void SetCastCrop(uint32_t s, uint32_t id, std::string_view c, int32_t crop) override {
        layers[{s, id}].crops[std::string(c)] = crop;
    }
    FollowPosition GetCastPosition(uint32_t s, uint32_t id, std::string_view) const override {
        return {static_cast<float>(100 * s + id), 10.0f, 0.0f, 1.0f};
    }
    void SetFollowPosition(uint32_t s, uint32_t id, const FollowPosition* p) override {
        Layer& layer = layers[{s, id}];
        layer.follow = p != nullptr ? std::optional<FollowPosition>(*p) : std::nullopt;
        layer.follows.push_back(layer.follow);
    }
    void SetCastPosition(uint32_t s, uint32_t id, std::string_view c, const FollowPosition& p) override {
        layers[{s, id}].castAt[std::string(c)] = p;
    }
    void SetCastTurn(uint32_t s, uint32_t id, std::string_view c, float, float scaleX) override {
        layers[{s, id}].castScaleX[std::string(c)] = scaleX;
    }

    Layer& At(LayerKey key) { return layers[{key.sprite, key.id}]; }
    std::map<std::pair<uint32_t, uint32_t>, Layer> layers;
};

LayerKey Key(uint32_t kind, uint32_t position) { return UIFieldLayoutClassic::LayerOf(kind, position); }

class ClassicLayoutTest : public ::testing::Test {
protected:
    ClassicLayoutTest() { GameState::Reset(); }
};

// A blob player on the left against a four-block player on the right, before any match.
TEST_F(ClassicLayoutTest, EachSideShowsTheLayersOfItsPlayersStyleNumberedAfterIt) {
    uint32_t seat = 1;
    GetPlayerSetup(&seat)->klotLevel = 0x4000;
    GetPlayerSetup(&seat)->iconChara = 75;
    GetPlayerSetup(&seat)->iconBg = 12;
    GetPlayerSetup(&seat)->iconFrame = 166;
    GetGameState()->gameKind = Gumo::kKindGumoVersusKlotan;
    GetGameState()->playerCount = 2;
    RecordingLayout view;
    UIFieldLayoutClassic layout(&view, 2);
    layout.OnAddedToWorld();
    EXPECT_TRUE(view.At(Key(1, 0)).visible) << "blob frame, left";
    EXPECT_FALSE(view.At(Key(7, 0)).visible);
    EXPECT_FALSE(view.At(Key(8, 0)).visible);
    EXPECT_TRUE(view.At(Key(8, 1)).visible) << "four-block frame with gauge, right";
    EXPECT_FALSE(view.At(Key(1, 1)).visible);
    EXPECT_TRUE(view.At(Key(6, 1)).visible);
    EXPECT_FALSE(view.At(Key(0, 1)).visible);
    EXPECT_TRUE(view.At(Key(9, 1)).visible);
    EXPECT_FALSE(view.At(Key(2, 1)).visible);
    EXPECT_EQ(view.At(Key(1, 0)).log.front(), "typ_1p");
    EXPECT_EQ(view.At(Key(14, 1)).log.front(), "typ_2p");
    // The score goes on the shown line only.
    EXPECT_EQ(view.At(Key(2, 0)).texts["score_1p"], "00000000");
    EXPECT_TRUE(view.At(Key(9, 0)).texts.empty());
    EXPECT_FALSE(view.At(Key(14, 0)).castShown["voice_chat_icon"]);
    EXPECT_FALSE(view.At(Key(7, 1)).castShown["HoldDisable"]);
    // Each plate shows its player's icon; a part without a texture keeps the plate's.
    EXPECT_EQ(view.At(Key(14, 0)).crops, (std::map<std::string, int32_t>{{"icon_bg", 0}, {"icon_chara", 0}, {"icon_frame", 0}}));
    EXPECT_EQ(view.At(Key(14, 1)).crops, (std::map<std::string, int32_t>{{"icon_bg", 2}, {"icon_chara", 35}}));

    layout.OnUpdateScore(1, 4321);
    EXPECT_EQ(view.At(Key(9, 1)).texts["score_2p"], "00004321");
    layout.OnUpdateHold(false, -1);
    EXPECT_TRUE(view.At(Key(8, 0)).castShown["HoldDisable"]);
    EXPECT_TRUE(view.At(Key(7, 1)).castShown["HoldDisable"]);
    layout.OnUpdateHold(true, 1);
    EXPECT_FALSE(view.At(Key(7, 1)).castShown["HoldDisable"]);
    EXPECT_TRUE(view.At(Key(7, 0)).castShown["HoldDisable"]);

    const FieldFrameFollow* follow = layout.GetFollow(1);
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->frame.id, Key(8, 1).id);
    EXPECT_EQ(follow->base[0], 100.0f * Key(8, 1).sprite + Key(8, 1).id);
}

TEST_F(ClassicLayoutTest, AStyleChangePutsTheOldFrameBackAndFollowsTheNewOne) {
    GetGameState()->gameKind = Gumo::kKindNormal;
    GetGameState()->playerCount = 1;
    RecordingLayout view;
    UIFieldLayoutClassic layout(&view, 1);
    layout.OnAddedToWorld();
    uint32_t seat = 0;
    GetPlayerSetup(&seat)->klotLevel = 0x4000;
    layout.OnChangeStyle(0);
    const RecordingLayout::Layer& old = view.At(Key(1, 0));
    ASSERT_EQ(old.follows.size(), 2u);
    ASSERT_TRUE(old.follows[0].has_value());
    EXPECT_EQ((*old.follows[0])[0], 1.0f) << "back at its rest position once";
    EXPECT_FALSE(old.follows[1].has_value()) << "then let go";
    EXPECT_FALSE(old.visible);
    EXPECT_TRUE(view.At(Key(7, 0)).visible) << "every player four-block: the plain frame";
    EXPECT_EQ(layout.GetFollow(0)->frame.id, Key(7, 0).id);
}

// Frames follow their fields in a live match; the right-hand player is numbered by its side.
TEST_F(ClassicLayoutTest, InAMatchFramesFollowTheirFieldsAndTheGaugeStaysEmptyForBlobs) {
    Gumo::P2P::HeadlessMatch::Setup setup;
    setup.gameKind = Gumo::kKindNormal;
    setup.displays = true;
    Gumo::P2P::HeadlessMatch match(setup);
    for (int i = 0; i < 120; ++i) match.Step();
    RecordingLayout view;
    UIFieldLayoutClassic layout(&view, 2);
    layout.OnAddedToWorld();
    for (int i = 0; i < 3; ++i) {
        match.Step();
        layout.Update();
    }
    for (uint32_t side = 0; side < 2; ++side) {
        const RecordingLayout::Layer& frame = view.At(Key(1, side));
        ASSERT_TRUE(frame.follow.has_value()) << side;
        EXPECT_TRUE(frame.crops.empty()) << "no gauge for a blob player";
    }
}

TEST_F(ClassicLayoutTest, FourPlayersBlankTheSeatsNobodySitsIn) {
    GetGameState()->gameKind = Gumo::kKindGumoVersusKlotan;
    GetGameState()->playerCount = 3;
    uint32_t seat = 0;
    GetPlayerSetup(&seat)->control = static_cast<uint16_t>(2u << 10);
    RecordingLayout view;
    UIFieldLayoutClassic4p layout(&view, 3);
    layout.OnAddedToWorld();
    const std::vector<std::string> blank{"=PRM_blank", "loop"};
    EXPECT_EQ(view.layers[std::make_pair(0u, 3u)].log, blank);
    EXPECT_EQ(view.layers[std::make_pair(0u, 7u)].log, blank);
    EXPECT_EQ(view.layers[std::make_pair(1u, 3u)].log, blank);
    EXPECT_EQ(view.layers[std::make_pair(0u, 2u)].log, (std::vector<std::string>{"loop", "=PRM_gumo"}));
    EXPECT_EQ(view.layers[std::make_pair(1u, 0u)].texts["score_4p"], "00000000");
    EXPECT_EQ(view.layers[std::make_pair(1u, 0u)].log.back(), "=PRM_heart");
    EXPECT_FALSE(view.layers[std::make_pair(1u, 1u)].castShown["team_icon"]);
    const FieldFrameFollow* follow = layout.GetFollow(2);
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->grid);
    EXPECT_EQ(follow->frame.id, 6u);
}

// The mixed four-player layout keeps every frame as authored (no style pattern, no gauge cell
// lit however much attack a player holds) and plays an empty seat's grid cell blank.
TEST_F(ClassicLayoutTest, FourMixedPlayersTakeNoStylesAndNoGauges) {
    GetGameState()->gameKind = Gumo::kKindMixed7;
    GetGameState()->playerCount = 3;
    RecordingLayout view;
    UIFieldLayoutMix4p layout(&view, 3);
    layout.OnAddedToWorld();
    layout.Update();
    for (uint32_t p = 0; p < 3; ++p) {
        EXPECT_EQ(view.layers[std::make_pair(0u, p)].log, (std::vector<std::string>{"loop"})) << p;
        EXPECT_EQ(view.layers[std::make_pair(0u, p + 4)].log, (std::vector<std::string>{"loop"})) << p;
        EXPECT_TRUE(view.layers[std::make_pair(0u, p + 4)].crops.empty()) << p;
        EXPECT_EQ(view.layers[std::make_pair(1u, p)].texts["score_4p"], "00000000") << p;
    }
    const std::vector<std::string> blank{"=PRM_blank", "loop"};
    EXPECT_EQ(view.layers[std::make_pair(0u, 3u)].log, blank);
    EXPECT_EQ(view.layers[std::make_pair(0u, 7u)].log, (std::vector<std::string>{"PRM_blank"}));
    EXPECT_EQ(view.layers[std::make_pair(1u, 3u)].log, blank);
    const FieldFrameFollow* follow = layout.GetFollow(1);
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->grid);
}

// The four-player big-bang layout: hold covers stay shown whatever the rules say, no score is
// written, the plates' "hp" bar is off, and an empty seat is blanked in all three sprites.
TEST_F(ClassicLayoutTest, FourBigBangPlayersKeepTheirHoldCoversAndShowNoScore) {
    GetGameState()->gameKind = Gumo::kKindBigBang;
    GetGameState()->playerCount = 3;
    RecordingLayout view;
    UIFieldLayoutBigbang4p layout(&view, 3);
    layout.OnAddedToWorld();
    layout.OnUpdateHold(true, -1);
    layout.OnUpdateScore(0, 1234);
    layout.Update();
    for (uint32_t p = 0; p < 3; ++p) {
        EXPECT_TRUE(view.layers[std::make_pair(0u, p)].castShown["HoldDisable"]) << p;
        EXPECT_FALSE(view.layers[std::make_pair(2u, p)].castShown["hp"]) << p;
        EXPECT_TRUE(view.layers[std::make_pair(2u, p)].texts.empty()) << p;
        EXPECT_EQ(view.layers[std::make_pair(1u, p)].log, (std::vector<std::string>{"loop", "=PRM_gumo"})) << p;
    }
    const std::vector<std::string> blank{"=PRM_blank", "loop"};
    for (uint32_t sprite = 0; sprite < 3; ++sprite) EXPECT_EQ(view.layers[std::make_pair(sprite, 3u)].log, blank) << sprite;
    const FieldFrameFollow* follow = layout.GetFollow(2);
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->grid);
    EXPECT_EQ(follow->frame.sprite, UIFieldLayoutBigbang4p::kSpriteGrid);
    EXPECT_EQ(follow->frame.id, 2u);
}

// The endless layout of three or four players: seats past the player count stay hidden; a blob
// endless plate shows its score and plays "count" once for each hundred thousand passed, once
// for a jump past several; a four-block endless plate hides its score and writes none.
TEST_F(ClassicLayoutTest, FourEndlessPlayersCountTheirHundredThousands) {
    struct Case {
        int32_t kind;
        bool scores;
    };
    for (const Case c : {Case{Gumo::kKindNormal, true}, Case{Gumo::kKindMarathon, false}}) {
        GetGameState()->gameKind = c.kind;
        GetGameState()->playerCount = 3;
        RecordingLayout view;
        UIFieldLayoutTokoton4p layout(&view, 3);
        layout.OnAddedToWorld();
        const auto user = [&](uint32_t p) -> RecordingLayout::Layer& { return view.layers[std::make_pair(2u, p)]; };
        EXPECT_FALSE(view.IsVisible(0, 3)) << c.kind;
        EXPECT_FALSE(view.IsVisible(2, 3)) << c.kind;
        EXPECT_EQ(view.layers[std::make_pair(0u, 3u)].log, (std::vector<std::string>{"=PRM_blank", "loop"}));
        EXPECT_EQ(user(0).castShown["score_4p"], c.scores) << c.kind;
        if (!c.scores) {
            layout.Update();
            EXPECT_TRUE(user(0).texts.empty()) << c.kind;
            continue;
        }
        EXPECT_EQ(user(0).texts["score_4p"], "00000000");
        layout.ShowScore(0, 50000);
        layout.ShowScore(0, 250000);
        layout.ShowScore(0, 260000);
        EXPECT_EQ(layout.GetPassedSteps(0), 2u);
        EXPECT_EQ(std::count(user(0).log.begin(), user(0).log.end(), "count"), 1);
        EXPECT_EQ(user(0).texts["score_4p"], "00260000");
        layout.ShowScore(0, 300000);
        EXPECT_EQ(std::count(user(0).log.begin(), user(0).log.end(), "count"), 2);
    }
}

// The endless layout on the classic project: with one player only the left side, with two
// both sides' frames, next areas and plates; never a score line, whatever the rules report.
TEST_F(ClassicLayoutTest, EndlessLayoutsShowTheirPlayersSidesWithoutScores) {
    struct Case {
        uint32_t players;
        std::vector<uint32_t> shown;
    };
    const Case cases[] = {
        {1, {0, 1, 14}},
        {2, {0, 1, 3, 4, 14, 15}},
    };
    for (const Case& c : cases) {
        GameState::Reset();
        GetGameState()->gameKind = Gumo::kKindNormal;
        GetGameState()->playerCount = static_cast<int32_t>(c.players);
        RecordingLayout view;
        UIFieldLayoutTokoton layout(&view, c.players);
        layout.OnAddedToWorld();
        layout.OnUpdateScore(0, 1234);
        std::vector<uint32_t> shown;
        for (uint32_t id = 0; id < kClassicLayerKinds; ++id) {
            const uint32_t sprite = ClassicLayerSprite(id);
            if (view.IsVisible(sprite, id)) shown.push_back(id);
            EXPECT_TRUE(view.layers[std::make_pair(sprite, id)].texts.empty()) << id;
        }
        EXPECT_EQ(shown, c.shown) << c.players << " players";
        for (uint32_t p = 0; p < c.players; ++p) {
            const FieldFrameFollow* follow = layout.GetFollow(p);
            ASSERT_NE(follow, nullptr);
            EXPECT_EQ(follow->frame.id, ClassicLayerId(1, p)) << "the blob frame of the player's side";
        }
        EXPECT_EQ(view.At(Key(1, 0)).log.front(), "typ_1p");
    }
}

// The skill-battle layout: the classic scheme, but next areas stay put; a one-player battle or a
// lesson keeps only the left-hand frames and next areas, and the boss battle keeps the right
// plate's voice-chat icon, where story battles number the right-hand player 8.
TEST_F(ClassicLayoutTest, ASkillBattleKeepsItsNextAreasAndOneSideForOnePlayer) {
    struct Case {
        int32_t kind;
        int32_t context;
        uint32_t players;
        bool rightShown;
        bool rightVoiceHidden;
    };
    const Case cases[] = {{Gumo::kKindSkillBattle, 0, 2, true, true},
                          {Gumo::kKindSkillBattle, 0, 1, false, true},
                          {Gumo::kKindSkillBattle, Gumo::kContextLesson, 2, false, true},
                          {Gumo::kKindSkillBattleBoss, 0, 2, true, false}};
    for (const Case& c : cases) {
        GameState::Reset();
        GetGameState()->gameKind = c.kind;
        GetGameState()->playContext = c.context;
        GetGameState()->playerCount = static_cast<int32_t>(c.players);
        RecordingLayout view;
        UIFieldLayoutAbilityDuel layout(&view, c.players);
        layout.OnAddedToWorld();
        const std::string name = std::to_string(c.kind) + "/" + std::to_string(c.context) + "/" + std::to_string(c.players);
        EXPECT_TRUE(view.At(Key(1, 0)).visible) << name;
        EXPECT_TRUE(view.At(Key(0, 0)).visible) << name;
        for (uint32_t kind : {1u, 0u, 14u}) EXPECT_EQ(view.At(Key(kind, 1)).visible, c.rightShown) << name << " " << kind;
        EXPECT_EQ(view.At(Key(2, 0)).visible, c.rightShown) << name << ": id 2 is hidden with the right side";
        EXPECT_EQ(view.At(Key(14, 1)).castShown.count("voice_chat_icon") != 0, c.rightVoiceHidden) << name;
        const FieldFrameFollow* follow = layout.GetFollow(0);
        ASSERT_NE(follow, nullptr);
        EXPECT_EQ(follow->frame.id, Key(1, 0).id);
        EXPECT_FALSE(follow->next.valid) << "the next area stays put";
    }
    GetGameState()->gameKind = Gumo::kKindSkillBattle;
    GetGameState()->playContext = Gumo::kContextStory;
    RecordingLayout view;
    UIFieldLayoutAbilityDuel layout(&view, 2);
    layout.OnAddedToWorld();
    EXPECT_EQ(view.At(Key(1, 1)).log.front(), "typ_8p");
    layout.OnUpdateScore(1, 77);
    EXPECT_EQ(view.At(Key(2, 1)).texts["score_8p"], "00000077");
}

// The HP alert levels: the first level whose HP fraction border is not below the fraction.
TEST(AbilityDuelAlertTest, TheFirstLevelWhoseBorderIsNotBelowTheFractionApplies) {
    app::rfl::UIAbilityDuelParam param;
    param.alertParams[0].hpRateBoarder = 0.1f;
    param.alertParams[1].hpRateBoarder = 0.25f;
    param.alertParams[2].hpRateBoarder = 0.5f;
    const struct {
        float fraction;
        int32_t level;
    } cases[] = {{0.3f, 2}, {0.2f, 1}, {0.05f, 0}, {0.1f, 0}, {0.0f, 0}, {0.6f, -1}, {1.0f, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(UIFieldLayoutAbilityDuel::FindAlertLevel(&param, c.fraction), c.level) << c.fraction;
    }
    EXPECT_EQ(UIFieldLayoutAbilityDuel::FindAlertLevel(nullptr, 0.0f), -1) << "no parameters, no alert";
}

// At its start the skill-battle layout puts each player's frame in the HP state of the player's
// hit points: a player low on them pulses; a healthy one, and any without parameters, does not.
TEST_F(ClassicLayoutTest, ASkillBattleFrameStartsInTheHpStateOfItsPlayer) {
    Gumo::P2P::HeadlessMatch::Setup setup;
    setup.gameKind = Gumo::kKindSkillBattle;
    Gumo::P2P::HeadlessMatch match(setup);
    for (int i = 0; i < 120; ++i) match.Step();
    Gumo::MatchContextScope scope(&match.GetContext());
    Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(mode->GetMember(), nullptr);
    Ability::GameMode::AbilityPlayerStatus& low = mode->GetMember()->MutableStatus(1);
    ASSERT_GT(low.maxHp, 0u);
    low.hp = low.maxHp / 5;
    app::rfl::UIAbilityDuelParam param;
    const char* names[] = {"danger", "warning", "caution"};
    const float borders[] = {0.1f, 0.25f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        param.alertParams[i].hpRateBoarder = borders[i];
        param.alertParams[i].animationName.Attach(0, const_cast<char*>(names[i]));
    }
    for (const bool given : {true, false}) {
        RecordingLayout view;
        UIFieldLayoutAbilityDuel layout(&view, 2);
        if (given) layout.SetUiParam(&param);
        layout.OnAddedToWorld();
        const std::vector<std::string>& right = view.At(Key(1, 1)).log;
        const std::vector<std::string>& left = view.At(Key(1, 0)).log;
        EXPECT_EQ(std::count(right.begin(), right.end(), "warning"), given ? 1 : 0) << "a fifth of its HP";
        for (const char* name : names) EXPECT_EQ(std::count(left.begin(), left.end(), name), 0) << "full HP";
    }
    for (auto& alert : param.alertParams) alert.animationName.Attach(0, nullptr);
}

// The big-bang layout: each side shows the frame and next area of its player's style, never the
// hit-point bars; the four-block hold cover stays shown. Scores are lines of the story's battles
// only: elsewhere the score lines stay hidden and a score message changes nothing.
TEST_F(ClassicLayoutTest, BigBangSidesShowTheirStyleAndScoresOnlyInTheStory) {
    for (const int32_t context : {0, static_cast<int32_t>(Gumo::kContextStory)}) {
        GameState::Reset();
        uint32_t seat = 1;
        GetPlayerSetup(&seat)->klotLevel = 0x4000;
        GetGameState()->gameKind = Gumo::kKindBigBang;
        GetGameState()->playContext = context;
        GetGameState()->playerCount = 2;
        RecordingLayout view;
        UIFieldLayoutBigbang layout(&view, 2);
        layout.OnAddedToWorld();
        const auto at = [&](uint32_t kind, uint32_t side) -> RecordingLayout::Layer& {
            return view.At(UIFieldLayoutBigbang::LayerOf(kind, side));
        };
        const bool story = context == Gumo::kContextStory;
        EXPECT_TRUE(at(1, 0).visible) << context;
        EXPECT_FALSE(at(9, 0).visible) << context;
        EXPECT_TRUE(at(9, 1).visible) << "four-block, plain frame in big bang";
        EXPECT_FALSE(at(1, 1).visible);
        EXPECT_TRUE(at(8, 1).visible);
        EXPECT_FALSE(at(0, 1).visible);
        for (uint32_t side = 0; side < 2; ++side) {
            EXPECT_FALSE(at(2, side).visible) << side;
            EXPECT_FALSE(at(10, side).visible) << side;
            EXPECT_TRUE(at(9, side).castShown["HoldDisable"]) << side;
            EXPECT_TRUE(at(16, side).visible) << "name plate";
        }
        EXPECT_EQ(at(3, 0).visible, story);
        EXPECT_EQ(at(11, 1).visible, story);
        EXPECT_FALSE(at(3, 1).visible);
        layout.OnUpdateScore(1, 4321);
        EXPECT_EQ(at(11, 1).texts.count("score_2p") != 0, story) << context;
        if (story) {
            EXPECT_EQ(at(11, 1).texts["score_2p"], "00004321");
        }
        EXPECT_EQ(at(16, 0).log.front(), "typ_1p");
        EXPECT_EQ(at(16, 1).log.front(), "typ_2p");
        ASSERT_NE(layout.GetFollow(1), nullptr);
        EXPECT_EQ(layout.GetFollow(1)->frame.id, BigbangLayerId(9, 1));
        EXPECT_EQ(layout.GetFollow(1)->next.id, BigbangLayerId(8, 1));
    }
}

// The mixed layout: a match of one player, or a lesson, keeps no right-hand side; a lesson
// shows no left-hand plate and no score. Scores go on the score line of the player's side,
// holds on the cover of its side.
TEST_F(ClassicLayoutTest, MixedSidesHideWhatOnePlayerAndALessonDoNotUse) {
    struct Case {
        uint32_t players;
        int32_t context;
        bool right;
        bool leftPlate;
    };
    for (const Case c : {Case{2, 0, true, true}, Case{1, 0, false, true}, Case{2, Gumo::kContextLesson, false, false}}) {
        GameState::Reset();
        GetGameState()->gameKind = Gumo::kKindMixed7;
        GetGameState()->playContext = c.context;
        GetGameState()->playerCount = static_cast<int32_t>(c.players);
        RecordingLayout view;
        UIFieldLayoutMix layout(&view, c.players);
        layout.OnAddedToWorld();
        const std::string name = std::to_string(c.players) + "/" + std::to_string(c.context);
        for (uint32_t sprite = 0; sprite < 4; ++sprite) {
            EXPECT_TRUE(sprite == UIFieldLayoutMix::kSpriteUser || view.IsVisible(sprite, 0)) << name << " " << sprite;
            EXPECT_EQ(view.IsVisible(sprite, 1), c.right) << name << " " << sprite;
        }
        EXPECT_EQ(view.IsVisible(UIFieldLayoutMix::kSpriteUser, 0), c.leftPlate) << name;
        EXPECT_EQ(view.IsVisible(UIFieldLayoutMix::kSpriteUser, 2), c.leftPlate) << name << ": left score";
        EXPECT_EQ(view.IsVisible(UIFieldLayoutMix::kSpriteUser, 3), c.right) << name << ": right score";
        EXPECT_FALSE(view.layers[std::make_pair(UIFieldLayoutMix::kSpriteCover, 0u)].castShown["HoldDisable"]) << name;
        const auto& numbered = view.layers[std::make_pair(UIFieldLayoutMix::kSpriteNext, 0u)].log;
        EXPECT_EQ(numbered.empty(), c.context == Gumo::kContextLesson) << name << ": a lesson numbers nothing";
    }
    GameState::Reset();
    GetGameState()->gameKind = Gumo::kKindMixed8;
    GetGameState()->playerCount = 2;
    RecordingLayout view;
    UIFieldLayoutMix layout(&view, 2);
    layout.OnAddedToWorld();
    layout.OnUpdateScore(1, 900);
    EXPECT_EQ(view.layers[std::make_pair(UIFieldLayoutMix::kSpriteUser, 3u)].texts["score_2p"], "00000900");
    layout.OnUpdateFormula(0, 40, 3);
    EXPECT_EQ(view.layers[std::make_pair(UIFieldLayoutMix::kSpriteUser, 2u)].texts["score_1p"], "  40\u00d7  3");
    layout.OnUpdateHold(false, 1);
    EXPECT_TRUE(view.layers[std::make_pair(UIFieldLayoutMix::kSpriteCover, 1u)].castShown["HoldDisable"]);
    EXPECT_FALSE(view.layers[std::make_pair(UIFieldLayoutMix::kSpriteCover, 0u)].castShown["HoldDisable"]);
    EXPECT_EQ(layout.GetFollow(2), nullptr);
}

// In a live mixed match the hold box moves with its frame: by as much as the frame moved from
// its rest, from the box's own rest.
TEST_F(ClassicLayoutTest, AMixedHoldBoxFollowsItsFrame) {
    Gumo::P2P::HeadlessMatch::Setup setup;
    setup.gameKind = Gumo::kKindMixed7;
    setup.displays = true;
    Gumo::P2P::HeadlessMatch match(setup);
    for (int i = 0; i < 120; ++i) match.Step();
    RecordingLayout view;
    UIFieldLayoutMix layout(&view, 2);
    layout.OnAddedToWorld();
    match.Step();
    layout.Update();
    for (uint32_t p = 0; p < 2; ++p) {
        const FieldFrameFollow* follow = layout.GetFollow(p);
        ASSERT_NE(follow, nullptr);
        const uint32_t side = GetPlayerPosition(p);
        const auto& cover = view.layers[std::make_pair(UIFieldLayoutMix::kSpriteCover, side)];
        ASSERT_EQ(cover.castAt.count("pos_hold"), 1u) << p;
        const FollowPosition rest = view.GetCastPosition(UIFieldLayoutMix::kSpriteCover, side, "pos_hold");
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(cover.castAt.at("pos_hold")[i], rest[i] + follow->current[i] - follow->base[i]) << p << " " << i;
        }
        EXPECT_EQ(cover.castScaleX.count("pos_hold"), 1u) << "turned with the field";
        EXPECT_TRUE(cover.castShown.at("next")) << p;
    }
}

// A mixed layout started again for a new game shows what a layout made for it would: scores
// back at zero and each hold box, moved, turned and hidden by the last game, back at its rest,
// unturned and shown, with nothing made.
TEST_F(ClassicLayoutTest, AMixedLayoutStartedAgainPutsItsScoresAndHoldBoxesBack) {
    GetGameState()->gameKind = Gumo::kKindMixedActive;
    GetGameState()->playerCount = 2;
    RecordingLayout view;
    UIFieldLayoutMix layout(&view, 2);
    layout.OnAddedToWorld();
    ASSERT_TRUE(layout.CanStartAgain());
    const FieldFrameFollow* follow = layout.GetFollow(0);
    constexpr FollowPosition kMoved{999.0f, -999.0f, 0.0f, 1.0f};
    for (uint32_t side = 0; side < 2; ++side) {
        layout.OnUpdateScore(side, 900);
        RecordingLayout::Layer& cover = view.layers[std::make_pair(UIFieldLayoutMix::kSpriteCover, side)];
        cover.castAt["pos_hold"] = kMoved;
        cover.castAt["pos_next"] = kMoved;
        cover.castScaleX["pos_hold"] = -1.0f;
        for (const char* cast : {"hold", "add", "next"}) cover.castShown[cast] = false;
    }
    layout.StartAgain();
    EXPECT_EQ(layout.GetFollow(0), follow) << "the frames' follows are kept";
    for (uint32_t p = 0; p < 2; ++p) {
        const uint32_t side = GetPlayerPosition(p);
        const std::string score = "score_" + std::to_string(GetPlayerNumber(p)) + "p";
        EXPECT_EQ(view.layers[std::make_pair(UIFieldLayoutMix::kSpriteUser, side + 2)].texts[score], "00000000") << p;
        RecordingLayout::Layer& cover = view.layers[std::make_pair(UIFieldLayoutMix::kSpriteCover, side)];
        for (const char* cast : {"pos_hold", "pos_next"}) {
            EXPECT_EQ(cover.castAt[cast], view.GetCastPosition(UIFieldLayoutMix::kSpriteCover, side, cast)) << p << cast;
        }
        EXPECT_EQ(cover.castScaleX["pos_hold"], 1.0f) << p;
        for (const char* cast : {"hold", "add", "next"}) EXPECT_TRUE(cover.castShown[cast]) << p << " " << cast;
        EXPECT_EQ(layout.GetFollow(p)->current, layout.GetFollow(p)->base) << p;
    }
}

}  // namespace
}  // namespace app::ui::fieldlayout
