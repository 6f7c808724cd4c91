#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/game/game_object_class.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/match_pack_source.h"
#include "src/system/task_base.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace match_setup_objects_test {

using Gumo::P2P::HeadlessMatch;

constexpr int kFramesToBuild = 60;
constexpr int kFramesToBeginGame = 240;
constexpr const char kSkillBattlePack[] = "rfl/ability/ability_ui_param";
constexpr const char kSkillBattleHudPack[] = "ui/ui_ability_duel";
constexpr const char kSkillBattleLayoutPack[] = "ui/field_layout/ability_duel_2p";

// Keeps a log of what the match holds and lets go; a pack named missing fails its hold.
class RecordingPackSource final : public Gumo::P2P::MatchPackSource {
public:
    bool Hold(const char* pack) override {
        log.push_back(std::string("hold ") + pack);
        return missing != pack;
    }
    void Release(const char* pack) override { log.push_back(std::string("release ") + pack); }
    std::vector<std::string> log;
    std::string missing;
};

// Stands for the story's time count: the scene only makes and keeps it.
class MarkerObject final : public rk::game::GameObject {
public:
    explicit MarkerObject(qel::fnd::IAllocator* allocator) : GameObject(allocator) {}
    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator) { return new (allocator) MarkerObject(allocator); }
};
const rk::game::GameObjectClass kMarkerTimeCount{"UITimeCount", sizeof(MarkerObject), &MarkerObject::Create};

bool g_stageTimed = false;
bool IsStageTimed() { return g_stageTimed; }

uint32_t g_historiesMade = 0;
TaskBase* MakeHistory(TaskBase* scene, rk::game::GameManager* /*game*/) {
    ++g_historiesMade;
    return new TaskBase(0, scene);
}

class MatchSetupObjectsTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        g_stageTimed = false;
        g_historiesMade = 0;
    }
    HeadlessMatch::Setup MatchSetup(int32_t gameKind, int32_t playContext, bool displays) {
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = playContext;
        setup.displays = displays;
        setup.partMakers.uiGame = game_;
        setup.partMakers.gameKindPacks = &packs_;
        setup.partMakers.timeCount = &kMarkerTimeCount;
        setup.partMakers.isStoryStageTimed = &IsStageTimed;
        setup.partMakers.battleHistory = &MakeHistory;
        return setup;
    }
    static void StepUntilBuilt(HeadlessMatch* match) {
        ASSERT_NE(match->GetScene(), nullptr);
        for (int i = 0; i < kFramesToBuild && match->GetScene()->GetManager() == nullptr; ++i) match->Step();
        ASSERT_NE(match->GetScene()->GetManager(), nullptr);
    }
    RecordingPackSource packs_;
};

// A game kind's own packs (its field layouts, and the skill battles' parameters and HUD) are
// held by its match for as long as the scene lives, and let go with it, last first.
TEST_F(MatchSetupObjectsTest, AGameKindsPacksAreHeldByItsMatchAndReleasedWithIt) {
    struct Case {
        int32_t gameKind;
        std::vector<std::string> packs;
    };
    const Case cases[] = {
        {Gumo::kKindSkillBattle, {kSkillBattleLayoutPack, kSkillBattlePack, kSkillBattleHudPack}},
        {Gumo::kKindSkillBattleBoss, {kSkillBattleLayoutPack, kSkillBattlePack, kSkillBattleHudPack}},
        {Gumo::kKindNormal, {"ui/field_layout/classic_2p", "ui/field_layout/party_4p"}},
        {Gumo::kKindFever, {"ui/field_layout/classic_2p", "ui/field_layout/party_4p"}},
        {Gumo::kKindGumoVersusKlotan, {"ui/field_layout/classic_2p", "ui/field_layout/classic_4p"}},
        {Gumo::kKindParty, {"ui/field_layout/party_2p", "ui/field_layout/party_4p"}},
        {Gumo::kKindSwap, {"ui/field_layout/swap_2p", "ui/field_layout/swap_4p"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameKind);
        packs_.log.clear();
        {
            HeadlessMatch match(MatchSetup(c.gameKind, Gumo::kContextVersus, false));
            std::vector<std::string> held;
            for (const std::string& pack : c.packs) held.push_back("hold " + pack);
            EXPECT_EQ(packs_.log, held);
            EXPECT_EQ(match.GetScene()->GetHeldPackages().size(), c.packs.size());
        }
        std::vector<std::string> log = packs_.log;
        for (auto it = c.packs.rbegin(); it != c.packs.rend(); ++it) {
            EXPECT_NE(std::find(log.begin(), log.end(), "release " + *it), log.end()) << *it << " released with the scene";
        }
        EXPECT_EQ(log.size(), 2 * c.packs.size());
    }
}

// A missing pack is only reported by its source: the match is built without it, and nothing
// it never held is let go.
TEST_F(MatchSetupObjectsTest, AMissingGameKindPackLeavesTheMatchToBuildWithoutIt) {
    packs_.missing = kSkillBattlePack;
    {
        HeadlessMatch match(MatchSetup(Gumo::kKindSkillBattle, Gumo::kContextVersus, false));
        StepUntilBuilt(&match);
        EXPECT_EQ(match.GetScene()->GetHeldPackages().size(), 2u) << "only the packs that were there";
    }
    EXPECT_EQ(packs_.log, (std::vector<std::string>{std::string("hold ") + kSkillBattleLayoutPack,
                                                    std::string("hold ") + kSkillBattlePack,
                                                    std::string("hold ") + kSkillBattleHudPack,
                                                    std::string("release ") + kSkillBattleHudPack,
                                                    std::string("release ") + kSkillBattleLayoutPack}));
}

// A timed story stage between two players counts time instead of showing win stars; an
// untimed one, another context or a match nobody watches has no time count.
TEST_F(MatchSetupObjectsTest, ATimedStoryStageCountsTimeAndShowsNoWinStars) {
    struct Case {
        int32_t playContext;
        bool timed;
        bool displays;
        bool counts;
    };
    const Case cases[] = {{Gumo::kContextStory, true, true, true},
                          {Gumo::kContextStory, false, true, false},
                          {Gumo::kContextVersus, true, true, false},
                          {Gumo::kContextStory, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playContext << " timed " << c.timed << " displays " << c.displays);
        g_stageTimed = c.timed;
        HeadlessMatch match(MatchSetup(Gumo::kKindGumoVersusKlotan, c.playContext, c.displays));
        StepUntilBuilt(&match);
        EXPECT_EQ(match.GetScene()->HasTimeCount(), c.counts);
        for (int i = 0; i < kFramesToBeginGame; ++i) match.Step();
        if (c.counts) {
            EXPECT_EQ(match.GetScene()->GetWinStars(), nullptr);
        }
    }
}

// The versus kind against four-block players counts its wins with stars when no time is
// counted: the check above is not vacuous.
TEST_F(MatchSetupObjectsTest, AnUntimedDrawnStoryMatchShowsItsWinStars) {
    HeadlessMatch match(MatchSetup(Gumo::kKindGumoVersusKlotan, Gumo::kContextStory, true));
    StepUntilBuilt(&match);
    for (int i = 0; i < kFramesToBeginGame; ++i) match.Step();
    EXPECT_NE(match.GetScene()->GetWinStars(), nullptr);
}

// Only a viewed replay that someone watches has a battle history; an image that does not load
// is still viewed (the viewer shows why it cannot play).
TEST_F(MatchSetupObjectsTest, AViewedReplayMakesItsBattleHistory) {
    const std::vector<uint8_t> unreadable(16, 0);
    struct Case {
        bool viewing;
        bool displays;
        uint32_t made;
    };
    const Case cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "viewing " << c.viewing << " displays " << c.displays);
        g_historiesMade = 0;
        HeadlessMatch::Setup setup = MatchSetup(Gumo::kKindNormal, Gumo::kContextVersus, c.displays);
        if (c.viewing) setup.replay = unreadable;
        HeadlessMatch match(setup);
        for (int i = 0; i < kFramesToBuild && match.GetScene()->GetManager() == nullptr; ++i) match.Step();
        ASSERT_NE(match.GetScene()->GetManager(), nullptr);
        EXPECT_EQ(g_historiesMade, c.made);
    }
}

}  // namespace match_setup_objects_test
