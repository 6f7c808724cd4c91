#include "src/overlay/gumo2p/effect/fire_effect_task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "src/game/rules/game_kind.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/effect/fire_hit_effect_task.h"
#include "tests/src/overlay/gumo2p/effect_match_fixture.h"

namespace Gumo::P2P {
namespace {

using effect_fixture::FramesUntil;

class FireEffectTest : public effect_fixture::EffectMatchFixture {
protected:
    void SetUp() override { StartInPlay(Gumo::kKindNormal, 77); }

    // The tasks of a kind under a parent that the list taken before lacks.
    template <typename T>
    static std::vector<T*> Added(const std::vector<T*>& before, TaskBase* parent) {
        std::vector<T*> added;
        for (T* t : Children<T>(parent)) {
            if (std::find(before.begin(), before.end(), t) == before.end()) added.push_back(t);
        }
        return added;
    }
};

// The rules' plain attack flies with the head and the trail only, and as it ends it lowers the
// count of its colour that a blob attack of the same colour raised.
TEST_F(FireEffectTest, ThePlainAttackHasNoBodyAndLowersItsColourAsItEnds) {
    Effect2P& effect = *Effect();
    effect.RequestAttackGumo(0, 1, {3, 8}, 30, 2, 3);
    ASSERT_EQ(effect.GetRecord(0).fires[3], 1);
    const std::vector<FireEffectTask*> before = Playing<FireEffectTask>(Player(0));
    effect.RequestFireEffect(0, 1, {2, 6}, 24, 1, 3);
    const std::vector<FireEffectTask*> made = EffectMatchFixture::Added(before, Playing<FireEffectTask>(Player(0)));
    ASSERT_EQ(made.size(), 1u);
    FireEffectTask* fire = made.front();
    EXPECT_EQ(dynamic_cast<TailEffectGumoTask*>(fire), nullptr);
    EXPECT_EQ(dynamic_cast<TailEffectKlotTask*>(fire), nullptr);
    EXPECT_NE(fire->GetHead(), nullptr);
    EXPECT_EQ(fire->GetKind(), TailEffectTask::kBlobTrail);
    EXPECT_EQ(fire->GetPointCount(), 6u) << "power 1 gives level 5";
    EXPECT_EQ(fire->GetPlayerIndex(), 0);
    EXPECT_EQ(fire->GetColour(), 3u);
    delete fire;
    EXPECT_EQ(effect.GetRecord(0).fires[3], 0);
}

// The blob body squashes and stretches around the attack's size, turned a quarter from the
// head's direction, and goes once the head has landed though the trail still flies.
TEST_F(FireEffectTest, ABlobAttacksBodySquashesAroundItsSizeUntilTheHeadLands) {
    auto* fire = new FireEffectGumoTask(Player(0), 0, 2);
    constexpr uint8_t kFlight = 20;
    constexpr float kSize = 1.5f;
    fire->CreateDraw(TailLaunch::ForAttack({400, 700}, {1400, 200}, 6, kFlight, kSize, 2));
    Sprite* body = fire->GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetScale()[0], 0.0f);
    EXPECT_EQ(body->GetScale()[1], kSize);
    for (int frame = 1; frame <= kFlight; ++frame) {
        ASSERT_FALSE(fire->StepPath(1.0f));
        const float w = Sin16(static_cast<uint16_t>(16384 * frame / TailEffectGumoTask::kGrowthFrames));
        EXPECT_FLOAT_EQ(body->GetScale()[0], kSize - 0.3f * w) << frame;
        EXPECT_FLOAT_EQ(body->GetScale()[1], kSize + 0.5f * w) << frame;
        EXPECT_EQ(body->GetRotation(), static_cast<uint16_t>(fire->GetPoint(0).angle - kQuarterTurn)) << frame;
        EXPECT_FALSE(body->IsHidden()) << frame;
    }
    ASSERT_FALSE(fire->StepPath(1.0f));
    EXPECT_TRUE(body->IsHidden());
    EXPECT_TRUE(fire->GetHead()->IsHidden());
    EXPECT_GT(fire->GetActiveCount(), 0u) << "the trail still flies";
    TaskBase::Kill(fire);
}

// A big-bang attack flies straight to a target it reads every frame, growing from its start
// size to its end size (never below nothing for a blob), opaque for the first half of the
// flight and fading over the second; it has no trail and takes the sender's colour.
TEST_F(FireEffectTest, ABigBangAttackFollowsItsTargetGrowsAndFadesInItsSecondHalf) {
    constexpr uint8_t kFlight = 20;
    const Vec2 start{400, 600};
    Vec2 target{1400, 600};
    auto* fire = new FireEffectBigBangGumoTask(Player(0), 1, start, &target, kFlight, 1.0f, 3.0f);
    EXPECT_EQ(fire->GetHead()->GetColor555(), ChainColour(1)) << "sender 1 takes colour 1";
    EXPECT_EQ(fire->GetPointCount(), 5u);
    const struct {
        int frame;
        float size;
        uint8_t alpha;
    } steps[] = {{5, 1.5f, 255}, {9, 1.9f, 255}, {10, 2.0f, 127}, {15, 2.5f, 63}};
    int frame = 0;
    for (const auto& s : steps) {
        for (; frame < s.frame; ++frame) ASSERT_FALSE(fire->StepPath(1.0f));
        EXPECT_FLOAT_EQ(fire->GetHead()->GetScale()[0], s.size) << s.frame;
        EXPECT_EQ(fire->GetHead()->GetAlpha(), s.alpha) << s.frame;
        EXPECT_EQ(fire->GetBody()->GetAlpha(), s.alpha) << s.frame;
        const float p = static_cast<float>(s.frame) / kFlight;
        EXPECT_NEAR(fire->GetPoint(0).x, start.x + (target.x - start.x) * p, 1e-3f) << s.frame;
        EXPECT_NEAR(fire->GetPoint(0).y, start.y + (target.y - start.y) * p, 1e-3f) << s.frame;
        if (s.frame == 5) target = {1000, 200};  // the target moves on
    }
    for (; frame < kFlight; ++frame) ASSERT_FALSE(fire->StepPath(1.0f));
    EXPECT_FLOAT_EQ(fire->GetPoint(0).x, target.x);
    EXPECT_FLOAT_EQ(fire->GetPoint(0).y, target.y);
    ASSERT_FALSE(fire->StepPath(1.0f));
    EXPECT_TRUE(fire->GetHead()->IsHidden());
    EXPECT_TRUE(fire->GetBody()->IsHidden());
    TaskBase::Kill(fire);

    auto* shrinking = new FireEffectBigBangGumoTask(Player(0), 0, start, &target, kFlight, 1.0f, -1.0f);
    for (int i = 0; i < 15; ++i) shrinking->StepPath(1.0f);
    EXPECT_EQ(shrinking->GetHead()->GetScale()[0], 0.0f) << "a blob's size stops at nothing";
    EXPECT_EQ(shrinking->GetHead()->GetColor555(), ChainColour(3));
    TaskBase::Kill(shrinking);
}

// Each burst draws its own table: the blob one eleven sprites in the attack's colour from the
// blob attack sheet for 40 frames, the four-block one five sprites in the first chain colour
// from the four-block sheet for 36 frames, its rings opening eight frames apart.
TEST_F(FireEffectTest, EachHitBurstDrawsItsTableInItsColourForItsLife) {
    const struct {
        std::function<FireHitEffectBaseTask*()> make;
        uint32_t sprites;
        uint32_t texture;
        uint16_t colour;
        int life;
    } cases[] = {
        {[this] { return new FireHitEffectGumoTask1(Field(1), Field(1)->GetAnchor(), 4); }, 11, 6, ChainColour(4), 40},
        {[this] { return new FireHitEffectKlotTask1(Field(1), Field(1)->GetAnchor()); }, 5, 7, ChainColour(0), 36},
    };
    for (const auto& c : cases) {
        FireHitEffectBaseTask* hit = c.make();
        EXPECT_EQ(hit->GetSpriteCount(), c.sprites);
        EXPECT_EQ(hit->GetTexture(), c.texture);
        for (uint32_t i = 0; i < c.sprites; ++i) EXPECT_EQ(hit->GetSprite(i)->GetColor555(), c.colour) << i;
        EXPECT_EQ(hit->GetSprite(c.sprites), nullptr);
        EXPECT_EQ(FramesUntil([&] { return hit->Step(1.0f); }), c.life) << c.sprites;
        TaskBase::Kill(hit);
    }
    auto* block = new FireHitEffectKlotTask1(Field(1), Field(1)->GetAnchor());
    constexpr uint32_t kLastRing = 3;
    for (int i = 0; i < 15; ++i) block->Step(1.0f);
    EXPECT_EQ(block->GetSprite(kLastRing)->GetScale()[0], 0.0f) << "waits its sixteen frames";
    block->Step(1.0f);
    EXPECT_GT(block->GetSprite(kLastRing)->GetScale()[0], 0.0f);
    EXPECT_EQ(block->GetSprite(0)->GetAlpha(), 153) << "the glow fades in from its fade start ten frames in";
    TaskBase::Kill(block);
}

// The rules name the attacker's rule kind with a hit: a four-block attacker's lands with the
// four-block burst, every other with the blob one (one the blob field keeps, started again).
TEST_F(FireEffectTest, AHitTakesTheBurstOfTheAttackersRuleKind) {
    Effect2P& effect = *Effect();
    const auto playing = [this](const auto& hits) {
        return std::count_if(hits.begin(), hits.end(), [](const auto* hit) { return !hit->IsParked(); });
    };
    for (const uint32_t kind : {0u, 1u, 3u}) {
        const auto blob = playing(Children<FireHitEffectGumoTask1>(Field(1)));
        const auto block = playing(Children<FireHitEffectKlotTask1>(Field(1)));
        effect.RequestFireHit(0, 1, 2, 5, kind);
        EXPECT_EQ(playing(Children<FireHitEffectGumoTask1>(Field(1))) - blob, kind == 1 ? 0 : 1) << kind;
        EXPECT_EQ(playing(Children<FireHitEffectKlotTask1>(Field(1))) - block, kind == 1 ? 1 : 0) << kind;
    }
}

}  // namespace
}  // namespace Gumo::P2P
