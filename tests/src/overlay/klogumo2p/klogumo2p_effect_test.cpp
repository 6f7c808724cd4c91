#include "src/overlay/klogumo2p/klogumo2p_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/graphic/graphic.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/blob_effect_task.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/effect/fade_draw.h"
#include "src/overlay/gumo2p/effect/fire_effect_task.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/effect/gumo_sun_erase_effect.h"
#include "src/overlay/gumo2p/effect/gumo_zardo_hajike_eff_task.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo2p/effect/ojama_effect_task.h"
#include "src/overlay/gumo2p/effect/task_chain_font_task.h"
#include "src/overlay/klogumo2p/klogumo2p.h"
#include "src/overlay/klogumo2p/klogumo2p_all_clear_font.h"
#include "src/overlay/klogumo2p/klogumo2p_chain_notice.h"
#include "src/overlay/klogumo2p/klogumo2p_displays.h"
#include "src/overlay/klogumo8p/klogumo8p_displays.h"
#include "src/overlay/klogumo2p/klogumo2p_field.h"
#include "src/overlay/klogumo2p/klogumo2p_fire.h"
#include "src/overlay/klogumo2p/klogumo2p_fire_hit.h"
#include "src/overlay/klogumo8p/klogumo8p.h"
#include "src/overlay/klogumo8p/klogumo8p_field.h"

namespace KloGumo::P2P {
namespace mixed_effect_test {

using Gumo::P2P::FadeDraw;
using Gumo::P2P::HeadlessMatch;
using Gumo::Vec2;

constexpr uint32_t kFramesToPlay = 600;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kLevel = 9;
constexpr uint32_t kRulesPlayer = 2;

// The children of a parent task of one class, alive.
template <typename T>
std::vector<T*> Children(TaskBase* parent) {
    std::vector<T*> found;
    for (TaskBase* t = parent->GetFirstChild(); t != nullptr; t = t->GetNextSibling()) {
        if (auto* typed = dynamic_cast<T*>(t); typed != nullptr && !t->IsDead()) found.push_back(typed);
    }
    return found;
}

// The children of a parent task of one effect class that play (those kept for reuse and parked
// wait for a request).
template <typename T>
std::vector<T*> Playing(TaskBase* parent) {
    std::vector<T*> found = Children<T>(parent);
    std::erase_if(found, [](const T* task) { return task->IsParked(); });
    return found;
}

// Every blob of a field, column by column: where it stands, its kind and its state.
std::vector<uint32_t> FieldContents(const Gumo::Field::GumoFieldBase& field) {
    std::vector<uint32_t> contents;
    for (int32_t c = 0; c < static_cast<int32_t>(field.GetColumnCount()); ++c) {
        Gumo::Obj::GumoObjBase* const* objects = field.GetColumnObjects(c);
        for (uint8_t i = 0; objects != nullptr && i < field.GetColumnObjectCount(c); ++i) {
            const Gumo::Obj::GumoObjBase* o = objects[i];
            contents.push_back(static_cast<uint32_t>(c) << 24 | static_cast<uint32_t>(o->GetRow() & 0xFF) << 16 |
                               o->GetKind() << 8 | o->GetState());
        }
    }
    return contents;
}

// Mixed matches of computer players on the mixed scene their part makers give.
class MixedSceneTest : public ::testing::Test {
protected:
    MixedSceneTest() {
        GameState::Reset();
        P8P::AddKloGumoDisplays(makers_);
        Graphic::Create(640, 360);
    }
    ~MixedSceneTest() override {
        matches_.clear();
        Graphic::Destroy();
    }

    HeadlessMatch* Start(int32_t gameKind, uint8_t players, bool displays) {
        GameState& state = GameState::Get();
        for (uint32_t p = 0; p < players; ++p) {
            GameState::PlayerSetup& setup = state.playerSetups[p];
            setup.control = static_cast<uint16_t>((p + 1) << kComputerIdShift);
            setup.gumoLevel = static_cast<uint16_t>(kLevel << 2);
            setup.characterId = static_cast<uint8_t>(p);
        }
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = 0;
        setup.playerCount = players;
        setup.seed = 91;
        setup.displays = displays;
        setup.partMakers = makers_;
        matches_.push_back(std::make_unique<HeadlessMatch>(setup));
        return matches_.back().get();
    }

    static void StepToPlay(HeadlessMatch* match) {
        for (uint32_t i = 0; i < kFramesToPlay && match->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            match->Step();
        }
        ASSERT_EQ(match->GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    }

    // A drawn two-player active match in play, and its mixed effect manager.
    Effect2P* StartDrawn() {
        match_ = Start(Gumo::kKindMixedActive, 2, true);
        StepToPlay(match_);
        return dynamic_cast<Effect2P*>(match_->GetScene()->GetEffectManager());
    }

    KloGumoField2P* Display(int32_t player) const {
        return dynamic_cast<KloGumoField2P*>(match_->GetScene()->GetField(player));
    }

    std::vector<std::unique_ptr<HeadlessMatch>> matches_;
    Gumo::P2P::MatchPartMakers makers_;
    HeadlessMatch* match_ = nullptr;
};

TEST_F(MixedSceneTest, EveryMixedKindPlaysOnTheMixedSceneWithItsOwnEffectManager) {
    struct Case {
        int32_t kind;
        uint8_t players;
        bool fourFields;
    };
    const Case cases[] = {{Gumo::kKindMixed7, 2, false},
                          {Gumo::kKindMixed8, 2, false},
                          {Gumo::kKindMixedActive, 2, false},
                          {Gumo::kKindMixedActive, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << int{c.players} << " players");
        match_ = Start(c.kind, c.players, true);
        StepToPlay(match_);
        Gumo::P2P::cGumo2P* scene = match_->GetScene();
        ASSERT_NE(dynamic_cast<cKloGumo2P*>(scene), nullptr);
        EXPECT_EQ(dynamic_cast<P8P::cKloGumo8P*>(scene) != nullptr, c.fourFields);
        auto* effect = dynamic_cast<Effect2P*>(scene->GetEffectManager());
        ASSERT_NE(effect, nullptr);
        // The one manager answers both the mixed rules and the blob rules' requests.
        EXPECT_EQ(Effect::Base::GetCurrent(), effect);
        EXPECT_EQ(Gumo::Effect::Base::GetCurrent(), effect);
        EXPECT_EQ(Gumo::P2P::Effect2PBase::GetInstance(), static_cast<Gumo::P2P::Effect2PBase*>(effect));
        EXPECT_EQ(scene->GetEffect(), nullptr);
        for (uint8_t p = 0; p < c.players; ++p) {
            KloGumoField2P* field = Display(p);
            ASSERT_NE(field, nullptr) << int{p};
            EXPECT_EQ(dynamic_cast<P8P::Field8P*>(field) != nullptr, c.fourFields);
        }
        matches_.clear();
        // A finished scene leaves no manager behind for the next match.
        EXPECT_EQ(Effect::Base::GetCurrent(), nullptr);
        EXPECT_EQ(Gumo::P2P::Effect2PBase::GetInstance(), nullptr);
    }
}

// The mixed scene changes only what is shown: the same match on the blob scene (no mixed scene
// registered) ticks, scores and fills its fields alike.
TEST_F(MixedSceneTest, TheMixedScenePlaysAMatchExactlyAsTheBlobSceneDoes) {
    HeadlessMatch* mixed = Start(Gumo::kKindMixedActive, 2, false);
    makers_.mixedScene = nullptr;
    HeadlessMatch* blob = Start(Gumo::kKindMixedActive, 2, false);
    ASSERT_NE(dynamic_cast<cKloGumo2P*>(mixed->GetScene()), nullptr);
    ASSERT_EQ(dynamic_cast<cKloGumo2P*>(blob->GetScene()), nullptr);
    constexpr int kFrames = 1500;
    for (int i = 0; i < kFrames; ++i) {
        mixed->Step();
        blob->Step();
    }
    Gumo::Manager* a = mixed->GetScene()->GetManager();
    Gumo::Manager* b = blob->GetScene()->GetManager();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetTickCount(), b->GetTickCount());
    for (uint32_t p = 0; p < 2; ++p) {
        const Gumo::Player::GumoPlayerBase* pa = a->GetPlayerRaw(p);
        const Gumo::Player::GumoPlayerBase* pb = b->GetPlayerRaw(p);
        ASSERT_NE(pa, nullptr);
        ASSERT_NE(pb, nullptr);
        EXPECT_EQ(pa->GetScore()->GetScore(), pb->GetScore()->GetScore()) << p;
        EXPECT_EQ(FieldContents(*pa->GetField()), FieldContents(*pb->GetField())) << p;
    }
}

// The blob effect tasks reach their textures and counters through the mixed manager: a burst
// draws from the scene's skin, an erase glow from the manager's effect texture, and each burst
// piece gives its count back when it ends.
TEST_F(MixedSceneTest, BlobEffectTasksWorkUnderTheMixedManager) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    KloGumoField2P* field = Display(0);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(effect->GetEffectTexture(Effect2P::kEffectTexture), nullptr);
    EXPECT_EQ(Gumo::P2P::EffectTexture(Effect2P::kEffectTexture), effect->GetEffectTexture(Effect2P::kEffectTexture));

    const uint8_t before = effect->GetRecord(0).pops;
    const size_t pieces = Children<Gumo::P2P::GumoHajikeEffTask>(field).size();
    EXPECT_EQ(pieces, Effect2P::kBurstPieceSlots) << "made with the field";
    effect->RequestPopEffect(0, {3.0f, 6.0f}, 1);
    EXPECT_EQ(Children<Gumo::P2P::GumoHajikeEffTask>(field).size(), pieces) << "no task made";
    EXPECT_EQ(Playing<Gumo::P2P::GumoHajikeEffTask>(field).size(), 4u);
    EXPECT_EQ(effect->GetRecord(0).pops, before + 4);
    effect->RequestEraseEffect(0, {3.0f, 6.0f}, 4);
    EXPECT_FALSE(Playing<Gumo::P2P::GumoEraseEffTask>(field).empty());
    for (int i = 0; i < 40; ++i) match_->Step();
    // Over, they wait parked for the manager's next pops and glows.
    for (const auto* piece : Children<Gumo::P2P::GumoHajikeEffTask>(field)) EXPECT_TRUE(piece->IsParked());
    for (const auto* glow : Children<Gumo::P2P::GumoEraseEffTask>(field)) EXPECT_TRUE(glow->IsParked());
    EXPECT_EQ(effect->GetRecord(0).pops, 0);
}

// The mixed manager's label table has a sixth kind, labelled as the first; past it nothing
// shows. The count is the rules player's and stands at the cell's point over the field.
TEST_F(MixedSceneTest, TheRulesChainCountTakesItsLabelFromTheMixedTable) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    TaskBase* rules = match_->GetScene()->GetManager()->GetPlayer(0, kRulesPlayer);
    ASSERT_NE(rules, nullptr);
    const auto shown = [&] {
        std::vector<Gumo::P2P::TaskChainFontTask*> counts;
        for (auto* font : Children<Gumo::P2P::TaskChainFontTask>(rules)) {
            if (!font->IsParked()) counts.push_back(font);
        }
        return counts;
    };
    const struct {
        uint32_t kind;
        int32_t variant;  // -1: nothing shown
    } kinds[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 0}, {6, -1}};
    for (const auto& k : kinds) {
        const std::vector<Gumo::P2P::TaskChainFontTask*> before = shown();
        effect->RequestTaskChainFont(0, {2.0f, 5.0f}, 3, k.kind, 0);
        std::vector<Gumo::P2P::TaskChainFontTask*> made;
        for (auto* font : shown()) {
            if (std::find(before.begin(), before.end(), font) == before.end()) made.push_back(font);
        }
        if (k.variant < 0) {
            EXPECT_TRUE(made.empty()) << k.kind;
            continue;
        }
        ASSERT_EQ(made.size(), 1u) << k.kind;
        EXPECT_EQ(made[0]->GetDraw()->GetVariant(), static_cast<uint32_t>(k.variant)) << k.kind;
    }
}

// A mixed attack flies from the sender's cell to the target's anchor with the mixed attack
// sheet's head; without the target's field nothing flies.
TEST_F(MixedSceneTest, MixedAttacksFlyWithTheMixedHead) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    TaskBase* sender = match_->GetScene()->GetManager()->GetPlayer(0, kRulesPlayer);
    ASSERT_NE(sender, nullptr);
    const std::vector<Gumo::P2P::TailEffectTask*> before = Playing<Gumo::P2P::TailEffectTask>(sender);
    effect->RequestFireEffect(0, 3, {2.0f, 8.0f}, 20, 2, 1);
    EXPECT_EQ(Playing<Gumo::P2P::TailEffectTask>(sender).size(), before.size());
    effect->RequestFireEffect(0, 1, {2.0f, 8.0f}, 20, 2, 1);
    Gumo::P2P::TailEffectTask* fire = nullptr;
    for (Gumo::P2P::TailEffectTask* task : Playing<Gumo::P2P::TailEffectTask>(sender)) {
        if (std::find(before.begin(), before.end(), task) == before.end()) fire = task;
    }
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->GetKind(), Gumo::P2P::TailEffectTask::kMixedTrail);
    EXPECT_NE(fire->GetHead(), nullptr);
    EXPECT_EQ(Gumo::P2P::TailEffectTask::HeadTexture(fire->GetKind()), Effect2P::kMixedFireTexture);
    EXPECT_NE(Gumo::P2P::TailEffectTask::HeadTexture(0), Effect2P::kMixedFireTexture);
    EXPECT_EQ(fire->GetPointCount(), 7u);
}

// The mixed match end darkens the first screen through the manager's fade, step by step at
// the scene's priority, and lifts it again, leaving the legacy brightness alone. A fade for no
// player, or for a player drawn on the first screen, never reaches the second screen's fade,
// whose alpha is never asked; a reset lifts both to their starting priority.
TEST_F(MixedSceneTest, TheMatchEndFadeDarkensTheFirstScreenThroughTheManager) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    auto* scene = dynamic_cast<cKloGumo2P*>(match_->GetScene());
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(effect->GetFadeDraw(0), nullptr);
    ASSERT_NE(effect->GetFadeDraw(1), nullptr);
    EXPECT_EQ(effect->GetFadeDraw(0)->GetPriority(), FadeDraw::kStartPriority);
    using Gumo::P2P::MatchEndFade;
    scene->FadeOutMatchEnd();
    MatchEndFade* fade = scene->GetMatchEndFade();
    ASSERT_NE(fade, nullptr);
    for (uint8_t level = 1; level <= MatchEndFade::kDarkLevel; ++level) {
        fade->Update();
        EXPECT_EQ(effect->GetScreenFade(0), MatchEndFade::FadeValueOf(level)) << int{level};
    }
    EXPECT_EQ(effect->GetFadeDraw(0)->GetPriority(), MatchEndFade::kSceneFadeKind);
    EXPECT_EQ(effect->GetFadeDraw(1)->GetAlpha(), 0);
    EXPECT_EQ(ScreenFade::GetBrightness(0), 0.0f);
    scene->FadeInMatchEnd();
    EXPECT_EQ(scene->GetMatchEndFade(), fade) << "one fade for the scene";
    for (uint8_t level = 0; level < MatchEndFade::kDarkLevel; ++level) fade->Update();
    EXPECT_EQ(effect->GetScreenFade(0), 0);

    const struct {
        uint8_t alpha, priority;
        int32_t player;
    } requests[] = {{200, 50, Effect2P::kNoPlayer}, {90, 60, 0}, {40, 70, 1}};
    for (const auto& r : requests) {
        effect->SetScreenFade(r.alpha, r.priority, r.player);
        EXPECT_EQ(effect->GetScreenFade(0), r.alpha);
        EXPECT_EQ(effect->GetFadeDraw(0)->GetPriority(), r.priority);
        EXPECT_EQ(effect->GetFadeDraw(1)->GetAlpha(), 0) << r.player;
        EXPECT_EQ(effect->GetFadeDraw(1)->GetPriority(), FadeDraw::kStartPriority) << r.player;
        EXPECT_EQ(effect->GetScreenFade(1), 0);
    }
    effect->Reset();
    EXPECT_EQ(effect->GetScreenFade(0), 0);
    EXPECT_EQ(effect->GetFadeDraw(0)->GetPriority(), FadeDraw::kStartPriority);
    scene->DestroyMatchEndFade();
    EXPECT_EQ(scene->GetMatchEndFade(), nullptr);
}

// The mixed rules send a crushed blob's fire as the blob interface's forwarded fire; the mixed
// manager takes it as the squash fire, which flies from the crushed cell of the player's own
// field.
TEST_F(MixedSceneTest, TheRulesForwardedFireIsTheSquashFire) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    TaskBase* rules = match_->GetScene()->GetManager()->GetPlayer(1, kRulesPlayer);
    ASSERT_NE(rules, nullptr);
    const auto newFire = [&](const std::vector<Gumo::P2P::TailEffectTask*>& before) -> Gumo::P2P::TailEffectTask* {
        for (Gumo::P2P::TailEffectTask* task : Children<Gumo::P2P::TailEffectTask>(rules)) {
            if (std::find(before.begin(), before.end(), task) == before.end()) return task;
        }
        return nullptr;
    };
    const Vec2 cell{2.0f, 8.0f};
    const std::vector<Gumo::P2P::TailEffectTask*> before = Children<Gumo::P2P::TailEffectTask>(rules);
    Gumo::Effect::Base* asRulesSee = effect;
    asRulesSee->ForwardFireEffect(1, 1, cell, 20, 1, 3);
    Gumo::P2P::TailEffectTask* forwarded = newFire(before);
    ASSERT_NE(forwarded, nullptr);
    const std::vector<Gumo::P2P::TailEffectTask*> between = Children<Gumo::P2P::TailEffectTask>(rules);
    effect->RequestSquashFire(1, 1, cell, 20, 1, 3);
    Gumo::P2P::TailEffectTask* squash = newFire(between);
    ASSERT_NE(squash, nullptr);
    EXPECT_NE(dynamic_cast<SquashFireEffectTask*>(forwarded), nullptr);
    EXPECT_NE(dynamic_cast<SquashFireEffectTask*>(squash), nullptr);
    EXPECT_EQ(squash->GetPointCount(), forwarded->GetPointCount());
    ASSERT_NE(squash->GetHead(), nullptr);
    ASSERT_NE(forwarded->GetHead(), nullptr);
    EXPECT_FLOAT_EQ(squash->GetHead()->GetPosition()[0], forwarded->GetHead()->GetPosition()[0]);
    EXPECT_FLOAT_EQ(squash->GetHead()->GetPosition()[1], forwarded->GetHead()->GetPosition()[1]);
}

// A mixed fire carries a blob behind its head that squashes and stretches around its own size
// (whatever the attack's size) and goes once the head has landed, though the trail still flies;
// as the fire ends its counter goes down, never below nothing.
TEST_F(MixedSceneTest, AMixedFiresSecondHeadStretchesUntilTheHeadLands) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    TaskBase* sender = match_->GetScene()->GetManager()->GetPlayer(0, kRulesPlayer);
    ASSERT_NE(sender, nullptr);
    const std::vector<FireEffectMixTask*> before = Playing<FireEffectMixTask>(sender);
    constexpr uint32_t kFlight = 16;
    effect->RequestFireEffect(0, 1, {2.0f, 8.0f}, kFlight, 9, 4);
    FireEffectMixTask* fire = nullptr;
    for (FireEffectMixTask* task : Playing<FireEffectMixTask>(sender)) {
        if (std::find(before.begin(), before.end(), task) == before.end()) fire = task;
    }
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->GetKind(), Gumo::P2P::TailEffectTask::kMixedTrail);
    EXPECT_EQ(fire->GetColour(), 4u);
    EXPECT_EQ(fire->GetPointCount(), 11u);
    Sprite* body = fire->GetBody();
    ASSERT_NE(body, nullptr);
    for (uint32_t frame = 1; frame <= kFlight; ++frame) {
        ASSERT_FALSE(fire->StepPath(1.0f));
        const float w = Gumo::P2P::Sin16(static_cast<uint16_t>(16384 * frame / Gumo::P2P::TailEffectGumoTask::kGrowthFrames));
        EXPECT_FLOAT_EQ(body->GetScale()[0], 1.0f - 0.3f * w) << frame;
        EXPECT_FLOAT_EQ(body->GetScale()[1], 1.0f + 0.5f * w) << frame;
    }
    ASSERT_FALSE(fire->StepPath(1.0f));
    EXPECT_TRUE(body->IsHidden());
    EXPECT_GT(fire->GetActiveCount(), 0u);
    delete fire;
    EXPECT_EQ(effect->GetRecord(0).fires[4], 0);
}

// A squash fire draws its head and ribbon from the effect sheet cells of its counter index; the
// head is opaque until half the flight and then fades evenly to nothing at the landing.
TEST_F(MixedSceneTest, ASquashFireIsOpaqueForHalfItsFlightThenFadesToNothing) {
    ASSERT_NE(StartDrawn(), nullptr);
    TaskBase* sender = match_->GetScene()->GetManager()->GetPlayer(0, kRulesPlayer);
    ASSERT_NE(sender, nullptr);
    constexpr uint32_t kCounter = 2;
    auto* fire = new SquashFireEffectTask(
        sender, 0, Gumo::P2P::TailLaunch::ForAttack({500, 700}, {1400, 200}, 2, 20, 1.0f, kCounter));
    ASSERT_NE(fire->GetHead(), nullptr);
    ASSERT_NE(fire->GetRibbon(), nullptr);
    const float* headCell = Gumo::P2P::GetEffectRect(TailEffectOriginalTask::kHeadRow + kCounter).values;
    EXPECT_EQ(fire->GetHead()->GetOrigin()[0], headCell[4]);
    const struct {
        int frame;
        uint8_t alpha;
    } steps[] = {{1, 255}, {9, 255}, {10, 255}, {15, 127}, {19, 25}, {20, 0}};
    int frame = 0;
    for (const auto& s : steps) {
        for (; frame < s.frame; ++frame) ASSERT_FALSE(fire->StepPath(1.0f));
        EXPECT_EQ(fire->GetHead()->GetAlpha(), s.alpha) << s.frame;
        EXPECT_EQ(fire->GetHeadAlpha(), s.alpha) << s.frame;
    }
    TaskBase::Kill(fire);
}

// A crushed blob bursts from its cell's centre, half a cell right of and below a popped one.
// The mixed all-clear lettering stands above the mixed field's notices and, once it has popped
// up and settled back, throws the mixed stars around itself, a priority below it.
TEST_F(MixedSceneTest, TheAllClearLetteringThrowsTheMixedStarsAroundItself) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    TaskBase* rules = Display(0)->GetPlayer();
    ASSERT_NE(rules, nullptr);
    effect->RequestAllClearFont(0);
    const std::vector<AllClearFontTask*> letterings = Children<AllClearFontTask>(rules);
    ASSERT_EQ(letterings.size(), 1u);
    AllClearFontTask* lettering = letterings.front();
    ASSERT_NE(lettering->GetSprite(), nullptr);
    EXPECT_EQ(lettering->GetSprite()->GetPriority(), AllClearFontTask::kPriority);
    constexpr uint32_t kFramesToSettle = 10 + 8;
    for (uint32_t i = 0; i < kFramesToSettle; ++i) {
        EXPECT_TRUE(Children<Gumo::P2P::AllClearFontStarTask>(rules).empty()) << "no stars before frame " << i;
        ASSERT_FALSE(lettering->Step(1.0f));
    }
    const std::vector<Gumo::P2P::AllClearFontStarTask*> stars = Children<Gumo::P2P::AllClearFontStarTask>(rules);
    ASSERT_EQ(stars.size(), Gumo::P2P::AllClearFontStarTask::kStars);
    const float* at = lettering->GetSprite()->GetPosition();
    for (const Gumo::P2P::AllClearFontStarTask::Throw& thrown : AllClearFontTask::StarThrows()) {
        SCOPED_TRACE(::testing::Message() << thrown.dx << "," << thrown.dy);
        const Vec2 expected{at[0] + thrown.dx, at[1] + thrown.dy};
        EXPECT_EQ(std::count_if(stars.begin(), stars.end(),
                                [&](const Gumo::P2P::AllClearFontStarTask* star) {
                                    return star->GetPosition().x == expected.x && star->GetPosition().y == expected.y;
                                }),
                  1);
    }
}

TEST_F(MixedSceneTest, ACrushedBlobBurstsFromTheCentreOfItsCell) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    KloGumoField2P* field = Display(1);
    ASSERT_NE(field, nullptr);
    effect->RequestPopEffect(1, {2.0f, 5.0f}, 2);
    const std::vector<Gumo::P2P::GumoHajikeEffTask*> popped = Playing<Gumo::P2P::GumoHajikeEffTask>(field);
    effect->RequestPopEffect2(1, {2.0f, 5.0f}, 2);
    const std::vector<Gumo::P2P::GumoHajikeEffTask*> all = Playing<Gumo::P2P::GumoHajikeEffTask>(field);
    ASSERT_EQ(popped.size(), 4u);
    ASSERT_EQ(all.size(), 8u);
    const Vec2 cell{field->GetInnerRect().cellSize.x * field->GetScale().x,
                    field->GetInnerRect().cellSize.y * field->GetScale().y};
    const Vec2 a = popped.front()->GetPosition();
    const Gumo::P2P::GumoHajikeEffTask* crushed = all.back() == popped.back() ? all.front() : all.back();
    EXPECT_FLOAT_EQ(crushed->GetPosition().x - a.x, cell.x * 0.5f);
    EXPECT_FLOAT_EQ(crushed->GetPosition().y - a.y, cell.y * 0.5f);
}

// Under the bouncing blob skin every burst of the mixed field bounces, the crushed blob's from
// the centre of its cell; under any other skin none does.
TEST_F(MixedSceneTest, UnderTheBouncingSkinEveryBurstBounces) {
    constexpr uint16_t kBouncingSkin = 14;
    uint16_t& chosen = GetPrimarySaveMain()->selections[GameKindSelectionIndex(Gumo::kKindMixedActive)].reserved4;
    const uint16_t saved = chosen;
    chosen = kBouncingSkin;
    Effect2P* effect = StartDrawn();
    chosen = saved;
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(match_->GetScene()->GetSkinState().GetSkin(), kBouncingSkin);
    KloGumoField2P* field = Display(0);
    ASSERT_NE(field, nullptr);
    effect->RequestPopEffect(0, {2.0f, 5.0f}, 2);
    const std::vector<Gumo::P2P::GumoZardoHajikeEffTask*> popped = Children<Gumo::P2P::GumoZardoHajikeEffTask>(field);
    EXPECT_EQ(popped.size(), 4u);
    effect->RequestPopEffect2(0, {2.0f, 5.0f}, 2);
    EXPECT_EQ(Children<Gumo::P2P::GumoZardoHajikeEffTask>(field).size(), 8u);
    EXPECT_TRUE(Playing<Gumo::P2P::GumoHajikeEffTask>(field).empty());
    EXPECT_EQ(effect->GetRecord(0).pops, 8u);

    matches_.clear();
    Effect2P* plain = StartDrawn();
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(match_->GetScene()->GetSkinState().GetSkin(), kBouncingSkin);
    plain->RequestPopEffect(0, {2.0f, 5.0f}, 2);
    EXPECT_TRUE(Children<Gumo::P2P::GumoZardoHajikeEffTask>(Display(0)).empty());
    EXPECT_EQ(Playing<Gumo::P2P::GumoHajikeEffTask>(Display(0)).size(), 4u);
}

// With the burst counter at 127 a request makes exactly one more piece; above it, none.
TEST_F(MixedSceneTest, BurstsStopAtTheCounterLimit) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    KloGumoField2P* field = Display(0);
    ASSERT_NE(field, nullptr);
    while (effect->GetRecord(0).pops <= Effect2P::kMaxPops) effect->RequestPopEffect(0, {1.0f, 1.0f}, 1);
    ASSERT_EQ(effect->GetRecord(0).pops, Effect2P::kMaxPops + 1);
    const size_t full = Children<Gumo::P2P::GumoHajikeEffTask>(field).size();
    effect->RequestPopEffect2(0, {1.0f, 1.0f}, 1);
    EXPECT_EQ(Children<Gumo::P2P::GumoHajikeEffTask>(field).size(), full);
    effect->CountDownA(0);
    ASSERT_EQ(effect->GetRecord(0).pops, Effect2P::kMaxPops);
    effect->RequestPopEffect2(0, {1.0f, 1.0f}, 1);
    EXPECT_EQ(Children<Gumo::P2P::GumoHajikeEffTask>(field).size(), full + 1);
}

// A piece dropped onto the floor raises four dust clouds, two each side, mirrored about the
// piece's centre; the outer ones fly four times as fast and sit one cell step higher.
TEST_F(MixedSceneTest, AFloorDropRaisesMirroredDustOnBothSides) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    KloGumoField2P* field = Display(0);
    ASSERT_NE(field, nullptr);
    const std::vector<Gumo::P2P::OjamaStampEffTask*> before = Children<Gumo::P2P::OjamaStampEffTask>(field);
    effect->RequestFloorDropEffect(0, 4.5f, 16.0f);
    std::vector<Gumo::P2P::OjamaStampEffTask*> clouds;
    for (Gumo::P2P::OjamaStampEffTask* cloud : Children<Gumo::P2P::OjamaStampEffTask>(field)) {
        if (std::find(before.begin(), before.end(), cloud) == before.end()) clouds.push_back(cloud);
    }
    ASSERT_EQ(clouds.size(), 4u);
    std::sort(clouds.begin(), clouds.end(),
              [](const auto* a, const auto* b) { return a->GetPosition().x < b->GetPosition().x; });
    // Left to right: outer, inner, inner, outer.
    const float centre = (clouds[1]->GetPosition().x + clouds[2]->GetPosition().x) * 0.5f;
    EXPECT_FLOAT_EQ((clouds[0]->GetPosition().x + clouds[3]->GetPosition().x) * 0.5f, centre);
    EXPECT_LT(clouds[1]->GetVelocity(), 0.0f);
    EXPECT_GT(clouds[2]->GetVelocity(), 0.0f);
    EXPECT_FLOAT_EQ(clouds[0]->GetVelocity(), 4.0f * clouds[1]->GetVelocity());
    EXPECT_FLOAT_EQ(clouds[3]->GetVelocity(), 4.0f * clouds[2]->GetVelocity());
    EXPECT_FLOAT_EQ(clouds[1]->GetPosition().y - clouds[0]->GetPosition().y,
                    field->GetInnerRect().cellScale.y * field->GetScale().y);
    // The piece's centre column lies inside the field.
    EXPECT_GT(centre, field->GetPosition().x);
    EXPECT_LT(centre, field->GetPosition().x + KloGumoField2P::kFieldWidth * field->GetScale().x);
}

// The chain-step notice lives under the rules player while the rules keep it, follows their
// counts, and once finished fades out and deletes itself; a turn without clears has none.
TEST_F(MixedSceneTest, TheChainNoticeFollowsTheTurnAndFadesWhenFinished) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    TaskBase* rules = match_->GetScene()->GetManager()->GetPlayer(1, kRulesPlayer);
    ASSERT_NE(rules, nullptr);
    const float at[2] = {3.0f, 8.0f};
    EXPECT_EQ(effect->RequestChainStepEffect(1, at, 0, 0), nullptr);
    auto* notice = dynamic_cast<ChainEffectTask*>(effect->RequestChainStepEffect(1, at, 1, 0));
    ASSERT_NE(notice, nullptr);
    const std::vector<ChainEffectTask*> kept = Children<ChainEffectTask>(rules);
    EXPECT_NE(std::find(kept.begin(), kept.end(), notice), kept.end());
    // Without the notices' layout (no UI here) the notice shows nothing and waits for the
    // end of the turn.
    EXPECT_EQ(notice->GetPlayer(), nullptr);
    for (int i = 0; i < 12; ++i) match_->Step();
    ASSERT_TRUE(TaskBase::IsValid(notice));
    notice->SetChain(3);
    notice->SetLines(2);
    EXPECT_EQ(notice->GetChain(), 3);
    EXPECT_EQ(notice->GetLines(), 2);
    notice->Finish();
    EXPECT_TRUE(notice->IsFinished());
    EXPECT_EQ(notice->GetState(), ChainEffectTask::kStateOut);
    const auto live = [&] { return !Children<ChainEffectTask>(rules).empty(); };
    for (int i = 0; i < 3 && live(); ++i) match_->Step();
    EXPECT_FALSE(live());
}

TEST(MixedChainNotice, IsPlacedByTheDisplaySlot) {
    struct Case {
        uint32_t players;
        uint32_t slot;
        const char* scene;
        const char* cast;
    };
    const Case cases[] = {{2, 0, "Layout_mix_2p", "mix_2p_1p"},
                          {2, 1, "Layout_mix_2p", "mix_2p_2p"},
                          {4, 2, "Layout_mix_4p", "mix_4p_3p"},
                          {3, 3, "Layout_mix_4p", "mix_4p_4p"},
                          {4, 5, "Layout_mix_4p", "mix_4p_2p"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ChainEffectTask::PlacingScene(c.players), c.scene) << c.players;
        EXPECT_EQ(ChainEffectTask::PlacingCast(c.players, c.slot), c.cast) << c.players << " " << c.slot;
    }
}

TEST_F(MixedSceneTest, HardGarbageBreaksOnAMixedFieldOfAnyStyle) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    KloGumoField2P* field = Display(0);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->GetDrawStyle(), Gumo::P2P::GumoField2P::kStyleNormal);
    effect->RequestHardOjama(0, {2.0f, 9.0f});
    EXPECT_EQ(Children<Gumo::P2P::HardOjamaEyeTask>(field).size(), 1u);
    EXPECT_EQ(Children<Gumo::P2P::HardOjamaPartsTask>(field).size(), 8u);
    EXPECT_EQ(effect->GetRecord(0).hardParts, 8);
    while (effect->GetRecord(0).hardParts <= Effect2P::kMaxHardParts) effect->RequestHardOjama(0, {2.0f, 9.0f});
    const size_t full = Children<Gumo::P2P::HardOjamaPartsTask>(field).size();
    effect->RequestHardOjama(0, {2.0f, 9.0f});
    EXPECT_EQ(Children<Gumo::P2P::HardOjamaPartsTask>(field).size(), full);
    for (int i = 0; i < 80; ++i) match_->Step();
    EXPECT_EQ(effect->GetRecord(0).hardParts, 0);
}

// An attack lands on the mixed field with the mixed burst at the target's anchor: each of its
// thirteen keyframes drawn twice, in its own tint. For its first ten frames only the four
// centre glows move, and each stays unseen until its fade start; the burst is over once the
// delayed shards have run their 35 frames.
TEST_F(MixedSceneTest, AnAttackLandsWithTheMixedBurstOfThirteenKeyframes) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    KloGumoField2P* field = Display(1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(Children<FireHitEffectMixTask1>(field).size(), Effect2P::kFireHitSlots) << "made with the field";
    EXPECT_TRUE(Playing<FireHitEffectMixTask1>(field).empty());
    effect->RequestFireHit(0, 1, 3, 2, 0);
    const std::vector<FireHitEffectMixTask1*> hits = Playing<FireHitEffectMixTask1>(field);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_TRUE(Children<Gumo::P2P::FireHitEffectGumoTask1>(field).empty());
    FireHitEffectMixTask1* hit = hits.front();
    ASSERT_EQ(hit->GetSpriteCount(), 2 * FireHitEffectMixTask1::kKeyframes);
    for (uint32_t i = 0; i < hit->GetSpriteCount(); ++i) {
        Sprite* sprite = hit->GetSprite(i);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetAlpha(), 0);
        EXPECT_EQ(sprite->GetColor555(), hit->GetRow(i).colour);
    }
    constexpr uint32_t kShard = 0;
    constexpr uint32_t kRing = 9;
    constexpr uint32_t kLateGlow = 11;
    for (int frame = 0; frame < 9; ++frame) ASSERT_FALSE(hit->Step(1.0f));
    const Vec2 anchor = field->GetAnchor();
    EXPECT_EQ(hit->GetSprite(kShard)->GetScale()[0], 0.0f);
    EXPECT_FLOAT_EQ(hit->GetSprite(kShard)->GetPosition()[0], anchor.x);
    EXPECT_EQ(hit->GetSprite(kRing)->GetAlpha(), 0);
    ASSERT_FALSE(hit->Step(1.0f));
    EXPECT_EQ(hit->GetSprite(kRing)->GetAlpha(), 100);
    EXPECT_EQ(hit->GetSprite(kRing + FireHitEffectMixTask1::kKeyframes)->GetAlpha(), 100);
    EXPECT_EQ(hit->GetSprite(kLateGlow)->GetAlpha(), 0);
    EXPECT_GT(hit->GetSprite(kLateGlow)->GetScale()[0], 0.0f);
    for (int frame = 10; frame < 25; ++frame) ASSERT_FALSE(hit->Step(1.0f));
    // Fifteen frames into its 35, the shard is 3/7 of its way out and fading from its fade start.
    const float q = 15.0f / 35.0f;
    EXPECT_NEAR(hit->GetSprite(kShard)->GetPosition()[0], anchor.x + 63.0f * q, 1e-3f);
    EXPECT_NEAR(hit->GetSprite(kShard)->GetPosition()[1], anchor.y + 106.0f * q, 1e-3f);
    EXPECT_EQ(hit->GetSprite(kShard)->GetAlpha(), static_cast<uint8_t>(255.0f * (1.0f - 5.0f / 25.0f)));
    bool over = false;
    int frames = 25;
    while (!over && frames < 60) {
        over = hit->Step(1.0f);
        ++frames;
    }
    EXPECT_TRUE(over);
    EXPECT_EQ(frames, 45) << "over on the frame its last shard ends";
}

// Garbage landing bursts at most once a pause: a second request within 32 frames shows nothing.
TEST_F(MixedSceneTest, GarbageLandingBurstsOnceAPause) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    KloGumoField2P* field = Display(0);
    ASSERT_NE(field, nullptr);
    effect->RequestFireHitGumo(0);
    effect->RequestFireHitGumo(0);
    EXPECT_EQ(Playing<FireHitEffectMixTask1>(field).size(), 1u);
    EXPECT_EQ(effect->GetRecord(0).fireHitTimer, Effect2P::kFireHitPause);
    for (uint8_t i = 0; i < Effect2P::kFireHitPause; ++i) effect->CountDownTimers();
    effect->RequestFireHitGumo(0);
    EXPECT_EQ(Playing<FireHitEffectMixTask1>(field).size(), 2u);
}

// The mixed rules ask for a fall with top row 0 and a last word of 0 (where the blob manager
// reads the streak's frames): the streak still runs from the top of the field to the cell,
// every record lasting the manager's own length.
TEST_F(MixedSceneTest, AFallAskedAsTheRulesAskDrawsAStreakFromTheTop) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    KloGumoField2P* field = Display(1);
    ASSERT_NE(field, nullptr);
    constexpr float kRow = 10.0f;
    effect->RequestFallEffect(1, 2, {3.0f, kRow}, 0, 0);
    const std::vector<Gumo::P2P::GumoFallEffTask*> falls = Children<Gumo::P2P::GumoFallEffTask>(field);
    ASSERT_EQ(falls.size(), 1u);
    const Gumo::P2P::GumoFallEffDraw* draw = falls.front()->GetDraw();
    ASSERT_NE(draw, nullptr);
    EXPECT_TRUE(draw->IsActive());
    const auto halfRows = static_cast<uint32_t>(kRow * 2.0f);
    EXPECT_EQ(draw->GetStreakCount(), halfRows);
    for (uint32_t k = 0; k < halfRows; ++k) EXPECT_EQ(draw->GetStreak(k).frames, Effect2P::kFallStreakFrames) << k;
}

// A request for a seat with no field display shows nothing and keeps its counters.
TEST_F(MixedSceneTest, RequestsForASeatWithoutAFieldShowNothing) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    constexpr uint8_t kEmptySeat = 3;
    effect->RequestPopEffect(kEmptySeat, {1.0f, 1.0f}, 1);
    effect->RequestFloorDropEffect(kEmptySeat, 4.0f, 16.0f);
    effect->RequestHardOjama(kEmptySeat, {1.0f, 1.0f});
    EXPECT_EQ(effect->GetRecord(kEmptySeat).pops, 0);
    EXPECT_EQ(effect->GetRecord(kEmptySeat).hardParts, 0);
    EXPECT_EQ(effect->RequestChainStepEffect(kEmptySeat, nullptr, 1, 1), nullptr);
    effect->RequestSunEraseEffect(kEmptySeat, {1.0f, 1.0f});
    for (uint8_t p = 0; p < 2; ++p) EXPECT_TRUE(Children<Gumo::P2P::GumoSunEraseEffect1>(Display(p)).empty());
}

// The sun ring stands over the centre of its cell and fades in over eight frames; then its
// flash takes over, swelling from half size, and both fade out over eight frames more, the
// flash blooming by 4 % a frame as it goes.
TEST_F(MixedSceneTest, TheSunRingFadesInOverItsCellThenHandsOverToItsFlash) {
    Effect2P* effect = StartDrawn();
    ASSERT_NE(effect, nullptr);
    KloGumoField2P* display = Display(1);
    ASSERT_NE(display, nullptr);
    const Vec2 cell{3.0f, 9.0f};
    effect->RequestSunEraseEffect(1, cell);
    const std::vector<Gumo::P2P::GumoSunEraseEffect1*> rings = Children<Gumo::P2P::GumoSunEraseEffect1>(display);
    ASSERT_EQ(rings.size(), 1u);
    Gumo::P2P::GumoSunEraseEffect1& ring = *rings[0];
    ASSERT_NE(ring.GetSprite(), nullptr);
    const Gumo::P2P::FieldDrawFrame& frame = display->GetInnerRect();
    const Vec2 corner = display->Gumo::P2P::Field2PBase::CellToScreen(cell);
    const Vec2 pitch{frame.cellSize.x * frame.cellScale.x * display->GetScale().x,
                     frame.cellSize.y * frame.cellScale.y * display->GetScale().y};
    EXPECT_FLOAT_EQ(ring.GetSprite()->GetPosition()[0], corner.x + pitch.x / 2.0f);
    EXPECT_FLOAT_EQ(ring.GetSprite()->GetPosition()[1], corner.y + pitch.y / 2.0f);
    EXPECT_EQ(ring.GetSprite()->GetAlpha(), 0);
    EXPECT_FLOAT_EQ(ring.GetSprite()->GetOrigin()[0], 38.0f);
    for (int frame = 1; frame < 8; ++frame) {
        EXPECT_FALSE(ring.Step(1.0f));
        EXPECT_EQ(ring.GetSprite()->GetAlpha(), 31 * frame);
    }
    EXPECT_TRUE(Children<Gumo::P2P::GumoSunEraseEffect2>(display).empty());
    EXPECT_FALSE(ring.Step(1.0f));
    EXPECT_EQ(ring.GetPhase(), 1u);
    EXPECT_EQ(ring.GetSprite()->GetAlpha(), 255);
    const std::vector<Gumo::P2P::GumoSunEraseEffect2*> flashes = Children<Gumo::P2P::GumoSunEraseEffect2>(display);
    ASSERT_EQ(flashes.size(), 1u);
    Gumo::P2P::GumoSunEraseEffect2& flash = *flashes[0];
    ASSERT_NE(flash.GetSprite(), nullptr);
    EXPECT_FLOAT_EQ(flash.GetSprite()->GetPosition()[0], ring.GetSprite()->GetPosition()[0]);
    EXPECT_FLOAT_EQ(flash.GetSprite()->GetPosition()[1], ring.GetSprite()->GetPosition()[1]);
    EXPECT_FLOAT_EQ(flash.GetScale(), 0.5f);
    EXPECT_FLOAT_EQ(flash.GetSprite()->GetOrigin()[0], 72.0f);
    for (int frame = 1; frame < 8; ++frame) EXPECT_FALSE(ring.Step(1.0f)) << frame;
    EXPECT_EQ(ring.GetSprite()->GetAlpha(), 255 - 7 * 31);
    EXPECT_TRUE(ring.Step(1.0f));
    for (int frame = 0; frame < 8; ++frame) EXPECT_FALSE(flash.Step(1.0f));
    EXPECT_EQ(flash.GetPhase(), 1u);
    EXPECT_FLOAT_EQ(flash.GetScale(), 1.5f);
    for (int frame = 1; frame < 8; ++frame) EXPECT_FALSE(flash.Step(1.0f)) << frame;
    EXPECT_NEAR(flash.GetScale(), 1.5f * std::pow(1.04f, 7.0f), 1e-5f);
    EXPECT_NEAR(flash.GetSprite()->GetScale()[0], flash.GetScale() * display->GetScale().x, 1e-5f);
    EXPECT_EQ(flash.GetSprite()->GetAlpha(), 255 - 7 * 31);
    EXPECT_TRUE(flash.Step(1.0f));
}

}  // namespace mixed_effect_test
}  // namespace KloGumo::P2P
