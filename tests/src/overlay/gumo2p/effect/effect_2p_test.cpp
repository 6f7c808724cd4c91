#include "src/overlay/gumo2p/effect/effect_2p.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/all_clear_task.h"
#include "src/overlay/gumo2p/effect/blob_effect_task.h"
#include "src/overlay/gumo2p/effect/chain_font_task.h"
#include "src/overlay/gumo2p/effect/fade_draw.h"
#include "src/overlay/gumo2p/effect/fire_effect_task.h"
#include "src/overlay/gumo2p/effect/fire_hit_effect_task.h"
#include "src/overlay/gumo2p/effect/gumo2p_fever_mode.h"
#include "src/overlay/gumo2p/field/field_spot_2p.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/gumo2p_hint.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/effect/ojama_effect_task.h"
#include "src/overlay/gumo2p/effect/result_font_task.h"
#include "src/system/random.h"
#include "tests/src/graphic/recording_render_bridge.h"
#include "tests/src/overlay/gumo2p/effect_match_fixture.h"

namespace {

using namespace Gumo::P2P;
using Gumo::Vec2;

using Gumo::P2P::effect_fixture::FramesUntil;

class EffectTest : public Gumo::P2P::effect_fixture::EffectMatchFixture {
protected:
    void SetUp() override { StartInPlay(Gumo::kKindNormal, 77); }
};

TEST_F(EffectTest, AProjectileLandsOnItsTargetExactlyAtItsFlightTime) {
    const struct {
        Vec2 start;
        Vec2 target;
        uint8_t flight;
        uint8_t level;
        float speed;
    } cases[] = {
        {{400, 700}, {1448, 157}, 30, 4, 1.0f},  // up and right
        {{1448, 157}, {400, 700}, 45, 10, 1.0f}, // down and left, every trail point
        {{400, 700}, {1448, 157}, 30, 4, 2.0f},  // at double speed each point runs two frames a frame
        {{500, 500}, {500, 500}, 1, 0, 1.0f},    // no distance, one frame
    };
    for (const auto& c : cases) {
        auto* task = new TailEffectTask(Scene(), 0);
        TailLaunch launch;
        launch.start = c.start;
        launch.target = c.target;
        launch.flightTime = c.flight;
        launch.level = c.level;
        launch.colour = 3;
        launch.angle = 4 * 4096;
        task->CreateDraw(launch);
        EXPECT_EQ(task->GetPointCount(), c.level + 1u);
        const int headFrames = static_cast<int>(std::ceil(c.flight / c.speed));
        for (int i = 1; i < headFrames; ++i) {
            ASSERT_FALSE(task->StepPath(c.speed));
            const TrailPoint& head = task->GetPoint(0);
            EXPECT_TRUE(head.x != c.target.x || head.y != c.target.y || (c.start.x == c.target.x && c.start.y == c.target.y))
                << "frame " << i << " of " << int(c.flight);
        }
        const bool over = task->StepPath(c.speed);
        const TrailPoint& head = task->GetPoint(0);
        EXPECT_FLOAT_EQ(head.x, c.target.x) << int(c.flight);
        EXPECT_FLOAT_EQ(head.y, c.target.y) << int(c.flight);
        EXPECT_EQ(head.active, 1) << "the head is active on the frame it lands";
        // The trail follows one frame per point; the path ends when the last one lands.
        const int trailFrames = static_cast<int>(std::ceil((c.flight + c.level) / c.speed));
        int ended = over ? headFrames : 0;
        for (int frame = headFrames + 1; ended == 0 && frame <= trailFrames + 2; ++frame) {
            if (task->StepPath(c.speed)) ended = frame;
        }
        EXPECT_EQ(ended, trailFrames) << int(c.flight) << " level " << int(c.level) << " speed " << c.speed;
        TaskBase::Kill(task);
    }
}

TEST_F(EffectTest, AProjectileFirstMovesVerticallyAwayFromItsTargetThenCurvesIn) {
    for (const bool targetBelow : {true, false}) {
        auto* task = new TailEffectTask(Scene(), 0);
        TailLaunch launch;
        launch.start = {800, 500};
        launch.target = {1000, targetBelow ? 900.0f : 100.0f};
        launch.flightTime = 40;
        launch.angle = 2 * 4096;  // colour 1
        task->CreateDraw(launch);
        task->StepPath(1.0f);
        const float firstY = task->GetPoint(0).y;
        if (targetBelow) {
            EXPECT_LT(firstY, 500.0f) << "leaves upward";
        } else {
            EXPECT_GT(firstY, 500.0f) << "leaves downward";
        }
        TaskBase::Kill(task);
    }
}

TEST_F(EffectTest, AnAttackFliesFromTheSendersCellToTheReceiversAnchorAndIsCountedWhileInFlight) {
    Effect2P& effect = *Effect();
    const size_t before = Playing<FireEffectGumoTask>(Player(0)).size();
    effect.RequestAttackGumo(0, 1, {3, 8}, 30, 9, 2);
    const auto fires = Playing<FireEffectGumoTask>(Player(0));
    ASSERT_EQ(fires.size(), before + 1) << "the projectile is a child of the sender's rules player";
    FireEffectGumoTask* fire = fires.front();
    EXPECT_EQ(fire->GetPointCount(), 11u) << "power 9 gives level 10 at most";
    EXPECT_EQ(effect.GetRecord(0).fires[2], 1);
    const Vec2 start = Field(0)->CellToScreen({3, 8});
    EXPECT_FLOAT_EQ(fire->GetPoint(0).x, start.x);
    EXPECT_FLOAT_EQ(fire->GetPoint(0).y, start.y);
    for (int i = 0; i < 30; ++i) fire->StepPath(1.0f);
    EXPECT_FLOAT_EQ(fire->GetPoint(0).x, Field(1)->GetAnchor().x);
    EXPECT_FLOAT_EQ(fire->GetPoint(0).y, Field(1)->GetAnchor().y);
    // Once gone, its colour's count is back down.
    delete fire;
    EXPECT_EQ(effect.GetRecord(0).fires[2], 0);
    // A receiver without a display gets nothing.
    effect.RequestAttackGumo(0, 3, {3, 8}, 30, 1, 2);
    EXPECT_EQ(effect.GetRecord(0).fires[2], 0);
}

TEST_F(EffectTest, AHitBurstLastsItsFortyFramesAndShowsItsSpritesOnlyFromTheirFadeStart) {
    auto* hit = new FireHitEffectGumoTask1(Field(1), Field(1)->GetAnchor(), 4);
    for (int i = 0; i < 9; ++i) ASSERT_FALSE(hit->Step(1.0f));
    EXPECT_EQ(hit->GetSprite(0)->GetAlpha(), 0) << "before its fade start";
    ASSERT_FALSE(hit->Step(1.0f));
    EXPECT_EQ(hit->GetSprite(0)->GetAlpha(), 255) << "at its fade start";
    EXPECT_EQ(10 + FramesUntil([&] { return hit->Step(1.0f); }), 40);
    TaskBase::Kill(hit);

    auto* fast = new FireHitEffectGumoTask1(Field(1), Field(1)->GetAnchor(), 4);
    EXPECT_EQ(FramesUntil([&] { return fast->Step(2.0f); }), 20) << "at double speed";
    TaskBase::Kill(fast);
}

TEST_F(EffectTest, BurstsStopOnceThePlayersCountPassesItsLimitAndCountDownAsTheyEnd) {
    Effect2P& effect = *Effect();
    for (int i = 0; i < 31; ++i) effect.RequestPopEffect(0, {2, 10}, 1);
    EXPECT_EQ(effect.GetRecord(0).pops, 124);
    // 124 to 127 pass the test, so four more; from 128 on nothing.
    effect.RequestPopEffect(0, {2, 10}, 1);
    EXPECT_EQ(effect.GetRecord(0).pops, 128);
    const size_t live = Children<GumoHajikeEffTask>(Field(0)).size();
    EXPECT_EQ(live, 128u);
    effect.RequestPopEffect2(0, {2, 10}, 6);
    EXPECT_EQ(Children<GumoHajikeEffTask>(Field(0)).size(), live);
    for (GumoHajikeEffTask* t : Children<GumoHajikeEffTask>(Field(0))) delete t;
    EXPECT_EQ(effect.GetRecord(0).pops, 0) << "each ended piece counts down, never below zero";
}

TEST_F(EffectTest, ABurstPieceWaitsItsDelayThenLivesTwentyFrames) {
    auto* piece = new GumoHajikeEffTask(Field(0), 0, 2.0f);
    piece->Setup(Field(0)->CellToScreen({3, 3}), nullptr, CellRect{0, 0, 64, 60}, false);
    const Vec2 start = piece->GetPosition();
    EXPECT_EQ(FramesUntil([&] { return piece->Step(1.0f); }), 2 + 1 + 20 - 1);
    EXPECT_GT(piece->GetPosition().x, start.x) << "an unmirrored piece flies right";
    TaskBase::Kill(piece);
}

TEST_F(EffectTest, AnEraseGlowGrowsToASizeByItsGroupCappedAtSevenThenFades) {
    const struct {
        uint32_t group;
        float top;
    } cases[] = {{1, 0.9f}, {7, 1.5f}, {12, 1.5f}};
    for (const auto& c : cases) {
        auto* glow = new GumoEraseEffTask(Field(0), {2, 4}, c.group, nullptr);
        EXPECT_FLOAT_EQ(glow->GetMaxScale(), c.top) << c.group;
        float largest = 0.0f;
        const int frames = FramesUntil([&] {
            const bool done = glow->Step(1.0f);
            largest = std::max(largest, glow->GetScale());
            return done;
        });
        EXPECT_NEAR(largest, c.top, 1e-5f) << c.group;
        // It starts fading on the frame it reaches half size and is gone eleven frames later.
        const int half = static_cast<int>(std::ceil(c.top * 0.5f / 0.1f - 1e-4f));
        EXPECT_EQ(frames, half + 11) << c.group;
        TaskBase::Kill(glow);
    }
}

TEST_F(EffectTest, AFallStreakIsCutIntoHalfCellsAndANewerFallOfThePlayerEndsIt) {
    const struct {
        Vec2 cell;
        int32_t top;
        uint32_t streaks;
        bool active;
    } cases[] = {{{3, 10}, 10, 0, false}, {{3, 10}, 6, 8, true}, {{3, 30}, -5, 37, true}};
    for (const auto& c : cases) {
        GumoFallEffDraw draw(Scene(), Field(0), 1, c.cell, c.top, 12);
        EXPECT_EQ(draw.GetStreakCount(), c.streaks) << c.cell.y << " from " << c.top;
        EXPECT_EQ(draw.IsActive(), c.active);
        draw.Unlink();
    }
    Effect2P& effect = *Effect();
    effect.RequestFallEffect(0, 1, {3, 10}, 4, 20);
    const auto made = Children<GumoFallEffTask>(Field(0));
    ASSERT_EQ(made.size(), 1u);
    made.front()->Update();
    EXPECT_FALSE(made.front()->IsDead()) << "still the player's last fall";
    // A streak started before the player's last fall ends at its next step.
    auto* older = new GumoFallEffTask(Field(0), 0, effect.GetPlayerWord(0) + 1, 2, {4, 11}, 4, 20);
    older->Update();
    EXPECT_TRUE(older->IsDead());
}

// The rules ask for a fall with top row 0 and a last word of 0: the streak runs from the top of
// the field to the cell, every piece lasting the manager's own length and sliding down to the
// blob over it. A length the request names is kept.
TEST_F(EffectTest, AFallAskedAsTheRulesAskDrawsAStreakFromTheTop) {
    Effect2P& effect = *Effect();
    constexpr float kRow = 10.0f;
    const auto halfRows = static_cast<uint32_t>(kRow * 2.0f);
    const struct {
        uint32_t asked;
        uint32_t frames;
    } cases[] = {{0, Effect2P::kFallStreakFrames}, {20, 20}};
    for (const auto& c : cases) {
        const std::vector<GumoFallEffTask*> before = Children<GumoFallEffTask>(Field(1));
        effect.RequestFallEffect(1, 2, {3.0f, kRow}, 0, c.asked);
        const std::vector<GumoFallEffTask*> made = Added(before, Children<GumoFallEffTask>(Field(1)));
        ASSERT_EQ(made.size(), 1u) << c.asked;
        GumoFallEffDraw* draw = made.front()->GetDraw();
        ASSERT_NE(draw, nullptr);
        EXPECT_TRUE(draw->IsActive());
        EXPECT_EQ(draw->GetStreakCount(), halfRows) << c.asked;
        for (uint32_t k = 0; k < halfRows; ++k) EXPECT_EQ(draw->GetStreak(k).frames, c.frames) << c.asked << " " << k;
        // The piece nearest the blob starts just above it and slides down to it over its frames.
        const GumoFallEffDraw::Streak& nearest = draw->GetStreak(0);
        EXPECT_LT(nearest.offset, 0.0f);
        EXPECT_FLOAT_EQ(nearest.speed * static_cast<float>(c.frames), nearest.offset);
    }
}

// The blob manager darkens each screen with a fade of its own at the fade's draw priority: the
// first screen's always, the second's only for a player drawn there; a value past the strongest
// alpha is the strongest. Its reset between games lifts both back to their starting priority.
TEST_F(EffectTest, TheScreenFadesTakeTheFadeAndTheResetLiftsThem) {
    Effect2P& effect = *Effect();
    for (uint32_t screen = 0; screen < Effect2P::kScreens; ++screen) {
        ASSERT_NE(effect.GetFadeDraw(screen), nullptr);
        EXPECT_EQ(effect.GetFadeDraw(screen)->GetAlpha(), 0);
        EXPECT_EQ(effect.GetFadeDraw(screen)->GetPriority(), FadeDraw::kStartPriority);
    }
    ASSERT_EQ(Field(0)->GetScreen(), 0) << "both fields are drawn on the first screen";
    const struct {
        uint32_t value;
        uint8_t priority;
        int32_t player;
        uint8_t alpha;
    } requests[] = {{128, 93, Effect2P::kNoPlayer, 128}, {64, 106, 0, 64}, {300, 90, 1, 255}};
    for (const auto& r : requests) {
        effect.SetScreenFade(r.value, r.priority, r.player);
        EXPECT_EQ(effect.GetScreenFade(0), r.alpha) << r.value;
        EXPECT_EQ(effect.GetFadeDraw(0)->GetPriority(), r.priority) << r.value;
        EXPECT_EQ(effect.GetFadeDraw(1)->GetAlpha(), 0) << r.value;
        EXPECT_EQ(effect.GetScreenFade(1), 0) << "never asked";
    }
    effect.Reset();
    EXPECT_EQ(effect.GetScreenFade(0), 0);
    EXPECT_EQ(effect.GetFadeDraw(0)->GetPriority(), FadeDraw::kStartPriority);
}

// Parts that keep falling frame after frame renew the streaks of their last fall, earliest
// made first, so the streaks keep their drawing order and no task is made while enough are
// running; a fall with fewer parts leaves the streaks it did not renew to end.
TEST_F(EffectTest, ALaterFallRenewsThePlayersStreaksInTheOrderTheyWereMade) {
    Effect2P& effect = *Effect();
    const auto streaks = [this] { return Children<GumoFallEffTask>(Field(0)); };
    const size_t before = streaks().size();
    const auto fall = [&](std::initializer_list<Vec2> cells) {
        for (const Vec2 cell : cells) effect.RequestFallEffect(0, 1, cell, 2, 20);
    };
    fall({{3, 10}, {3, 11}});
    const std::vector<GumoFallEffTask*> first = streaks();
    ASSERT_EQ(first.size(), before + 2);
    match_->Step();
    // Children are listed newest first: the earliest made is the last one.
    GumoFallEffTask* earliest = first[first.size() - 1];
    GumoFallEffTask* second = first[first.size() - 2];
    fall({{4, 12}, {4, 13}, {4, 14}});
    const std::vector<GumoFallEffTask*> renewed = streaks();
    ASSERT_EQ(renewed.size(), before + 3) << "two renewed and one made";
    EXPECT_TRUE(std::find(renewed.begin(), renewed.end(), earliest) != renewed.end());
    EXPECT_TRUE(std::find(renewed.begin(), renewed.end(), second) != renewed.end());
    const uint32_t tick = effect.GetPlayerWord(0);
    EXPECT_EQ(earliest->GetStartTick(), tick);
    EXPECT_EQ(second->GetStartTick(), tick);
    // The earliest takes the first part of the new fall: its streak reaches from row 2 to 12.
    GumoFallEffDraw reference(Scene(), Field(0), 1, {4, 12}, 2, 20);
    EXPECT_EQ(earliest->GetDraw()->GetStreakCount(), reference.GetStreakCount());
    EXPECT_TRUE(earliest->GetDraw()->IsActive());
    reference.Unlink();
    GumoFallEffTask* made = renewed.front();
    match_->Step();
    fall({{5, 6}});
    for (GumoFallEffTask* task : {earliest, second, made}) task->Update();
    EXPECT_FALSE(earliest->IsDead()) << "renewed again";
    EXPECT_FALSE(earliest->IsParked());
    EXPECT_TRUE(second->IsParked()) << "not renewed: an earlier fall's streak, parked for a later fall";
    EXPECT_TRUE(made->IsParked());
    EXPECT_FALSE(second->IsDead());
}

// Within one fall, a streak that is already over (its part fell no rows) ends at its next step
// as a streak of an earlier fall does, so a later part's streak renews it.
TEST_F(EffectTest, AStreakThatIsOverIsRenewedByTheNextPartOfTheSameFall) {
    Effect2P& effect = *Effect();
    const auto streaks = [this] { return Children<GumoFallEffTask>(Field(0)); };
    const size_t before = streaks().size();
    constexpr Vec2 kCell{3, 10};
    constexpr uint32_t kDrawing = 2;  // from row 2: a streak down to row 10
    constexpr uint32_t kOver = 10;    // from its own row: no streak
    const auto fall = [&](uint32_t top) { effect.RequestFallEffect(0, 1, kCell, top, 20); };
    fall(kDrawing);
    fall(kOver);
    const std::vector<GumoFallEffTask*> made = streaks();
    ASSERT_EQ(made.size(), before + 2) << "a drawing streak is not renewed within its fall";
    GumoFallEffTask* over = made.front();
    EXPECT_FALSE(over->GetDraw()->IsActive());
    EXPECT_TRUE(over->IsEnding(effect.GetPlayerWord(0)));
    fall(kDrawing);
    EXPECT_EQ(streaks().size(), before + 2);
    EXPECT_TRUE(over->GetDraw()->IsActive());
    EXPECT_FALSE(over->IsEnding(effect.GetPlayerWord(0)));
}

// The same match with a render bridge that keeps the renderables as the HUD group orders them,
// so that a test reads the order the effects draw in.
class EffectReuseTest : public EffectTest {
protected:
    // Of the given draw objects, in the order the HUD group draws them.
    std::vector<const DrawList::Obj*> InDrawOrder(const std::vector<const DrawList::Obj*>& objects) const {
        std::vector<const DrawList::Obj*> order = objects;
        const auto rank = [this](const DrawList::Obj* object) {
            const auto* held = static_cast<const graphic_test::RecordingRenderBridge::Renderable*>(object->GetRenderable());
            return std::pair{held->order, ~held->sequence};
        };
        std::sort(order.begin(), order.end(), [&](const auto* a, const auto* b) { return rank(a) < rank(b); });
        return order;
    }

    // Steps the tasks (their own frames) until every one is parked; false when one never parks.
    template <typename Task>
    static bool StepUntilParked(const std::vector<Task*>& tasks) {
        const auto allParked = [&] {
            return std::all_of(tasks.begin(), tasks.end(), [](const Task* t) { return t->IsParked(); });
        };
        for (int frame = 0; frame < 200 && !allParked(); ++frame) {
            for (Task* t : tasks) t->Update();
        }
        return allParked();
    }

    graphic_test::RecordingRenderBridge bridge_;
};

// A blob display's burst pieces are made with it, parked. A piece that is over parks hidden; the
// player's next burst starts the parked pieces again instead of making tasks, and they draw
// where new pieces would: before a burst made after the parked ones were. A parked piece's count goes down at the manager's next timers, as a deleted
// piece's went down at the end of its frame.
TEST_F(EffectReuseTest, AParkedBurstStartsAgainDrawnAsANewOneAndCountsDownAtTheNextTimers) {
    Effect2P& effect = *Effect();
    const auto pieces = [this] { return Playing<GumoHajikeEffTask>(Field(0)); };
    const size_t made = Children<GumoHajikeEffTask>(Field(0)).size();
    EXPECT_EQ(made, Effect2P::kBurstPieceSlots) << "made with the display";
    const auto sprites = [](const std::vector<GumoHajikeEffTask*>& tasks) {
        std::vector<const DrawList::Obj*> objects;
        for (const GumoHajikeEffTask* t : tasks) objects.push_back(t->GetSprite());
        return objects;
    };
    const std::vector<GumoHajikeEffTask*> existing = pieces();
    const uint8_t pops = effect.GetRecord(0).pops;
    effect.RequestPopEffect2(0, {2, 10}, 1);
    const std::vector<GumoHajikeEffTask*> first = Added(existing, pieces());
    ASSERT_EQ(first.size(), 4u);
    effect.RequestPopEffect2(0, {4, 10}, 2);
    const std::vector<GumoHajikeEffTask*> later = Added(existing, Added(first, pieces()));
    ASSERT_EQ(later.size(), 4u);
    ASSERT_TRUE(StepUntilParked(first));
    for (const GumoHajikeEffTask* t : first) EXPECT_TRUE(t->GetSprite()->IsHidden());
    EXPECT_EQ(effect.GetRecord(0).pops, pops + 8) << "parked pieces count until the next timers";
    effect.CountDownTimers();
    EXPECT_EQ(effect.GetRecord(0).pops, pops + 4);

    effect.RequestPopEffect2(0, {3, 11}, 3);
    EXPECT_EQ(Children<GumoHajikeEffTask>(Field(0)).size(), made) << "no task made";
    EXPECT_EQ(effect.GetRecord(0).pops, pops + 8);
    for (const GumoHajikeEffTask* t : first) {
        EXPECT_FALSE(t->IsParked());
        EXPECT_EQ(t->GetPhase(), 0u) << "waiting its delay as a new piece does";
    }
    std::vector<const DrawList::Obj*> expected = sprites(first);
    const std::vector<const DrawList::Obj*> newestFirst = InDrawOrder(expected);
    for (const DrawList::Obj* o : InDrawOrder(sprites(later))) expected.push_back(o);
    std::vector<const DrawList::Obj*> all = sprites(first);
    for (const DrawList::Obj* o : sprites(later)) all.push_back(o);
    const std::vector<const DrawList::Obj*> drawn = InDrawOrder(all);
    EXPECT_TRUE(std::equal(newestFirst.begin(), newestFirst.end(), drawn.begin()))
        << "the restarted pieces draw before the burst made after them, as new pieces would";
}

// A blob field is made with its garbage hits parked. A garbage hit, an attack, a chain count and
// an erase glow that are over park hidden; the next of their kind starts the parked task again
// from its start, drawing before everything of its
// priority made since it was first made, and an attack's colour counts down at the manager's
// next timers.
TEST_F(EffectReuseTest, HitsAttacksChainCountsAndGlowsStartAgainFromTheirStartDrawnAsNewOnes) {
    Effect2P& effect = *Effect();
    // The newest draw object of a priority, which the HUD group draws first of them.
    const auto firstOfPriority = [this](uint8_t priority) -> const DrawList::Obj* {
        const graphic_test::RecordingRenderBridge::Renderable* best = nullptr;
        for (const auto& held : bridge_.renderables) {
            if (held->order == priority && (best == nullptr || held->sequence > best->sequence)) best = held.get();
        }
        return best != nullptr ? static_cast<const DrawList::Obj*>(best->owner) : nullptr;
    };

    const std::vector<FireHitEffectBaseTask*> hitsBefore = Children<FireHitEffectBaseTask>(Field(1));
    ASSERT_EQ(hitsBefore.size(), Effect2P::kFireHitSlots) << "the blob field's, made with it and parked";
    for (const FireHitEffectBaseTask* hit : hitsBefore) EXPECT_TRUE(hit->IsParked());
    effect.RequestFireHit(0, 1, 1, 4, 0);
    EXPECT_EQ(Children<FireHitEffectBaseTask>(Field(1)).size(), hitsBefore.size()) << "no task made";
    std::vector<FireHitEffectBaseTask*> hits;
    for (FireHitEffectBaseTask* hit : hitsBefore) {
        if (!hit->IsParked()) hits.push_back(hit);
    }
    ASSERT_EQ(hits.size(), 1u);
    ASSERT_TRUE(StepUntilParked(hits));
    EXPECT_TRUE(hits[0]->GetSprite(0)->IsHidden());
    // A hit of the same priority made since, which the manager does not keep.
    new FireHitEffectGumoTask1(Field(1), Field(1)->GetAnchor(), 2);
    effect.RequestFireHit(0, 1, 1, 5, 0);
    EXPECT_EQ(Added(hitsBefore, Children<FireHitEffectBaseTask>(Field(1))).size(), 1u) << "no task made";
    EXPECT_FALSE(hits[0]->GetSprite(0)->IsHidden());
    EXPECT_EQ(hits[0]->GetSprite(0)->GetAlpha(), 0);
    EXPECT_EQ(firstOfPriority(FireHitEffectBaseTask::kPriority), hits[0]->GetSprite(FireHitEffectGumoTask1::kRows - 1));
    EXPECT_EQ(FramesUntil([&] { return hits[0]->Step(1.0f); }), 40) << "its whole life again";

    // The kept attacks, counts and glows are made before play too.
    const std::vector<FireEffectGumoTask*> attacksBefore = Children<FireEffectGumoTask>(Player(0));
    ASSERT_EQ(attacksBefore.size(), Effect2P::kAttackSlots) << "made as the game started, parked";
    const uint8_t fires = effect.GetRecord(0).fires[2];
    effect.RequestAttackGumo(0, 1, {3, 8}, 30, 9, 2);
    EXPECT_EQ(Children<FireEffectGumoTask>(Player(0)).size(), attacksBefore.size()) << "no task made";
    const std::vector<FireEffectGumoTask*> attacks = Playing<FireEffectGumoTask>(Player(0));
    ASSERT_EQ(attacks.size(), 1u);
    ASSERT_TRUE(StepUntilParked(attacks));
    EXPECT_TRUE(attacks[0]->GetHead()->IsHidden());
    new GumoEraseEffTask(Field(0), {2, 4}, 3, nullptr);  // of the attack's priority, made since
    EXPECT_EQ(effect.GetRecord(0).fires[2], fires + 1) << "until the next timers";
    effect.CountDownTimers();
    EXPECT_EQ(effect.GetRecord(0).fires[2], fires);
    effect.RequestAttackGumo(0, 1, {3, 8}, 30, 9, 3);
    EXPECT_EQ(Children<FireEffectGumoTask>(Player(0)).size(), attacksBefore.size()) << "no task made";
    EXPECT_EQ(effect.GetRecord(0).fires[3], 1);
    EXPECT_FALSE(attacks[0]->GetHead()->IsHidden());
    EXPECT_FLOAT_EQ(attacks[0]->GetPoint(0).x, Field(0)->CellToScreen({3, 8}).x) << "from its start again";
    EXPECT_EQ(firstOfPriority(attacks[0]->GetBody()->GetPriority()), attacks[0]->GetBody());

    const std::vector<ChainFontTask*> countsBefore = Children<ChainFontTask>(Player(0));
    const std::vector<ChainFontTask*> countsPlaying = Playing<ChainFontTask>(Player(0));
    effect.RequestChainFont(0, {2, 6}, 3);
    EXPECT_EQ(Children<ChainFontTask>(Player(0)).size(), countsBefore.size()) << "no task made";
    const std::vector<ChainFontTask*> counts = Added(countsPlaying, Playing<ChainFontTask>(Player(0)));
    ASSERT_EQ(counts.size(), 1u);
    ASSERT_TRUE(StepUntilParked(counts));
    EXPECT_TRUE(counts[0]->GetDraw()->IsHidden());
    new ChainFontTask(Scene(), Field(0), nullptr, nullptr, 10.0f, 10.0f, 2, 0);  // of its priority, made since
    effect.RequestChainFont(0, {2, 6}, 5);
    EXPECT_EQ(Added(countsBefore, Children<ChainFontTask>(Player(0))).size(), 0u) << "no task made";
    EXPECT_FALSE(counts[0]->IsParked());
    EXPECT_EQ(counts[0]->GetDraw()->GetChain(), 5u);
    EXPECT_EQ(counts[0]->GetDraw()->GetPriority(), ChainFontDraw::kPriority) << "back on its first priority";
    EXPECT_EQ(firstOfPriority(ChainFontDraw::kPriority), counts[0]->GetDraw());
    EXPECT_EQ(counts[0]->GetPhase(), 0u);

    const std::vector<GumoEraseEffTask*> glowsBefore = Children<GumoEraseEffTask>(Field(0));
    const std::vector<GumoEraseEffTask*> glowsPlaying = Playing<GumoEraseEffTask>(Field(0));
    EXPECT_EQ(glowsBefore.size() - glowsPlaying.size(), Effect2P::kEraseGlowSlots)
        << "the field's, made with it and parked";
    effect.RequestEraseEffect(0, {2, 8}, 3);
    EXPECT_EQ(Children<GumoEraseEffTask>(Field(0)).size(), glowsBefore.size()) << "no task made";
    const std::vector<GumoEraseEffTask*> glows = Added(glowsPlaying, Playing<GumoEraseEffTask>(Field(0)));
    ASSERT_EQ(glows.size(), 1u);
    ASSERT_TRUE(StepUntilParked(glows));
    EXPECT_TRUE(glows[0]->GetSprite()->IsHidden());
    new GumoEraseEffTask(Scene()->GetField(1), {2, 4}, 3, nullptr);  // of its priority, made since
    effect.RequestEraseEffect(0, {3, 9}, 12);
    EXPECT_EQ(Children<GumoEraseEffTask>(Field(0)).size(), glowsBefore.size()) << "no task made";
    EXPECT_FALSE(glows[0]->GetSprite()->IsHidden());
    EXPECT_EQ(glows[0]->GetScale(), 0.0f);
    EXPECT_EQ(glows[0]->GetAlpha(), 255.0f);
    EXPECT_FLOAT_EQ(glows[0]->GetMaxScale(), 1.5f) << "the new group's size, capped";
    EXPECT_EQ(firstOfPriority(GumoEraseEffTask::kPriority), glows[0]->GetSprite());
}

// A streak no later fall renewed parks hidden when its fall is over; a later part that finds no
// ending streak made after every one still drawing starts the parked one again, drawn after every
// other streak as a new one would, without making a task.
TEST_F(EffectReuseTest, APartNoEndingStreakTakesRestartsAParkedStreakDrawnAsTheNewest) {
    Effect2P& effect = *Effect();
    const auto streaks = [this] { return Children<GumoFallEffTask>(Field(0)); };
    const auto fall = [&](std::initializer_list<Vec2> cells) {
        for (const Vec2 cell : cells) effect.RequestFallEffect(0, 1, cell, 2, 20);
    };
    const std::vector<GumoFallEffTask*> existing = streaks();
    fall({{3, 10}, {3, 11}});
    const std::vector<GumoFallEffTask*> made = Added(existing, streaks());
    ASSERT_EQ(made.size(), 2u);
    GumoFallEffTask* earliest = made[1];  // children are listed newest first
    GumoFallEffTask* second = made[0];
    match_->Step();
    fall({{4, 12}});
    match_->Step();
    ASSERT_TRUE(second->IsParked()) << "not renewed by the later fall";
    EXPECT_TRUE(second->GetDraw()->IsHidden());
    EXPECT_FALSE(earliest->IsParked());
    // A streak's drawing made after the parked one was first made.
    GumoFallEffDraw since(Scene(), Field(0), 1, {6, 12}, 2, 20);
    match_->Step();
    fall({{5, 12}, {5, 13}});
    EXPECT_EQ(Added(existing, streaks()).size(), 2u) << "no task made";
    EXPECT_FALSE(second->IsParked());
    EXPECT_FALSE(second->GetDraw()->IsHidden());
    EXPECT_EQ(second->GetStartTick(), effect.GetPlayerWord(0));
    GumoFallEffDraw reference(Scene(), Field(0), 1, {5, 13}, 2, 20);
    EXPECT_EQ(second->GetDraw()->GetStreakCount(), reference.GetStreakCount()) << "the second part's streak";
    reference.Unlink();
    const auto* held = static_cast<const graphic_test::RecordingRenderBridge::Renderable*>(second->GetDraw()->GetRenderable());
    const auto* later = static_cast<const graphic_test::RecordingRenderBridge::Renderable*>(since.GetRenderable());
    EXPECT_GT(held->sequence, later->sequence) << "placed as a streak made now";
    since.Unlink();
}

TEST_F(EffectTest, GarbageSmokeDriftsBySideAndHardGarbageBreaksOnlyInTheNormalStyle) {
    for (const float dx : {-1.0f, 0.0f, 1.125f}) {
        auto* puff = new OjamaFallEffTask(Field(0), {3, 5}, dx, nullptr);
        const float x0 = puff->GetX();
        puff->Step(1.0f);
        if (dx > 0.0f) {
            EXPECT_GT(puff->GetX(), x0) << dx;
        } else {
            EXPECT_LT(puff->GetX(), x0) << dx;
        }
        TaskBase::Kill(puff);
    }
    Effect2P& effect = *Effect();
    effect.RequestHardOjama(0, {3, 5});
    EXPECT_EQ(Children<HardOjamaEyeTask>(Field(0)).size(), 1u);
    EXPECT_EQ(Children<HardOjamaPartsTask>(Field(0)).size(), 8u);
    EXPECT_EQ(effect.GetRecord(0).hardParts, 8);
    static_cast<GumoField2P*>(Field(1))->SetDrawStyle(GumoField2P::kStyleLarge);
    effect.RequestHardOjama(1, {3, 5});
    EXPECT_TRUE(Children<HardOjamaEyeTask>(Field(1)).empty()) << "no eye in the large style";
    EXPECT_TRUE(Children<HardOjamaPartsTask>(Field(1)).empty());
    EXPECT_EQ(effect.GetRecord(1).hardParts, 0);
}

TEST_F(EffectTest, AStampShowsEachSmokeCellForFourClockUnitsAtAnySpeed) {
    const struct {
        float speed;
        uint32_t framesPerCell;
    } cases[] = {{1.0f, 4}, {2.0f, 2}};
    for (const auto& c : cases) {
        auto* stamp = new OjamaStampEffTask(Field(0), 1, 4.0f, nullptr);
        std::vector<uint32_t> rows;
        std::vector<uint32_t> holds;
        while (!stamp->Step(c.speed)) {
            if (rows.empty() || rows.back() != stamp->GetSmokeRow()) {
                rows.push_back(stamp->GetSmokeRow());
                holds.push_back(0);
            }
            ++holds.back();
        }
        ASSERT_GE(rows.size(), 4u) << c.speed;
        for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i], rows[i - 1] + 1) << c.speed;
        for (size_t i = 1; i + 1 < holds.size(); ++i) EXPECT_EQ(holds[i], c.framesPerCell) << c.speed << " cell " << i;
        TaskBase::Kill(stamp);
    }
}

TEST_F(EffectTest, TheAllClearPopsUpThrowsFiveStarsAndSquashesAway) {
    Effect2P& effect = *Effect();
    effect.RequestAllClearFont(0);
    const auto notices = Children<AllClearFontTask>(Player(0));
    ASSERT_EQ(notices.size(), 1u);
    AllClearFontTask& notice = *notices.front();
    for (int i = 0; i < 17; ++i) notice.Step(1.0f);
    EXPECT_TRUE(Children<AllClearFontStarTask>(Player(0)).empty());
    notice.Step(1.0f);
    EXPECT_EQ(Children<AllClearFontStarTask>(Player(0)).size(), 5u) << "at the end of its first shrink";
    EXPECT_EQ(notice.GetPhase(), 2u);
    int frames = 18 + FramesUntil([&] { return notice.Step(1.0f); });
    EXPECT_EQ(frames, 10 + 8 + 8 + 24 + 8);
    // A field twice as fast plays it in half the frames.
    auto* fast = new AllClearFontTask(Player(0), Field(0), nullptr);
    EXPECT_EQ(FramesUntil([&] { return fast->Step(2.0f); }), 29);
}

TEST_F(EffectTest, TheMatchWonWordWaitsThirtyFramesThenLandsTwelveFramesLater) {
    uint8_t flags[4] = {};
    auto* word = new MatchWinFontTask(Player(0), Field(0), flags, 0);
    for (int i = 0; i < 30; ++i) {
        word->Step(1.0f, 0);
        EXPECT_TRUE(word->GetSprite()->IsHidden()) << i;
    }
    for (int i = 0; i < 11; ++i) word->Step(1.0f, 0);
    EXPECT_FALSE(word->GetSprite()->IsHidden());
    EXPECT_EQ(flags[0], 0);
    word->Step(1.0f, 0);
    EXPECT_FLOAT_EQ(word->GetZoom(), 1.0f);
    EXPECT_EQ(flags[0], 1) << "it sets its player's result flag when it lands";
    EXPECT_EQ(word->GetPhase(), 1u);
    const auto confetti = Children<GameWinEff>(word);
    ASSERT_EQ(confetti.size(), GameWinEff::kPieces) << "and throws its confetti";
    // A piece bursts up, starts to fall, then sways down out of the screen.
    GameWinEff& piece = *confetti.front();
    const float startY = piece.GetPosition().y;
    uint32_t phases = 0;
    const int frames = FramesUntil([&] {
        phases |= 1u << piece.GetPhase();
        return piece.Step(1.0f);
    }, 5000);
    EXPECT_LT(frames, 5000);
    EXPECT_EQ(phases, 0x7u) << "through its three phases";
    EXPECT_GT(piece.GetPosition().y, startY + 1000.0f);
    TaskBase::Kill(word);
}

TEST_F(EffectTest, TheMatchLostWordDropsTiltedAndIsUprightTwentyFourFramesAfterLanding) {
    uint8_t flags[4] = {};
    auto* word = new MatchLoseFontTask(Player(1), Field(1), flags, 1);
    EXPECT_EQ(word->GetSprite()->GetRotation(), 0xF000);
    int frames = 0;
    while (word->GetPhase() < 2 && frames < 500) {
        word->Step(1.0f, 0);
        ++frames;
    }
    ASSERT_EQ(word->GetPhase(), 2u);
    EXPECT_EQ(flags[1], 1) << "set just before it lands";
    for (int i = 0; i < 23; ++i) word->Step(1.0f, 0);
    EXPECT_EQ(word->GetPhase(), 2u);
    word->Step(1.0f, 0);
    EXPECT_EQ(word->GetPhase(), 3u);
    EXPECT_EQ(word->GetSprite()->GetRotation(), 0);
    TaskBase::Kill(word);
}

TEST_F(EffectTest, GameWordsEndWithTheResultFlagUnlessALostWordHasToFall) {
    uint8_t flags[4] = {};
    auto* won = new WinFontTask(Player(0), Field(0), flags, 0);
    auto* lost = new LoseFontTask(Player(1), Field(1), flags, 1);
    EXPECT_FALSE(won->Step(1.0f, 10));
    EXPECT_FALSE(lost->Step(1.0f, 10));
    flags[0] = flags[1] = 1;
    EXPECT_TRUE(won->Step(1.0f, 11));
    EXPECT_FALSE(lost->Step(1.0f, 11)) << "a player who has not won the match sees the word fall";
    EXPECT_EQ(lost->GetPhase(), 1u);
    const int frames = FramesUntil([&] { return lost->Step(1.0f, 12); });
    EXPECT_LT(frames, 100) << "it falls out of view";
    TaskBase::Kill(won);
    TaskBase::Kill(lost);
}

TEST_F(EffectTest, AKnockedOutFieldFliesOffAndComesBackToItsPlaceEvenForZeroFrames) {
    for (const float frames : {60.0f, 0.0f}) {
        auto* fly = new LoseByAttackTask(Field(0), frames);
        EXPECT_TRUE(std::isfinite(fly->GetVelocity().x)) << frames;
        EXPECT_TRUE(std::isfinite(fly->GetVelocity().y)) << frames;
        EXPECT_LT(fly->GetVelocity().x, 0.0f) << "the left field leaves to the left";
        const int lived = FramesUntil([&] { return fly->Step(1.0f); });
        EXPECT_EQ(lived, static_cast<int>(std::max(frames, 1.0f)) + 1) << frames;
        EXPECT_FLOAT_EQ(Field(0)->GetInnerRect().shift.x, 0.0f);
        EXPECT_FLOAT_EQ(Field(0)->GetInnerRect().shift.y, 0.0f);
        TaskBase::Kill(fly);
    }
}

TEST_F(EffectTest, FeverSmokePuffsFlyToTheFourDiagonalsAndEndAtFortyFrames) {
    Effect()->RequestFeverTimeAdd(0, {0, 40});
    const auto puffs = Children<FeverTimeAddEffSmokeTask>(Scene());
    ASSERT_EQ(puffs.size(), 4u);
    int quadrants = 0;
    for (FeverTimeAddEffSmokeTask* puff : puffs) {
        const Vec2 start = puff->GetPosition();
        const int frames = FramesUntil([&] { return puff->Step(1.0f); });
        EXPECT_GE(frames, 40);
        EXPECT_LE(frames, 44) << "forty frames after a delay of at most three";
        const Vec2 end = puff->GetPosition();
        quadrants |= 1 << ((end.x > start.x ? 1 : 0) + (end.y > start.y ? 2 : 0));
    }
    EXPECT_EQ(quadrants, 0xF) << "one puff to each diagonal";
}

// The effects reach the scene's manager through the current effect interface; once the
// match is gone they find none and draw nothing.
TEST_F(EffectTest, EffectsFindTheCurrentMatchsManagerAndNoneAfterIt) {
    EXPECT_EQ(Effect2PBase::GetInstance(), static_cast<Effect2PBase*>(Effect()));
    EXPECT_EQ(EffectTexture(Effect2P::kEffectTexture), Effect()->GetEffectTexture(Effect2P::kEffectTexture));
    match_.reset();
    EXPECT_EQ(Effect2PBase::GetInstance(), nullptr);
    EXPECT_EQ(EffectRandom(100), 0u);
    EXPECT_EQ(EffectTexture(Effect2P::kEffectTexture), nullptr);
}

TEST_F(EffectTest, EffectsNeverStepTheMatchsGenerator) {
    const uint32_t before = GetGlobalRandomState();
    Effect2P& effect = *Effect();
    effect.RequestPopEffect(0, {2, 3}, 6);
    effect.RequestOjamaStamp(0, {});
    effect.RequestOjamaFall(0, {2, 3}, 1.0f);
    effect.RequestHardOjama(1, {2, 3});
    effect.RequestFeverTimeAdd(1, {});
    EXPECT_EQ(GetGlobalRandomState(), before);
}

TEST_F(EffectTest, ResetClearsTheRecordsAndTheResultFlagsAndTimersCountDownToZero) {
    Effect2P& effect = *Effect();
    effect.RequestFireHitGumo(0);
    EXPECT_EQ(effect.GetRecord(0).fireHitTimer, 32);
    effect.RequestFireHitGumo(0);
    const auto hits = Children<FireHitEffectBaseTask>(Field(0));
    EXPECT_EQ(std::count_if(hits.begin(), hits.end(), [](const FireHitEffectBaseTask* hit) { return !hit->IsParked(); }), 1)
        << "a second hit waits for the timer";
    for (int i = 0; i < 40; ++i) effect.CountDownTimers();
    EXPECT_EQ(effect.GetRecord(0).fireHitTimer, 0);
    effect.SetFourFlags();
    for (int p = 0; p < 4; ++p) EXPECT_EQ(effect.GetResultFlags()[p], 1);
    effect.RequestPopEffect(0, {2, 3}, 1);
    effect.Reset();
    EXPECT_EQ(effect.GetRecord(0).pops, 0);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(effect.GetResultFlags()[p], 0);
    EXPECT_EQ(effect.CountDownA(9), 0) << "a player past the records is ignored";
    EXPECT_EQ(effect.CountDownIndexed(0, 8), 0);
}

// What was parked for any player and colour is taken at the next timers, once; timers with
// nothing parked lower nothing.
TEST_F(EffectTest, CountDownsParkedForAnyPlayerAndColourAreTakenOnceAtTheNextTimers) {
    Effect2P& effect = *Effect();
    effect.RequestPopEffect(0, {2, 3}, 1);
    effect.RequestPopEffect(1, {2, 3}, 1);
    effect.RequestAttackGumo(0, 1, {3, 8}, 30, 9, 3);
    effect.RequestAttackGumo(1, 0, {3, 8}, 30, 9, 6);
    struct Counts {
        uint8_t pops0, pops1, fires03, fires16;
        bool operator==(const Counts&) const = default;
    };
    const auto counts = [&] {
        return Counts{effect.GetRecord(0).pops, effect.GetRecord(1).pops, effect.GetRecord(0).fires[3],
                      effect.GetRecord(1).fires[6]};
    };
    const Counts start = counts();
    ASSERT_GT(start.pops0, 0);
    ASSERT_GT(start.pops1, 0);
    ASSERT_EQ(start.fires03, 1);
    ASSERT_EQ(start.fires16, 1);

    effect.CountDownTimers();
    EXPECT_EQ(counts(), start) << "nothing parked";
    effect.CountDownPopAtNextTimers(1);
    effect.CountDownPopAtNextTimers(1);
    effect.CountDownFireAtNextTimers(0, 3);
    effect.CountDownFireAtNextTimers(1, 6);
    EXPECT_EQ(counts(), start) << "until the next timers";
    effect.CountDownTimers();
    const Counts taken{start.pops0, static_cast<uint8_t>(start.pops1 - 2), 0, 0};
    EXPECT_EQ(counts(), taken);
    effect.CountDownTimers();
    EXPECT_EQ(counts(), taken) << "taken once";
    effect.CountDownPopAtNextTimers(0);
    effect.CountDownTimers();
    EXPECT_EQ(counts().pops0, start.pops0 - 1) << "a pop parked alone";
    effect.RequestAttackGumo(0, 1, {3, 8}, 30, 9, 3);
    ASSERT_EQ(counts().fires03, 1);
    effect.CountDownFireAtNextTimers(0, 3);
    effect.CountDownTimers();
    EXPECT_EQ(counts().fires03, 0) << "a fire parked alone";
}

TEST_F(EffectTest, AChainHintMarksTheFlaggedCellsOfTheFieldAndShowsTheChainsLengthRow) {
    auto* hint = new ChainHint(Field(0));
    uint8_t flags[200] = {};
    flags[15] = 1;
    flags[40] = 1;
    flags[150] = 1;  // past the field's cells: no cell of it
    const struct {
        uint32_t length;
        bool shown;
        uint32_t level;
    } cases[] = {{0, false, 0}, {1, false, 0}, {2, true, 0}, {5, true, 3}, {9, true, 6}, {40, true, 6}};
    for (const auto& c : cases) {
        hint->Show(flags, sizeof(flags), c.length);
        EXPECT_EQ(hint->IsShown(), c.shown) << c.length;
        if (!c.shown) continue;
        EXPECT_EQ(hint->GetLevel(), c.level) << c.length;
        ASSERT_EQ(hint->GetMarkedCount(), 2u) << c.length;
        EXPECT_EQ(hint->GetMarkedCell(0), 15u);
        EXPECT_EQ(hint->GetMarkedCell(1), 40u);
    }
    uint8_t every[ChainHint::kMaxCells * 2];
    std::fill(std::begin(every), std::end(every), uint8_t{1});
    hint->Show(every, sizeof(every), 4);
    EXPECT_LE(hint->GetMarkedCount(), ChainHint::kMaxCells) << "never more marks than cells";
    hint->OnFieldChanged();
    EXPECT_FALSE(hint->IsShown()) << "a changed field takes the hint away";
    delete hint;
    EXPECT_FLOAT_EQ(ChainHint::TextPoint(3, true).x, 1448.0f);
    EXPECT_FLOAT_EQ(ChainHint::TextPoint(3, true).y, 920.0f);
    EXPECT_FLOAT_EQ(ChainHint::TextPoint(1, false).x, 1233.0f);
    EXPECT_FLOAT_EQ(ChainHint::TextPoint(1, false).y, 882.0f);
}

TEST_F(EffectTest, TheFeverTunnelFadesOutTowardsTheMiddleAndTakesTheTintOfItsColour) {
    FeverMode2P::RingBuffer rings{};
    FeverMode2P::BuildRings(rings, 256.0f, 0, 0, {}, {64, 60});
    const auto at = [&](uint32_t ring, uint32_t point) { return FeverMode2P::RingVertexAt(rings, ring, point); };
    const float alphas[FeverMode2P::kRings] = {1.0f, 0.8888889f, 0.5555556f, 0.0f};
    for (uint32_t r = 0; r < FeverMode2P::kRings; ++r) {
        EXPECT_NEAR(at(r, 5).alpha, alphas[r], 1e-5f) << r;
    }
    // The outer ring reaches past the field's edges; the inner one closes on its middle.
    EXPECT_NEAR(at(0, 0).x, 200.0f - 300.0f, 1e-3f);
    EXPECT_NEAR(at(3, 0).x, 200.0f - 50.0f, 1e-3f);
    EXPECT_NEAR(at(3, 4).y, 362.5f - 362.5f * 0.25f, 1e-2f);
    float rgb[3];
    FeverMode2P::GetFeverColour(3, rgb);
    EXPECT_FLOAT_EQ(rgb[0], 1.0f);
    EXPECT_FLOAT_EQ(rgb[1], 1.0f);
    EXPECT_NEAR(rgb[2], 160.0f / 255.0f, 1e-6f);
}

TEST_F(EffectTest, AFeverTimeOrbReachesItsTargetExactlyAtItsEndTime) {
    auto* orb = new FeverTimeAddEffTask(Player(1), Field(0), Field(1), 32.0f);
    for (int i = 0; i < 32; ++i) ASSERT_FALSE(orb->Step(1.0f, 0));
    EXPECT_NEAR(orb->GetPosition().x, orb->GetTarget().x, 1e-2f);
    EXPECT_NEAR(orb->GetPosition().y, orb->GetTarget().y, 1e-2f);
    const auto* rules = static_cast<const Gumo::Player::GumoPlayerBase*>(Player(1));
    EXPECT_TRUE(orb->Step(1.0f, rules->GetFrameCount() + 32)) << "it ends when the receiver's clock reaches the end";
    TaskBase::Kill(orb);
}

TEST_F(EffectTest, ASpotLightFadesInHoldsAndFadesOutTwelveFramesEachAndIgnoresCellsOffTheGrid) {
    auto* spot = new FieldSpot2P(Field(0));
    spot->SetLight(3, 0, {3, 0}, 1, 0, FieldSpot2P::kFadingIn);
    const FieldSpot2P::Light* light = spot->GetLight(3, 0);
    ASSERT_NE(light, nullptr);
    const struct {
        int frames;
        uint32_t state;
        float level;
    } steps[] = {{11, FieldSpot2P::kFadingIn, 11.0f / 12.0f},
                 {1, FieldSpot2P::kHolding, 1.0f},
                 {12, FieldSpot2P::kFadingOut, 1.0f},
                 {11, FieldSpot2P::kFadingOut, 1.0f / 12.0f},
                 {1, FieldSpot2P::kFree, 0.0f}};
    for (const auto& step : steps) {
        for (int i = 0; i < step.frames; ++i) spot->UpdateLights(false);
        EXPECT_EQ(light->state, step.state);
        EXPECT_NEAR(light->level, step.level, 1e-5f);
    }
    // A light asked again while it fades out turns back from where it is.
    spot->SetLight(3, 0, {3, 0}, 1, 0, FieldSpot2P::kHolding);
    EXPECT_EQ(light->state, FieldSpot2P::kHolding) << "a free record is taken";
    spot->SetLight(3, 0, {3, 0}, 1, 0, FieldSpot2P::kReserved);
    EXPECT_EQ(light->state, FieldSpot2P::kHolding) << "only a free record takes another kind";
    for (const auto& cell : {std::pair{-1, 0}, std::pair{12, 0}, std::pair{0, 22}, std::pair{0, -1}}) {
        spot->SetLight(cell.first, cell.second, {}, 1, 0, FieldSpot2P::kFadingIn);
        EXPECT_EQ(spot->GetLight(cell.first, cell.second), nullptr);
    }
    delete spot;
}

TEST_F(EffectTest, ATimedSpotLightRunsDownItsFramesAndASecondSwitchOnOnlyResetsThem) {
    auto* spot = new FieldSpot2P(Field(0));
    EXPECT_TRUE(spot->IsHidden()) << "made hidden";
    EXPECT_FALSE(spot->TickTimer()) << "an untimed part never switches itself off";
    spot->SetSpotLight(true, 3);
    EXPECT_TRUE(spot->IsOn());
    EXPECT_TRUE(spot->IsTimed());
    EXPECT_FALSE(spot->IsHidden());
    spot->TickTimer();
    spot->SetSpotLight(true, 450);
    EXPECT_EQ(spot->GetFramesLeft(), 450);
    EXPECT_TRUE(spot->IsTimed());
    spot->SetSpotLight(false, 0);
    EXPECT_FALSE(spot->IsOn());
    EXPECT_TRUE(spot->IsHidden());
    spot->SetSpotLight(true, 2);
    EXPECT_FALSE(spot->TickTimer());
    EXPECT_FALSE(spot->TickTimer());
    EXPECT_TRUE(spot->TickTimer()) << "off once its frames have run out";
    EXPECT_FALSE(spot->IsOn());
    // The beam swings up to its top in 112 steps and back.
    for (int i = 0; i < 112; ++i) spot->StepBeam(1.0f);
    EXPECT_EQ(spot->GetBeamAngle(), FieldSpot2P::kBeamTop);
    spot->StepBeam(0.5f);
    EXPECT_EQ(spot->GetBeamAngle(), FieldSpot2P::kBeamTop) << "half a unit waits for the next";
    spot->StepBeam(0.5f);
    EXPECT_EQ(spot->GetBeamAngle(), FieldSpot2P::kBeamTop - FieldSpot2P::kBeamStep);
    EXPECT_EQ(spot->GetSlotMask(), 16u) << "display slot 0";
    delete spot;
}

}  // namespace
