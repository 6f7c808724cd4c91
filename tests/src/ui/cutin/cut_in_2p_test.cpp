// The drawn cut-ins of a match on the real cut-in layouts: which scene a chain step or a
// four-block clear shows, where and at which draw priorities, the finishing cut-ins' overlap,
// the voices they queue, and what goes when.
#include "src/ui/cutin/cut_in_2p.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/framework/game/game_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/project.h"
#include "src/graphic/layout/orvanite_layer_ref.h"
#include "engine/ui/text/ui_text_interface.h"
#include "src/game/rules/game_kind.h"
#include "src/graphic/layout/orvanite_scene_player.h"
#include "src/ui/cutin/cut_in_rules.h"
#include "tests/src/ui/cutin/effect_layout_pack.h"
#include "tests/src/ui/cutin/expect_same_scene.h"

namespace cutin_test {
namespace {

using Gumo::P2P::CutIn2P;
using Gumo::P2P::MatchCutInSetup;
using Gumo::CutIn::CutInRules;

constexpr uint32_t kNone = CutIn2P::kNoEntry;

class CutIn2PTest : public EffectLayoutPackTest {
protected:
    void ReleaseLayouts() override { cutIns_.reset(); }

    // Seat p sits on display index p with character p (seat 0 with `firstCharacter`).
    CutIn2P& Make(uint32_t players, int32_t gameKind = Gumo::kKindNormal, uint8_t firstCharacter = 0) {
        cutIns_ = MakeNew(players, gameKind, firstCharacter);
        return *cutIns_;
    }

    std::unique_ptr<CutIn2P> MakeNew(uint32_t players, int32_t gameKind = Gumo::kKindNormal,
                                     uint8_t firstCharacter = 0) {
        MatchCutInSetup setup;
        setup.gameKind = gameKind;
        setup.playerCount = players;
        for (uint32_t p = 0; p < players && p < MatchCutInSetup::kSeats; ++p) {
            setup.seats[p].character = static_cast<uint8_t>(p);
            setup.seats[p].displayIndex = static_cast<uint8_t>(p);
        }
        setup.seats[0].character = firstCharacter;
        return std::make_unique<CutIn2P>(nullptr, world_.Game(), setup);
    }

    // One frame of a player's shown scenes, then of the cut-ins.
    static void Step(CutIn2P& cutIns, uint32_t player) {
        for (OrvaniteScenePlayer* scene : {cutIns.GetMain(player), cutIns.GetFrame(player), cutIns.GetFade(player)}) {
            if (scene != nullptr) scene->Update();
        }
        cutIns.Update();
    }

    // Plays a player's main scene on until its animations have ended.
    static void PlayOut(OrvaniteScenePlayer* main) {
        for (int i = 0; i < 1000 && main != nullptr && !main->AreAnimationsEnded(); ++i) main->Update();
    }

    static float PosX(OrvaniteScenePlayer* main, const char* layer) {
        Orvanite::Cast* pos = main->GetLayer(layer).FindCast("pos");
        return pos != nullptr ? pos->GetWorldPosition()[0] : -1.0f;
    }

    std::unique_ptr<CutIn2P> cutIns_;
};

// A normal two-player match's chain steps: the third step on shows a finishing cut-in, the
// sixth and seventh the big ones with their dimming; every step queues its voice.
TEST_F(CutIn2PTest, ChainStepsShowTheirCutInsAtTheirPriorities) {
    struct Case {
        uint32_t step;
        uint32_t entry;
        uint8_t voice;
        uint16_t delay;
        uint8_t main, frame;
        bool fade;
    };
    const Case cases[] = {
        {1, kNone, 0, 10, 0, 0, false},   {2, kNone, 1, 10, 0, 0, false},  {3, 2, 6, 8, 82, 84, false},
        {4, 3, 7, 8, 82, 84, false},      {5, 4, 8, 8, 82, 84, false},     {6, 5, 9, 8, 17, 18, true},
        {7, 6, 10, 8, 17, 18, true},      {12, 6, 10, 8, 17, 18, true},
    };
    for (const Case& c : cases) {
        CutIn2P& cutIns = Make(2);
        cutIns.OnBlobChainStep(0, c.step, c.step, 0);
        EXPECT_EQ(cutIns.GetShownEntry(0), c.entry) << "step " << c.step;
        const CutIn2P::QueuedVoice voice = cutIns.GetQueuedVoice(0);
        EXPECT_EQ(voice.plays, 1u) << "step " << c.step;
        EXPECT_EQ(voice.voice, c.voice) << "step " << c.step;
        EXPECT_EQ(voice.interval, c.delay) << "step " << c.step;
        EXPECT_EQ(cutIns.GetShownEntry(1), kNone);
        if (c.entry == kNone) {
            EXPECT_EQ(cutIns.GetMain(0), nullptr);
            continue;
        }
        ASSERT_NE(cutIns.GetMain(0), nullptr) << "step " << c.step;
        ASSERT_NE(cutIns.GetFrame(0), nullptr) << "step " << c.step;
        EXPECT_EQ(cutIns.GetMain(0)->GetPriority(), c.main) << "step " << c.step;
        EXPECT_EQ(cutIns.GetFrame(0)->GetPriority(), c.frame) << "step " << c.step;
        EXPECT_EQ(cutIns.GetFade(0) != nullptr, c.fade) << "step " << c.step;
        if (c.fade) {
            EXPECT_EQ(cutIns.GetFade(0)->GetPriority(), 15);
        }
        EXPECT_FALSE(cutIns.GetMain(0)->IsHidden());
    }
}

// Four-block clears: the cut-in follows the table level, not the voice a special clear makes.
TEST_F(CutIn2PTest, FourBlockClearsShowTheTableLevelsCutIn) {
    struct Case {
        int32_t clears;
        uint32_t kind;
        uint32_t entry;
        uint8_t voice;
    };
    const Case cases[] = {{0, 0, kNone, 0}, {1, 0, 2, 6}, {1, 4, 2, 11}, {1, 5, 2, 39}, {3, 5, 4, 39}, {5, 0, 6, 10}};
    for (const Case& c : cases) {
        CutIn2P& cutIns = Make(2, Gumo::kKindGumoVersusKlotan);
        cutIns.OnKlotanClear(1, 0, c.clears, c.kind, 0);
        EXPECT_EQ(cutIns.GetShownEntry(1), c.entry) << c.clears << " clears, kind " << c.kind;
        EXPECT_EQ(cutIns.GetQueuedVoice(1).voice, c.voice) << c.clears << " clears, kind " << c.kind;
    }
}

// The side patterns put each player's cut-in over its own field, and the scene's animation
// keeps it there.
TEST_F(CutIn2PTest, EachSideShowsItsCutInOverItsOwnField) {
    CutIn2P& cutIns = Make(2);
    cutIns.ShowCutIn(0, 3);
    cutIns.ShowCutIn(1, 3);
    OrvaniteScenePlayer* left = cutIns.GetMain(0);
    OrvaniteScenePlayer* right = cutIns.GetMain(1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    for (int i = 0; i < 20; ++i) {
        left->Update();
        right->Update();
    }
    for (const char* layer : {"chara_bg", "alpha_1"}) {
        EXPECT_LT(PosX(left, layer) + 300.0f, PosX(right, layer)) << layer;
    }
}

// A finishing cut-in over the other player's one still playing draws above it; the older one
// fades out within seven frames and goes, the newer one stays.
TEST_F(CutIn2PTest, AnOverlappingFinishingCutInPushesTheOlderOneOut) {
    CutIn2P& cutIns = Make(2);
    cutIns.ShowCutIn(0, CutInRules::kKime4);
    EXPECT_EQ(cutIns.GetFadingPlayer(), -1);
    cutIns.ShowCutIn(1, CutInRules::kKime5);
    ASSERT_NE(cutIns.GetMain(1), nullptr);
    EXPECT_EQ(cutIns.GetMain(1)->GetPriority(), 19);
    EXPECT_EQ(cutIns.GetFrame(1)->GetPriority(), 20);
    EXPECT_EQ(cutIns.GetFade(1)->GetPriority(), 16);
    EXPECT_EQ(cutIns.GetFadingPlayer(), 0);
    EXPECT_EQ(cutIns.GetFade(0), nullptr) << "the older dimming goes at once";
    for (uint32_t frame = 1; frame < CutIn2P::kFadeFrames; ++frame) {
        cutIns.Update();
        EXPECT_NE(cutIns.GetMain(0), nullptr) << frame;
    }
    cutIns.Update();
    EXPECT_EQ(cutIns.GetMain(0), nullptr);
    EXPECT_EQ(cutIns.GetShownEntry(0), kNone);
    EXPECT_EQ(cutIns.GetFadingPlayer(), -1);
    EXPECT_EQ(cutIns.GetShownEntry(1), CutInRules::kKime5);

    // One that has played out is no longer overlapped.
    PlayOut(cutIns.GetMain(1));
    cutIns.ShowCutIn(0, CutInRules::kKime4);
    EXPECT_EQ(cutIns.GetMain(0)->GetPriority(), 17);
    EXPECT_EQ(cutIns.GetFadingPlayer(), -1);
}

// A cut-in goes once its scene has played out; the game's end takes every cut-in and voice.
TEST_F(CutIn2PTest, CutInsGoWhenPlayedOutOrReleased) {
    CutIn2P& cutIns = Make(2);
    cutIns.ShowCutIn(0, 2);
    cutIns.Update();
    ASSERT_NE(cutIns.GetMain(0), nullptr);
    PlayOut(cutIns.GetMain(0));
    cutIns.Update();
    EXPECT_EQ(cutIns.GetMain(0), nullptr);
    EXPECT_EQ(cutIns.GetFrame(0), nullptr);

    cutIns.OnBlobChainStep(1, 6, 6, 0);
    ASSERT_NE(cutIns.GetMain(1), nullptr);
    cutIns.ReleaseAll();
    EXPECT_EQ(cutIns.GetMain(1), nullptr);
    EXPECT_EQ(cutIns.GetFade(1), nullptr);
    EXPECT_EQ(cutIns.GetQueuedVoice(1).plays, 0u);
}

// A queued voice waits its interval, then plays its count, one interval apart.
TEST_F(CutIn2PTest, AQueuedVoiceCountsDownItsPlays) {
    // The sixth character's fourth chain step calls at level 4.
    constexpr uint8_t kRunCharacter = 6;
    CutIn2P& cutIns = Make(2, Gumo::kKindNormal, kRunCharacter);
    for (int i = 0; i < 2; ++i) cutIns.OnBlobChainStep(0, 4, 5, 0);  // two level-4 voices in a row...
    ASSERT_EQ(cutIns.GetQueuedVoice(0).voice, 4u);
    cutIns.OnBlobChainStep(0, 5, 5, 0);  // ...then a big one plays three times
    CutIn2P::QueuedVoice voice = cutIns.GetQueuedVoice(0);
    ASSERT_EQ(voice.plays, 3u);
    ASSERT_EQ(voice.interval, 8u);
    for (int frame = 1; frame <= 24; ++frame) {
        cutIns.Update();
        voice = cutIns.GetQueuedVoice(0);
        EXPECT_EQ(voice.plays, 3u - static_cast<uint32_t>(frame / 8)) << frame;
    }
}

// Which scene an entry shows by the match's player count, at which draw priority and where:
// the two-player cut-ins stand by their side patterns, the four-player ones and the win and
// lose pictures where the position project puts the seat's field (seat p sits on display
// index p). Matches of more than four players, the offset entry and the skill entries show
// nothing.
TEST_F(CutIn2PTest, EachEntryShowsItsSceneByThePlayerCount) {
    struct Case {
        uint32_t players;
        uint32_t seat;
        uint32_t entry;
        const char* scene;  // null: nothing shown
        uint8_t priority;
        float x, y, scale;  // the scene's placement (0, 0: by its side patterns)
    };
    const Case cases[] = {
        {1, 0, 1, "ui_1p_win", 82, 315, 330, 1.0f},   {1, 0, 0, "ui_1p_lose", 82, 315, 330, 1.0f},
        {1, 0, 2, "kime1", 82, 0, 0, 1.0f},           {2, 1, 0, "ui_1p_lose", 82, 965, 330, 1.0f},
        {2, 0, 1, "ui_1p_win", 82, 315, 330, 1.0f},   {2, 1, 7, "hangeki", 82, 0, 0, 1.0f},
        {2, 0, 5, "kime4", 17, 0, 0, 1.0f},           {3, 2, 2, "kime1", 84, 800, 250, 1.0f},
        {3, 1, 7, "hangeki", 82, 480, 250, 1.0f},     {3, 2, 1, "ui_1p_win", 84, 800, 330, 0.6f},
        {4, 3, 8, "dam", 84, 1120, 250, 1.0f},        {4, 0, 6, "kime5", 84, 160, 250, 1.0f},
        {4, 0, 0, "ui_1p_lose", 84, 160, 330, 0.6f},  {4, 2, 4, "kime3", 84, 800, 250, 1.0f},
        {5, 0, 1, nullptr, 0, 0, 0, 0},               {5, 2, 3, nullptr, 0, 0, 0, 0},
        {2, 0, 9, nullptr, 0, 0, 0, 0},               {4, 1, 10, nullptr, 0, 0, 0, 0},
        {2, 0, 17, nullptr, 0, 0, 0, 0},              {2, 0, 18, nullptr, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.players << " players, seat " << c.seat << ", entry " << c.entry);
        CutIn2P& cutIns = Make(c.players);
        cutIns.ShowCutIn(c.seat, c.entry);
        OrvaniteScenePlayer* main = cutIns.GetMain(c.seat);
        ASSERT_EQ(main != nullptr, c.scene != nullptr);
        if (main == nullptr) {
            EXPECT_EQ(cutIns.GetShownEntry(c.seat), kNone);
            continue;
        }
        EXPECT_EQ(cutIns.GetShownEntry(c.seat), c.entry);
        ASSERT_NE(main->GetScene(), nullptr);
        EXPECT_EQ(main->GetScene()->GetName(), c.scene);
        EXPECT_EQ(main->GetPriority(), c.priority);
        EXPECT_FALSE(main->IsHidden());
        EXPECT_FLOAT_EQ(main->position[0], c.x);
        EXPECT_FLOAT_EQ(main->position[1], -c.y);
        EXPECT_FLOAT_EQ(main->scale[0], c.scale);
        EXPECT_FLOAT_EQ(main->scale[1], c.scale);
        for (uint32_t other = 0; other < CutIn2P::kPlayers; ++other) {
            if (other != c.seat) {
                EXPECT_EQ(cutIns.GetMain(other), nullptr) << "seat " << other;
            }
        }
    }
}

// The match as a request reads it: the manager's cut-in switch, and a viewed replay seeking
// to a target some frames past the manager's play frames.
class FixedShowWatch final : public Gumo::P2P::ShowWatch {
public:
    explicit FixedShowWatch(const Gumo::P2P::ShowFacts& facts) : facts_(facts) {}
    [[nodiscard]] Gumo::P2P::ShowFacts Read() const override { return facts_; }

private:
    Gumo::P2P::ShowFacts facts_;
};

// A replay seeking far ahead shows only the lose picture on the way; a target behind the play
// frames wraps to far ahead. Without the cut-in switch only the pictures show.
TEST_F(CutIn2PTest, SeekingFarAheadOrTheSwitchOffDropsTheCutIns) {
    constexpr uint32_t kPlayFrames = 5000;
    struct Case {
        const char* name;
        bool allowed;
        bool seeking;
        uint32_t target;
        uint32_t entry;
        bool shown;
    };
    const Case cases[] = {
        {"seek 1800 ahead, chain", true, true, kPlayFrames + 1800, 2, true},
        {"seek 1801 ahead, chain", true, true, kPlayFrames + 1801, 2, false},
        {"seek 1801 ahead, win", true, true, kPlayFrames + 1801, 1, false},
        {"seek 1801 ahead, lose", true, true, kPlayFrames + 1801, 0, true},
        {"seek 1801 ahead, skill", true, true, kPlayFrames + 1801, 10, false},
        {"target 1 behind wraps", true, true, kPlayFrames - 1, 5, false},
        {"target 1 behind, lose", true, true, kPlayFrames - 1, 0, true},
        {"target reached", true, true, kPlayFrames, 5, true},
        {"not seeking, far target", true, false, kPlayFrames + 100000, 3, true},
        {"switch off, lose", false, false, 0, 0, true},
        {"switch off, win", false, false, 0, 1, true},
        {"switch off, chain", false, false, 0, 2, false},
        {"switch off, finishing", false, false, 0, 6, false},
        {"switch off, skill", false, false, 0, 10, false},
        {"switch on, skill", true, false, 0, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FixedShowWatch watch({c.allowed, c.seeking, c.target - kPlayFrames});
        const bool skill = c.entry >= CutInRules::kFirstSkillEntry;
        CutIn2P& cutIns = Make(2, skill ? Gumo::kKindSkillBattle : Gumo::kKindNormal);
        cutIns.SetShowWatch(&watch);
        cutIns.ShowCutIn(0, c.entry);
        EXPECT_EQ(cutIns.GetShownEntry(0), c.shown ? c.entry : kNone);
        EXPECT_EQ(cutIns.GetMain(0) != nullptr, c.shown);
    }
}

// A win or lose picture plays "in", then loops, and stays however long the game goes on; the
// game's end takes it. A chain cut-in over it takes its place.
TEST_F(CutIn2PTest, AWinOrLosePictureStaysUntilTheGameEnds) {
    for (uint32_t players : {2u, 4u}) {
        SCOPED_TRACE(testing::Message() << players << " players");
        CutIn2P& cutIns = Make(players);
        cutIns.ShowCutIn(1, 1);
        ASSERT_NE(cutIns.GetMain(1), nullptr);
        const OrvaniteLayerRef chara = cutIns.GetMain(1)->GetLayer("chara");
        ASSERT_FALSE(chara.IsNull());
        for (int frame = 0; frame < 600; ++frame) Step(cutIns, 1);
        ASSERT_NE(cutIns.GetMain(1), nullptr);
        EXPECT_EQ(chara.GetCurrentAnimation(), chara.FindAnimation("loop"));
        EXPECT_EQ(cutIns.GetShownEntry(1), 1u);
        cutIns.ReleaseAll();
        EXPECT_EQ(cutIns.GetMain(1), nullptr);
        cutIns.ShowCutIn(1, 0);
        cutIns.ShowCutIn(1, 3);
        EXPECT_EQ(cutIns.GetShownEntry(1), 3u);
    }
}

// Players beyond four are never shown nor voiced; a three- or four-player match's steps show
// their cut-ins and queue their voices as two players' do.
TEST_F(CutIn2PTest, FourPlayersChainStepsShowTheirCutIns) {
    CutIn2P& four = Make(4);
    four.OnBlobChainStep(2, 5, 5, 0);
    EXPECT_EQ(four.GetShownEntry(2), 4u);
    EXPECT_EQ(four.GetQueuedVoice(2).voice, 8u);
    PlayOut(four.GetMain(2));
    four.Update();
    EXPECT_EQ(four.GetMain(2), nullptr) << "a played-out cut-in goes";
    CutIn2P& two = Make(2);
    two.ShowCutIn(4, 2);
    two.OnBlobChainStep(4, 3, 3, 0);
    two.OnKlotanClear(7, 0, 5, 0, 0);
    EXPECT_EQ(two.GetQueuedVoice(4).plays, 0u);
}

// The skill battle's cut-ins beside the asking player's field ("l" for the first player),
// by the kind of piece the skill flags name: a buff or debuff plays out and goes, a blinding
// stays in its loop. Other matches show none.
TEST_F(CutIn2PTest, SkillCutInsStandBesideTheAskingField) {
    struct Case {
        uint32_t seat;
        uint32_t entry;
        bool klotan, debuff;
        const char* scene;
        const char* layer;
        const char* animation;
        uint8_t priority;
        float x, y;
    };
    const Case cases[] = {
        {0, 10, false, false, "attack", "attack", "buff_in", 21, 315, 200},
        {1, 11, true, true, "guard", "guard", "debuff_in", 21, 950, 200},
        {0, 15, true, false, "boss_heal", "heal", "buff_in", 21, 330, 200},
        {1, 16, false, true, "recovery", "heal", "in", 21, 965, 200},
        {0, 17, false, false, "blind", "dark", "in", 56, 315, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seat " << c.seat << ", entry " << c.entry);
        CutIn2P& cutIns = Make(2, Gumo::kKindSkillBattle);
        cutIns.SetSkillFlags(c.klotan, c.debuff);
        cutIns.ShowCutIn(c.seat, c.entry);
        OrvaniteScenePlayer* main = cutIns.GetMain(c.seat);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->GetScene()->GetName(), c.scene);
        EXPECT_EQ(main->GetPriority(), c.priority);
        EXPECT_FLOAT_EQ(main->position[0], c.x);
        EXPECT_FLOAT_EQ(main->position[1], -c.y);
        const OrvaniteLayerRef layer = main->GetLayer(c.layer);
        ASSERT_FALSE(layer.IsNull());
        EXPECT_EQ(layer.GetCurrentAnimation(), layer.FindAnimation(c.animation));
        if (c.entry != 17) {
            Orvanite::Cast* badge = layer.FindCast("badge");
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(badge->GetCropIndex(0), c.klotan ? 1 : 0) << "the badge of the player's pieces";
        }
        for (int frame = 0; frame < 300; ++frame) Step(cutIns, c.seat);
        EXPECT_EQ(cutIns.GetMain(c.seat) != nullptr, c.entry == 17);
    }
    CutIn2P& versus = Make(2);
    versus.ShowCutIn(0, 10);
    EXPECT_EQ(versus.GetMain(0), nullptr);
}

// A blob chain step with an attack level (a party field's items) plays its attack voice at
// once instead of queueing the chain voice; its finishing cut-in still shows.
TEST_F(CutIn2PTest, AnAttackLevelTurnsAChainStepIntoAnAttackVoice) {
    CutIn2P& plain = Make(2, Gumo::kKindParty);
    plain.OnBlobChainStep(0, 2, 2, 0);
    EXPECT_EQ(plain.GetShownEntry(0), 2u);
    EXPECT_EQ(plain.GetQueuedVoice(0).voice, 6u);
    EXPECT_EQ(plain.GetQueuedVoice(0).plays, 1u);
    CutIn2P& attack = Make(2, Gumo::kKindParty);
    attack.OnBlobChainStep(0, 2, 2, 2);
    EXPECT_EQ(attack.GetShownEntry(0), 2u);
    EXPECT_EQ(attack.GetQueuedVoice(0).plays, 0u);
}

// Each seat's cut-ins are its own character's, with its portrait: the last character with a
// code has them, a character without a code (none, or past the table) shows none.
TEST_F(CutIn2PTest, EachSeatShowsItsOwnCharactersCutIn) {
    struct Case {
        uint8_t character;
        bool shown;
    };
    for (const Case c : {Case{0, true}, Case{39, true}, Case{40, false}, Case{255, false}}) {
        CutIn2P& cutIns = Make(2, Gumo::kKindNormal, c.character);
        for (uint32_t entry : {2u, 6u}) {
            cutIns.ShowCutIn(0, entry);
            OrvaniteScenePlayer* main = cutIns.GetMain(0);
            EXPECT_EQ(main != nullptr, c.shown) << int{c.character} << " entry " << entry;
            if (main != nullptr) {
                EXPECT_FALSE(main->GetLayer("chara_bg").GetCast("face").IsNull()) << entry;
            }
        }
    }
}

// A character who takes a seat while the match runs gets the seat's cut-ins made for it: what
// the seat showed goes, and the next request shows the newcomer's (none for a character
// without cut-ins). The other seat keeps what it shows.
TEST_F(CutIn2PTest, ANewCharacterInASeatGetsItsOwnCutIns) {
    struct Case {
        uint8_t before;
        uint8_t after;
        bool shown;
    };
    for (const Case c : {Case{40, 0, true}, Case{0, 40, false}, Case{0, 39, true}}) {
        SCOPED_TRACE(testing::Message() << int{c.before} << " to " << int{c.after});
        CutIn2P& cutIns = Make(2, Gumo::kKindNormal, c.before);
        cutIns.ShowCutIn(0, 0);
        cutIns.ShowCutIn(1, 1);
        ASSERT_NE(cutIns.GetMain(1), nullptr);
        Gumo::P2P::MatchCutInSeat seat;
        seat.character = c.after;
        cutIns.LoadSeat(0, seat);
        EXPECT_EQ(cutIns.GetSeatCharacter(0), c.after);
        EXPECT_EQ(cutIns.GetShownEntry(0), kNone) << "the leaving character's picture goes";
        EXPECT_EQ(cutIns.GetShownEntry(1), 1u) << "the other seat keeps its picture";
        for (uint32_t entry : {0u, 2u, 6u}) {
            cutIns.ShowCutIn(0, entry);
            OrvaniteScenePlayer* main = cutIns.GetMain(0);
            EXPECT_EQ(main != nullptr, c.shown) << "entry " << entry;
            if (main != nullptr && entry != 0) {
                EXPECT_FALSE(main->GetLayer("chara_bg").GetCast("face").IsNull()) << entry;
            }
        }
    }
}

TEST_F(CutIn2PTest, ReleasingAPlayerTakesOnlyItsCutInAndVoices) {
    CutIn2P& cutIns = Make(2);
    cutIns.OnBlobChainStep(0, 6, 6, 0);
    cutIns.OnBlobChainStep(1, 6, 6, 0);
    ASSERT_NE(cutIns.GetMain(0), nullptr);
    ASSERT_NE(cutIns.GetMain(1), nullptr);
    cutIns.ReleasePlayer(1);
    EXPECT_EQ(cutIns.GetMain(1), nullptr);
    EXPECT_EQ(cutIns.GetFade(1), nullptr);
    EXPECT_EQ(cutIns.GetQueuedVoice(1).plays, 0u);
    EXPECT_NE(cutIns.GetMain(0), nullptr);
}

// Two scene players of a cut-in part stand alike: both absent, or both shown alike at the
// same priority.
void ExpectSamePart(OrvaniteScenePlayer* kept, OrvaniteScenePlayer* made, int frame) {
    ASSERT_EQ(kept != nullptr, made != nullptr) << "frame " << frame;
    if (kept == nullptr) return;
    EXPECT_EQ(kept->GetPriority(), made->GetPriority()) << "frame " << frame;
    EXPECT_EQ(kept->IsHidden(), made->IsHidden()) << "frame " << frame;
    ExpectSameScene(*kept, *made, frame);
}

// Each seat's layouts are kept from play to play: whatever the last play left (played part-way,
// pushed out and faded, cut short by the game's end), the next plays frame for frame as the
// cut-ins of a match just begun would, at the same priorities, and goes when they go.
TEST_F(CutIn2PTest, AKeptCutInPlaysEachRequestAsANewOneWould) {
    CutIn2P& kept = Make(2);
    for (uint32_t entry = CutInRules::kFirstChainEntry; entry <= CutInRules::kLastChainEntry; ++entry) {
        for (uint32_t p = 0; p < 2; ++p) {
            kept.ShowCutIn(p, entry);
            for (int frame = 0; frame < 20; ++frame) Step(kept, p);
        }
    }
    kept.ShowCutIn(0, CutInRules::kKime4);
    kept.ShowCutIn(1, CutInRules::kKime5);
    for (uint32_t frame = 0; frame < CutIn2P::kFadeFrames; ++frame) Step(kept, 0);
    ASSERT_EQ(kept.GetFadingPlayer(), -1) << "the pushed-out cut-in has faded and gone";
    kept.ReleaseAll();

    struct Case {
        uint32_t player;
        uint32_t entry;
    };
    const Case cases[] = {{0, 2}, {1, 3}, {0, 4}, {0, CutInRules::kKime4}, {1, CutInRules::kKime5},
                          {1, CutInRules::kKime4}, {0, CutInRules::kKime5}, {1, 7}, {0, 8}, {1, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << " entry " << c.entry);
        std::unique_ptr<CutIn2P> made = MakeNew(2);
        kept.ShowCutIn(c.player, c.entry);
        made->ShowCutIn(c.player, c.entry);
        ASSERT_NE(made->GetMain(c.player), nullptr);
        int frame = 0;
        for (; frame < 1000 && made->GetMain(c.player) != nullptr; ++frame) {
            EXPECT_EQ(kept.GetShownEntry(c.player), made->GetShownEntry(c.player)) << "frame " << frame;
            ExpectSamePart(kept.GetMain(c.player), made->GetMain(c.player), frame);
            ExpectSamePart(kept.GetFrame(c.player), made->GetFrame(c.player), frame);
            ExpectSamePart(kept.GetFade(c.player), made->GetFade(c.player), frame);
            if (HasFailure()) return;
            Step(kept, c.player);
            Step(*made, c.player);
        }
        EXPECT_LT(frame, 1000) << "the cut-in goes";
        EXPECT_EQ(kept.GetMain(c.player), nullptr);
    }
}

// Four players' cut-ins and the win and lose pictures are kept as well: after earlier plays,
// part-way or cut short, each request plays frame for frame as in a match just begun, at the
// same place; a picture for as long as the game would go on.
TEST_F(CutIn2PTest, KeptFourPlayerCutInsAndPicturesPlayAsNewOnes) {
    struct Case {
        uint32_t players;
        uint32_t player;
        uint32_t entry;
    };
    const Case cases[] = {{4, 0, 2}, {4, 3, 8}, {4, 1, CutInRules::kKime5}, {3, 2, 7},
                          {4, 2, 1}, {2, 1, 0}, {1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.players << " players, player " << c.player << " entry " << c.entry);
        std::unique_ptr<CutIn2P> kept = MakeNew(c.players);
        for (uint32_t entry : {0u, 1u, 2u, 4u, 6u, 7u, 8u}) {
            kept->ShowCutIn(c.player, entry);
            for (int frame = 0; frame < 30; ++frame) Step(*kept, c.player);
        }
        kept->ReleaseAll();
        std::unique_ptr<CutIn2P> made = MakeNew(c.players);
        kept->ShowCutIn(c.player, c.entry);
        made->ShowCutIn(c.player, c.entry);
        ASSERT_NE(made->GetMain(c.player), nullptr);
        for (int frame = 0; frame < 300 && made->GetMain(c.player) != nullptr; ++frame) {
            ExpectSamePart(kept->GetMain(c.player), made->GetMain(c.player), frame);
            if (HasFailure()) return;
            EXPECT_EQ(kept->GetMain(c.player)->position[0], made->GetMain(c.player)->position[0]);
            EXPECT_EQ(kept->GetMain(c.player)->position[1], made->GetMain(c.player)->position[1]);
            Step(*kept, c.player);
            Step(*made, c.player);
        }
        EXPECT_EQ(kept->GetMain(c.player) != nullptr, made->GetMain(c.player) != nullptr);
    }
}

// The texts of a language whose picture words are the Japanese ones.
class JapaneseWords final : public rk::ui::UITextInterface {
public:
    rk::ui::UIText GetText(std::string_view key) override {
        if (key != "layout_word_set") return {};
        return {kSet, 2};
    }
    std::shared_ptr<rk::ui::TextListenerObject> CreateTextListener() override { return nullptr; }

private:
    static constexpr char16_t kSet[] = u"ja";
};

// A cut-in's call shows the picture words of the language the texts are in.
TEST_F(CutIn2PTest, TheCallsWordsFollowTheLanguage) {
    auto* ui = static_cast<rk::ui::UIManager*>(world_.Game()->GetService(rk::ui::UIManager::GetStaticClass()));
    ASSERT_NE(ui, nullptr);
    const std::shared_ptr<rk::ui::UITextInterface> before = ui->GetTextInterface();
    const auto wordCrop = [](CutIn2P& cutIns) {
        Orvanite::Cast* word = cutIns.GetMain(0)->GetLayer("alpha_1").FindCast("word");
        return word != nullptr ? word->GetCropIndex(0) : -1;
    };
    CutIn2P& english = Make(2);
    english.ShowCutIn(0, 2);
    ASSERT_NE(english.GetMain(0), nullptr);
    EXPECT_EQ(wordCrop(english), 0);
    ui->SetTextInterface(std::make_shared<JapaneseWords>());
    CutIn2P& japanese = Make(2);
    japanese.ShowCutIn(0, 2);
    ASSERT_NE(japanese.GetMain(0), nullptr);
    EXPECT_EQ(wordCrop(japanese), 1);
    cutIns_.reset();
    ui->SetTextInterface(before);
}

}  // namespace
}  // namespace cutin_test
