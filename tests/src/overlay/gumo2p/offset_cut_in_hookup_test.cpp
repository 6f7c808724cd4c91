#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/match_cut_ins.h"
#include "src/overlay/gumo2p/match_part_makers.h"

namespace Gumo::P2P {
namespace {

// Cut-ins that note the offset requests and checks the match sends them.
class RecordingCutIns final : public MatchCutIns {
public:
    struct Offset {
        uint32_t player;
        uint32_t amount;
    };

    static std::unique_ptr<MatchCutIns> Make(TaskBase* /*owner*/, rk::game::GameManager* /*game*/,
                                             const MatchCutInSetup& /*setup*/) {
        return std::make_unique<RecordingCutIns>();
    }

    void Update() override {}
    void OnBlobChainStep(uint32_t /*player*/, uint32_t /*step*/, uint32_t /*total*/, uint32_t /*attackLevel*/) override {}
    void OnKlotanClear(uint32_t /*player*/, uint32_t /*secondCount*/, int32_t /*clearCount*/, uint32_t /*clearKind*/,
                       uint32_t /*partyAttack*/) override {}
    void ReleaseAll() override {}
    bool RequestOffsetCutIn(uint32_t player, uint32_t amount) override {
        offsets.push_back({player, amount});
        return true;
    }
    void CheckOffsetAttackers() override { ++checks; }

    std::vector<Offset> offsets;
    uint32_t checks = 0;
};

constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kStrongLevel = 9;
constexpr uint32_t kFramesToPlay = 400;

class OffsetCutInHookupTest : public ::testing::Test {
protected:
    OffsetCutInHookupTest() {
        GameState::Reset();
        for (uint32_t p = 0; p < 2; ++p) {
            GameState::PlayerSetup& player = GameState::Get().playerSetups[p];
            player.control = static_cast<uint16_t>((p + 1) << kComputerIdShift);
            player.gumoLevel = static_cast<uint16_t>(kStrongLevel << 2);
        }
    }

    static std::unique_ptr<HeadlessMatch> Start(bool drawn, uint32_t seed) {
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindNormal;
        setup.playContext = 0;
        setup.seed = seed;
        setup.displays = drawn;
        if (drawn) setup.partMakers.cutIns = &RecordingCutIns::Make;
        auto match = std::make_unique<HeadlessMatch>(setup);
        for (uint32_t i = 0; i < kFramesToPlay && match->GetScene()->GetState() != Main::kStatePlay; ++i) match->Step();
        EXPECT_EQ(match->GetScene()->GetState(), static_cast<uint32_t>(Main::kStatePlay));
        return match;
    }

    static RecordingCutIns* CutIns(const HeadlessMatch& match) {
        return dynamic_cast<RecordingCutIns*>(match.GetScene()->GetCutIns());
    }
};

// The rules' offset and re-check requests reach the drawn scene's cut-ins with the player and
// the amount, though the scene tells the rules it has no cut-ins.
TEST_F(OffsetCutInHookupTest, TheRulesRequestsReachTheScenesCutIns) {
    std::unique_ptr<HeadlessMatch> match = Start(true, 17);
    RecordingCutIns* cutIns = CutIns(*match);
    ASSERT_NE(cutIns, nullptr);
    Manager* manager = match->GetScene()->GetManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->HasCutIn());
    cutIns->offsets.clear();
    cutIns->checks = 0;
    manager->StartOffsetCutIn(1, 25);
    manager->RefreshCutIns();
    ASSERT_EQ(cutIns->offsets.size(), 1u);
    EXPECT_EQ(cutIns->offsets[0].player, 1u);
    EXPECT_EQ(cutIns->offsets[0].amount, 25u);
    EXPECT_EQ(cutIns->checks, 1u);
}

// The cut-ins hear every field's lose and win and never answer the rules: a drawn match with
// them ends each frame exactly as the undrawn one. No brain makers are given, so the computer
// seats never move and a field soon fills.
TEST_F(OffsetCutInHookupTest, TheDrawnMatchWithItsCutInsPlaysAsTheUndrawn) {
    constexpr uint32_t kSeed = 29;
    constexpr uint32_t kFrames = 3600;
    std::unique_ptr<HeadlessMatch> drawn = Start(true, kSeed);
    RecordingCutIns* cutIns = CutIns(*drawn);
    ASSERT_NE(cutIns, nullptr);
    const auto state = [](const HeadlessMatch& match) {
        std::vector<uint32_t> words;
        Manager* manager = match.GetScene()->GetManager();
        for (uint32_t p = 0; p < 2; ++p) {
            const Player::GumoPlayerBase* rules = manager->GetPlayerRaw(p);
            words.push_back(rules != nullptr ? rules->GetOjamaTotal() : 0xFFFFFFFFu);
            const Field::GumoFieldBase* field = rules != nullptr ? rules->GetField() : nullptr;
            words.push_back(field != nullptr ? field->GetSentThisChain() : 0xFFFFFFFFu);
        }
        words.push_back(match.GetScene()->GetState());
        return words;
    };
    std::vector<std::vector<uint32_t>> drawnStates;
    for (uint32_t i = 0; i < kFrames && drawn->GetScene()->GetState() == Main::kStatePlay; ++i) {
        drawn->Step();
        drawnStates.push_back(state(*drawn));
    }
    ASSERT_NE(drawn->GetScene()->GetState(), static_cast<uint32_t>(Main::kStatePlay)) << "no field lost";
    EXPECT_GT(cutIns->checks, 0u) << "the field that lost told the cut-ins";
    drawn.reset();
    std::unique_ptr<HeadlessMatch> undrawn = Start(false, kSeed);
    for (size_t i = 0; i < drawnStates.size(); ++i) {
        undrawn->Step();
        ASSERT_EQ(state(*undrawn), drawnStates[i]) << "frame " << i;
    }
}

}  // namespace
}  // namespace Gumo::P2P
