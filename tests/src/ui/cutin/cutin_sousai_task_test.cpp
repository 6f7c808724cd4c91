// The offset cut-ins on their real layouts: when they start, how their bar follows the pending
// garbage of the player's match, how they end, and what they hold back while they run.
#include "src/ui/cutin/cutin_sousai_task.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "src/game/rules/game_kind.h"
#include "src/graphic/layout/orvanite_layer_ref.h"
#include "src/graphic/layout/orvanite_scene_player.h"
#include "src/ui/cutin/cut_in_rules.h"
#include "src/ui/cutin/cut_in_2p.h"
#include "tests/src/ui/cutin/effect_layout_pack.h"
#include "tests/src/ui/cutin/expect_same_scene.h"

namespace cutin_test {
namespace {

using Gumo::CutIn::CutInRules;
using Gumo::P2P::CutIn2P;
using Gumo::P2P::CutinSousaiTask;
using Gumo::P2P::MatchCutInSetup;

// A match as the offset cut-ins read it, set by hand.
class FakeWatch final : public Gumo::P2P::OffsetWatch {
public:
    uint32_t GetPendingGarbage(uint32_t player) const override { return pending[player]; }
    bool IsFieldOver(uint32_t player) const override { return over[player]; }
    uint32_t GetChainAttack(uint32_t player) const override { return chainAttack[player]; }
    bool IsFeverRunning(uint32_t player) const override { return fever[player]; }
    bool IsGarbageFromBlocks(uint32_t player) const override { return blocks[player]; }
    float GetSpeed() const override { return speed; }
    bool HasLiveAttacker(uint32_t player) const override { return live[player]; }

    uint32_t pending[4] = {30, 30, 30, 30};
    bool over[4] = {};
    uint32_t chainAttack[4] = {20, 20, 20, 20};
    bool fever[4] = {};
    bool blocks[4] = {};
    float speed = 1.0f;
    bool live[4] = {true, true, true, true};
};

bool PlaysAnimation(const CutinSousaiTask& task, const char* name) {
    OrvaniteScenePlayer* scene = task.GetScene();
    if (scene == nullptr) return false;
    const OrvaniteLayerRef layer = scene->GetLayer(task.GetBarLayerName());
    return !layer.IsNull() && layer.GetCurrentAnimation() == layer.FindAnimation(name);
}

class OffsetCutInTest : public EffectLayoutPackTest {
protected:
    void ReleaseLayouts() override { cutIns_.reset(); }

    // Seat p sits on display index p.
    CutIn2P& Make(uint32_t players, int32_t gameKind = Gumo::kKindNormal) {
        MatchCutInSetup setup;
        setup.gameKind = gameKind;
        setup.playerCount = players;
        for (uint32_t p = 0; p < players && p < MatchCutInSetup::kSeats; ++p) {
            setup.seats[p].character = static_cast<uint8_t>(p);
            setup.seats[p].displayIndex = static_cast<uint8_t>(p);
        }
        cutIns_ = std::make_unique<CutIn2P>(nullptr, world_.Game(), setup);
        cutIns_->SetOffsetWatch(&watch_);
        return *cutIns_;
    }

    // Runs frames until the player's offset slot empties; the frames it took (or `limit`).
    int RunOut(CutIn2P& cutIns, uint32_t slot, int limit = 600) {
        for (int frame = 0; frame < limit; ++frame) {
            if (cutIns.GetOffsetTask(slot) == nullptr) return frame;
            const float bar = cutIns.GetOffsetTask(slot)->GetShownBar();
            EXPECT_GE(bar, 0.0f);
            EXPECT_LE(bar, 1.0f);
            cutIns.Update();
        }
        return limit;
    }

    FakeWatch watch_;
    std::unique_ptr<CutIn2P> cutIns_;
};

TEST_F(OffsetCutInTest, StartsOnlyAboveTheThresholds) {
    struct Case {
        int32_t gameKind;
        bool fever;
        uint32_t chainAttack;
        uint32_t amount;
        bool started;
    };
    const Case cases[] = {
        {Gumo::kKindNormal, false, 12, 18, true},  {Gumo::kKindNormal, false, 11, 99, false},
        {Gumo::kKindNormal, false, 99, 17, false}, {Gumo::kKindFever, true, 99, 99, false},
        {Gumo::kKindFever, false, 12, 18, true},   {Gumo::kKindNormal, true, 12, 18, true},
    };
    for (const Case& c : cases) {
        CutIn2P& cutIns = Make(2, c.gameKind);
        watch_.fever[0] = c.fever;
        watch_.chainAttack[0] = c.chainAttack;
        EXPECT_EQ(cutIns.RequestOffsetCutIn(0, c.amount), c.started)
            << "kind " << c.gameKind << " attack " << c.chainAttack << " amount " << c.amount;
        EXPECT_EQ(cutIns.GetOffsetTask(0) != nullptr, c.started);
        if (c.started) {
            ASSERT_NE(cutIns.GetOffsetTask(0)->GetScene(), nullptr) << "the ui_sousai_2p layout is in the pack";
            EXPECT_EQ(cutIns.GetOffsetTask(0)->GetScene()->GetPriority(), Gumo::P2P::CutinSousaiTask2p::kPriority);
        }
    }
}

// Up to two players share one slot: a player's second request is refused, the other player's
// replaces it. With more players each has its own.
TEST_F(OffsetCutInTest, OneRunsPerSlotAndTheOtherSideReplacesIt) {
    CutIn2P& two = Make(2);
    ASSERT_TRUE(two.RequestOffsetCutIn(0, 20));
    EXPECT_FALSE(two.RequestOffsetCutIn(0, 40));
    EXPECT_EQ(two.GetOffsetTask(0)->GetPeak(), 20u);
    EXPECT_TRUE(two.RequestOffsetCutIn(1, 20));
    EXPECT_EQ(two.GetOffsetTask(0)->GetPlayer(), 1u);
    EXPECT_EQ(two.GetOffsetTask(1), nullptr);

    CutIn2P& four = Make(4);
    watch_.blocks[2] = true;
    ASSERT_TRUE(four.RequestOffsetCutIn(0, 20));
    ASSERT_TRUE(four.RequestOffsetCutIn(2, 20));
    ASSERT_NE(four.GetOffsetTask(0), nullptr);
    ASSERT_NE(four.GetOffsetTask(2), nullptr);
    OrvaniteScenePlayer* scene = four.GetOffsetTask(2)->GetScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetPriority(), Gumo::P2P::CutinSousaiTask4p::kPriority);
    EXPECT_FALSE(scene->GetLayer("sousai_3p").IsNull());
    for (const char* other : {"sousai_1p", "sousai_2p", "sousai_4p"}) EXPECT_TRUE(scene->GetLayer(other).IsNull()) << other;
}

// The bar's target runs from 0.2 (0.8 on the mirrored side) at the peak to 0.8 (0.2) as the
// garbage is cancelled; when none is left the cut-in ends as won, or lost when the player's
// field is over, plays the winning side's end and goes.
TEST_F(OffsetCutInTest, TheBarFollowsThePendingGarbageAndEndsByTheOutcome) {
    struct Case {
        uint32_t player;
        bool over;
        float endTarget;
        const char* end;
        uint32_t outcome;
    };
    const Case cases[] = {
        {0, false, 1.0f, "out_win_1p", CutinSousaiTask::kOutcomeWon},
        {0, true, 0.0f, "out_win_2p", CutinSousaiTask::kOutcomeLost},
        {1, false, 0.0f, "out_win_2p", CutinSousaiTask::kOutcomeWon},
        {1, true, 1.0f, "out_win_1p", CutinSousaiTask::kOutcomeLost},
    };
    for (const Case& c : cases) {
        watch_ = FakeWatch{};
        CutIn2P& cutIns = Make(2);
        ASSERT_TRUE(cutIns.RequestOffsetCutIn(c.player, 30));
        const bool mirrored = c.player == 1;
        CutinSousaiTask* task = cutIns.GetOffsetTask(0);
        for (int frame = 0; frame < 200 && task->GetPhase() == CutinSousaiTask::kPhaseIntro; ++frame) cutIns.Update();
        ASSERT_EQ(task->GetPhase(), CutinSousaiTask::kPhaseRunning);
        EXPECT_FLOAT_EQ(task->GetTarget(), mirrored ? 0.8f : 0.2f);
        watch_.pending[c.player] = 15;
        cutIns.Update();
        EXPECT_FLOAT_EQ(task->GetTarget(), 0.5f);
        watch_.pending[c.player] = 60;  // more garbage arrives: the peak grows with it
        cutIns.Update();
        EXPECT_EQ(task->GetPeak(), 60u);
        EXPECT_FLOAT_EQ(task->GetTarget(), mirrored ? 0.8f : 0.2f);

        watch_.pending[c.player] = 0;
        watch_.over[c.player] = c.over;
        cutIns.Update();
        EXPECT_EQ(task->GetOutcome(), c.outcome);
        EXPECT_FLOAT_EQ(task->GetTarget(), c.endTarget);
        for (int frame = 0; frame < 200 && task->GetPhase() == CutinSousaiTask::kPhaseEasing; ++frame) cutIns.Update();
        ASSERT_EQ(task->GetPhase(), CutinSousaiTask::kPhaseEnding);
        EXPECT_FLOAT_EQ(task->GetShownBar(), c.endTarget);
        EXPECT_TRUE(PlaysAnimation(*task, c.end)) << c.end;
        EXPECT_LT(RunOut(cutIns, 0), 600) << "the cut-in goes once its end has played";
    }
}

// A slot's cut-in is kept from request to request: whatever the last one left posed (a side's
// win on its plates, a lost band moved down, the block sign), the next plays frame for frame as
// a cut-in made for it would.
TEST_F(OffsetCutInTest, AKeptCutInPlaysEachRequestAsANewOneWould) {
    struct Case {
        uint32_t players;
        uint32_t first;
        bool firstOver;
        bool firstBlocks;
        uint32_t next;
        bool nextOver;
        bool nextBlocks;
    };
    const Case cases[] = {
        {2, 0, false, false, 1, true, false},
        {2, 1, true, false, 1, false, false},
        {4, 2, false, true, 2, true, false},
        {4, 3, true, false, 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.players << " players, " << c.first << " then " << c.next);
        watch_ = FakeWatch{};
        watch_.blocks[c.first] = c.firstBlocks;
        CutIn2P& cutIns = Make(c.players);
        const uint32_t slot = cutIns.OffsetSlot(c.first);
        ASSERT_TRUE(cutIns.RequestOffsetCutIn(c.first, 30));
        for (int frame = 0; frame < 40; ++frame) cutIns.Update();
        watch_.pending[c.first] = 0;
        watch_.over[c.first] = c.firstOver;
        ASSERT_LT(RunOut(cutIns, slot), 600);

        watch_ = FakeWatch{};
        watch_.blocks[c.next] = c.nextBlocks;
        ASSERT_TRUE(cutIns.RequestOffsetCutIn(c.next, 30));
        CutinSousaiTask* kept = cutIns.GetOffsetTask(slot);
        ASSERT_NE(kept, nullptr);
        std::unique_ptr<CutinSousaiTask> made;
        if (c.players < 3) {
            made = std::make_unique<Gumo::P2P::CutinSousaiTask2p>(&watch_, c.next, 30, (c.next & 1u) != 0);
        } else {
            made = std::make_unique<Gumo::P2P::CutinSousaiTask4p>(&watch_, c.next, 30, c.nextBlocks);
        }
        ASSERT_TRUE(made->Start(nullptr, world_.Game()));
        int frame = 0;
        for (; frame < 600 && !made->IsDone(); ++frame) {
            if (frame == 45) watch_.pending[c.next] = 10;
            if (frame == 70) {
                watch_.pending[c.next] = 0;
                watch_.over[c.next] = c.nextOver;
            }
            ExpectSameScene(*kept->GetScene(), *made->GetScene(), frame);
            if (HasFailure()) return;
            kept->Exec();
            made->Exec();
            EXPECT_FLOAT_EQ(kept->GetShownBar(), made->GetShownBar()) << frame;
            ASSERT_EQ(kept->GetPhase(), made->GetPhase()) << frame;
        }
        EXPECT_LT(frame, 600) << "the cut-in ends";
        EXPECT_TRUE(kept->IsDone());
    }
}

// A draw set from outside (a field of a bigger match lost or began play) ends at once with
// "out_draw"; without a watch the bar stays mid-way until told.
TEST_F(OffsetCutInTest, ADrawEndsWithItsOwnAnimationAndAnUnwatchedBarStaysMidWay) {
    CutIn2P& cutIns = Make(4);
    cutIns.SetOffsetWatch(nullptr);
    // Unwatched, nothing sends attack units: the request is refused as below the threshold.
    EXPECT_FALSE(cutIns.RequestOffsetCutIn(1, 30));
    cutIns.SetOffsetWatch(&watch_);
    ASSERT_TRUE(cutIns.RequestOffsetCutIn(1, 30));
    Gumo::P2P::CutinSousaiTask4p unwatched(nullptr, 3, 30, false);
    ASSERT_TRUE(unwatched.Start(nullptr, world_.Game()));
    for (int frame = 0; frame < 120; ++frame) unwatched.Exec();
    EXPECT_EQ(unwatched.GetPhase(), CutinSousaiTask::kPhaseRunning);
    EXPECT_FLOAT_EQ(unwatched.GetTarget(), 0.5f);

    CutinSousaiTask* task = cutIns.GetOffsetTask(1);
    for (int frame = 0; frame < 60; ++frame) cutIns.Update();
    cutIns.SetOffsetOutcome(0, CutinSousaiTask::kOutcomeDraw);  // another player's: no effect
    cutIns.Update();
    EXPECT_EQ(task->GetPhase(), CutinSousaiTask::kPhaseRunning);
    cutIns.SetOffsetOutcome(1, CutinSousaiTask::kOutcomeDraw);
    cutIns.Update();
    EXPECT_EQ(task->GetPhase(), CutinSousaiTask::kPhaseEnding);
    EXPECT_TRUE(PlaysAnimation(*task, "out_draw"));
    EXPECT_LT(RunOut(cutIns, 1), 100);
}

// While an offset cut-in runs, chain cut-ins wait: in two-player layouts whichever player's
// it is, in bigger ones only the player's own; a win or lose picture still shows. The game's
// end takes it.
TEST_F(OffsetCutInTest, ChainCutInsWaitWhileAnOffsetCutInRuns) {
    CutIn2P& two = Make(2);
    ASSERT_TRUE(two.RequestOffsetCutIn(1, 20));
    two.ShowCutIn(0, 3);
    EXPECT_EQ(two.GetShownEntry(0), CutIn2P::kNoEntry);
    two.ShowCutIn(1, 1);
    EXPECT_EQ(two.GetShownEntry(1), 1u);
    two.ReleaseAll();
    EXPECT_EQ(two.GetOffsetTask(0), nullptr);
    two.ShowCutIn(0, 3);
    EXPECT_EQ(two.GetShownEntry(0), 3u);

    CutIn2P& four = Make(4);
    ASSERT_TRUE(four.RequestOffsetCutIn(1, 20));
    EXPECT_EQ(four.GetOffsetTask(0), nullptr);
    EXPECT_NE(four.GetOffsetTask(1), nullptr);
    four.ShowCutIn(1, 3);
    EXPECT_EQ(four.GetShownEntry(1), CutIn2P::kNoEntry);
    four.ShowCutIn(0, 3);
    EXPECT_EQ(four.GetShownEntry(0), 3u);
}

// A finishing cut-in still playing when an offset cut-in starts in a two-player match fades
// out within seven frames.
TEST_F(OffsetCutInTest, AFinishingCutInFadesOutWhenAnOffsetCutInStarts) {
    CutIn2P& cutIns = Make(2);
    cutIns.ShowCutIn(0, CutInRules::kKime4);
    ASSERT_NE(cutIns.GetMain(0), nullptr);
    ASSERT_TRUE(cutIns.RequestOffsetCutIn(1, 20));
    cutIns.Update();
    EXPECT_EQ(cutIns.GetOffsetFadingPlayer(), 0);
    EXPECT_EQ(cutIns.GetFade(0), nullptr);
    for (uint32_t frame = 1; frame <= CutIn2P::kFadeFrames && cutIns.GetMain(0) != nullptr; ++frame) cutIns.Update();
    EXPECT_EQ(cutIns.GetMain(0), nullptr);
    EXPECT_EQ(cutIns.GetOffsetFadingPlayer(), -1);
}

// When a field loses or begins play in a bigger match, each offset cut-in whose player no
// attacker still threatens ends as a draw; the others run on. Two-player matches never check.
TEST_F(OffsetCutInTest, ACheckEndsAsDrawsTheOffsetsNoAttackerStillThreatens) {
    CutIn2P& four = Make(4);
    ASSERT_TRUE(four.RequestOffsetCutIn(0, 20));
    ASSERT_TRUE(four.RequestOffsetCutIn(2, 20));
    watch_.live[0] = false;
    four.CheckOffsetAttackers();
    EXPECT_EQ(four.GetOffsetTask(0)->GetOutcome(), CutinSousaiTask::kOutcomeDraw);
    EXPECT_EQ(four.GetOffsetTask(2)->GetOutcome(), CutinSousaiTask::kOutcomeNone);

    watch_ = FakeWatch{};
    CutIn2P& two = Make(2);
    ASSERT_TRUE(two.RequestOffsetCutIn(1, 20));
    watch_.live[1] = false;
    two.CheckOffsetAttackers();
    EXPECT_EQ(two.GetOffsetTask(0)->GetOutcome(), CutinSousaiTask::kOutcomeNone);
}

}  // namespace
}  // namespace cutin_test
