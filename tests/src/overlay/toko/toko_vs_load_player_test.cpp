#include "src/overlay/toko/toko_vs_load_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/field/field_bg_2p.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo2p_sub_battle.h"
#include "src/overlay/toko/gumo2p_toko.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kStreakFrameLimit = 1200;
constexpr uint32_t kOpponent = 1;
constexpr uint8_t kLocalCharacter = 0;
constexpr uint16_t kFourBlockRulesBit = 0x4000;

cGumo2P* MakeUndrawnStreakScene(int32_t /*gameKind*/, uint8_t /*playerCount*/) {
    return new cGumoToko(nullptr, nullptr, {});
}

// A winning streak of a person who presses nothing against the loader's opponents, undrawn.
class StreakLoaderTest : public ::testing::Test {
protected:
    cGumoToko* Start(uint32_t seed, int32_t gameKind = kKindNormal, bool localFourBlock = false) {
        record_ = MakeMatchRecord();
        record_->playerSetups[0].characterId = kLocalCharacter;
        if (localFourBlock) record_->playerSetups[0].klotLevel |= kFourBlockRulesBit;
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = kContextTeamBattle;
        setup.playerCount = 2;
        setup.seed = seed;
        setup.gameState = record_.get();
        setup.endless = true;
        setup.partMakers.endlessScene = &MakeUndrawnStreakScene;
        match_ = std::make_unique<HeadlessMatch>(setup);
        scene_ = dynamic_cast<cGumoToko*>(match_->GetScene());
        for (uint32_t i = 0; scene_ != nullptr && i < kStreakFrameLimit && scene_->GetState() != Main::kStatePlay; ++i) match_->Step();
        return scene_;
    }

    Player::GumoPlayerBase* Opponent() const { return scene_->GetManager()->GetPlayerRaw(kOpponent); }
    uint8_t OpponentCharacter() const { return record_->playerSetups[kOpponent].characterId; }

    // Steps until the loader reaches the state (false when it never does).
    bool StepUntil(TokoPlayerLoadAsync::State state) {
        for (uint32_t i = 0; i < kStreakFrameLimit; ++i) {
            if (scene_->GetOpponentLoader()->GetState() == state) return true;
            match_->Step();
        }
        return false;
    }

    // The opponent in play loses its field; the loader counts the win.
    void BeatOpponent() {
        ASSERT_TRUE(StepUntil(TokoPlayerLoadAsync::State::kBattle));
        Opponent()->LoseField();
        ASSERT_TRUE(StepUntil(TokoPlayerLoadAsync::State::kChoose));
    }

    std::unique_ptr<GameState> record_;
    std::unique_ptr<HeadlessMatch> match_;
    cGumoToko* scene_ = nullptr;
};

TEST_F(StreakLoaderTest, OpponentsComeOneAfterAnotherAndEachBeatenOneCountsAWin) {
    ASSERT_NE(Start(7), nullptr);
    TokoPlayerLoadAsync* loader = scene_->GetOpponentLoader();
    ASSERT_NE(loader, nullptr) << "a streak's game has its loader";
    ASSERT_TRUE(StepUntil(TokoPlayerLoadAsync::State::kBattle));
    ASSERT_NE(Opponent(), nullptr) << "the first opponent is in its seat";
    EXPECT_TRUE(loader->IsReady());
    // Its field slides in from the right and stops at its place.
    Field2PBase* field = scene_->GetField(static_cast<int32_t>(kOpponent));
    ASSERT_NE(field, nullptr);
    const float entering = field->GetPosition().x;
    for (uint32_t i = 0; i < TokoPlayerAppear::kSlideFrames + TokoPlayerAppear::kSettleFrames; ++i) match_->Step();
    EXPECT_GT(entering, field->GetPosition().x + TokoPlayerAppear::kStartX / 2);
    std::vector<uint8_t> met{OpponentCharacter()};
    for (int32_t win = 1; win <= 6; ++win) {
        BeatOpponent();
        if (HasFatalFailure()) return;
        EXPECT_EQ(loader->GetWins(), win);
        EXPECT_EQ(scene_->GetWins(), win) << "the scene hears of every win";
        ASSERT_TRUE(StepUntil(TokoPlayerLoadAsync::State::kBattle));
        ASSERT_NE(Opponent(), nullptr);
        EXPECT_FALSE(Opponent()->IsFieldFinished()) << "a fresh opponent";
        met.push_back(OpponentCharacter());
    }
    for (size_t i = 0; i < met.size(); ++i) {
        EXPECT_NE(met[i], kLocalCharacter) << "never the player's own character";
        for (size_t back = 1; back <= 3 && back <= i; ++back) EXPECT_NE(met[i], met[i - back]) << "nor a recent one";
    }
    EXPECT_EQ(Opponent()->GetField()->GetFallLevel(), Toko::GetFallLevelForBand(1)) << "the sixth enters at the second band";
    EXPECT_EQ(scene_->GetManager()->GetPlayerRaw(0)->GetField()->GetFallLevel(), Toko::GetFallLevelForBand(1));
}

// The opponents are drawn from the match's generator: the same seed, the same opponents.
TEST_F(StreakLoaderTest, TheSameSeedMeetsTheSameOpponents) {
    std::vector<uint8_t> runs[2];
    for (std::vector<uint8_t>& run : runs) {
        ASSERT_NE(Start(11), nullptr);
        ASSERT_TRUE(StepUntil(TokoPlayerLoadAsync::State::kBattle));
        run.push_back(OpponentCharacter());
        for (int i = 0; i < 4; ++i) {
            BeatOpponent();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(StepUntil(TokoPlayerLoadAsync::State::kBattle));
            run.push_back(OpponentCharacter());
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// The entering field's rows lean in a wave while it slides and settles flat before its player
// starts; the player then counts the match's frames from the local player's count.
TEST_F(StreakLoaderTest, TheEnteringFieldWavesInAndItsPlayerJoinsTheMatchClock) {
    ASSERT_NE(Start(5), nullptr);
    ASSERT_TRUE(StepUntil(TokoPlayerLoadAsync::State::kBattle));
    match_->Step();
    const Field::GumoFieldBase* rules = Opponent()->GetField();
    ASSERT_NE(rules, nullptr);
    const uint32_t rows = rules->GetRowCount() - 2;
    EXPECT_NEAR(rules->GetRowValue(1), 2.0f, 1e-4f) << "the top row leans furthest while sliding";
    EXPECT_LT(rules->GetRowValue(static_cast<int32_t>(rows)), 0.1f) << "the bottom row hardly leans";
    EXPECT_EQ(Opponent()->GetState(), 0u) << "the player waits while its field enters";
    const auto* plate = dynamic_cast<const FieldBg2P*>(scene_->GetField(static_cast<int32_t>(kOpponent))->GetPart());
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->IsWavy()) << "the back plate bends with the rows";
    EXPECT_TRUE(plate->IsEntering());
    EXPECT_FALSE(plate->IsFrameVisible());
    for (uint32_t i = 0; i < TokoPlayerAppear::kSlideFrames + TokoPlayerAppear::kSettleFrames; ++i) match_->Step();
    for (uint32_t row = 1; row <= rows; ++row) EXPECT_EQ(rules->GetRowValue(static_cast<int32_t>(row)), 0.0f) << row;
    EXPECT_FALSE(plate->IsWavy()) << "settled, the plate lies flat";
    EXPECT_FALSE(plate->IsEntering());
    EXPECT_FALSE(plate->IsFrameVisible());
    EXPECT_TRUE(Opponent()->IsPlaying());
    EXPECT_EQ(Opponent()->GetFrameCount(), scene_->GetManager()->GetPlayerRaw(0)->GetFrameCount());
    EXPECT_GT(Opponent()->GetFrameCount(), TokoPlayerAppear::kSlideFrames) << "it joins the clock, not from 0";
}

// A four-block local player holds its attacks against a blob opponent and sends them straight
// to a four-block one: each entering opponent sets the hold for its rules, whatever it was.
TEST_F(StreakLoaderTest, AFourBlockPlayersAttackHoldFollowsEachOpponentsRules) {
    ASSERT_NE(Start(3, kKindGumoVersusKlotan, true), nullptr);
    auto* local = dynamic_cast<::Klotan::Field::KlotanFieldClassic*>(scene_->GetManager()->GetPlayerRaw(0)->GetField());
    ASSERT_NE(local, nullptr) << "the local player plays by the four-block rules";
    ASSERT_TRUE(StepUntil(TokoPlayerLoadAsync::State::kBattle));
    uint32_t blobOpponents = 0;
    for (int i = 0; i < 4; ++i) {
        BeatOpponent();
        if (HasFatalFailure()) return;
        local->SetAttackHold(false);
        ASSERT_TRUE(StepUntil(TokoPlayerLoadAsync::State::kBattle));
        const bool fourBlock = (record_->playerSetups[kOpponent].klotLevel & kFourBlockRulesBit) != 0;
        blobOpponents += fourBlock ? 0 : 1;
        EXPECT_EQ(local->IsAttackHold(), !fourBlock) << "opponent " << int{OpponentCharacter()};
    }
    EXPECT_GT(blobOpponents, 0u) << "the streak met a blob opponent";
}

// Steps while the loader stays in the state; the frames it stayed (the limit when it never left).
uint32_t FramesIn(HeadlessMatch& match, const TokoPlayerLoadAsync& loader, TokoPlayerLoadAsync::State state) {
    uint32_t frames = 0;
    while (loader.GetState() == state && frames < kStreakFrameLimit) {
        match.Step();
        ++frames;
    }
    return frames;
}

// The streak's sub-battle display has the local player's cut-in from the start and each
// opponent's from its entry; a beaten opponent's cut-in drops out of view before the next
// opponent is drawn, and the next one gets a cut-in of its own. The game's end takes it all.
TEST_F(StreakLoaderTest, EachOpponentsSubBattleCutInEntersAndDropsOutBeforeTheNext) {
    ASSERT_NE(Start(7), nullptr);
    SubBattle2P* display = scene_->GetSubBattle();
    ASSERT_NE(display, nullptr) << "a streak's game makes the display";
    ASSERT_NE(display->GetCutIn(0), nullptr) << "the local player's cut-in stands from the start";
    TokoPlayerLoadAsync* loader = scene_->GetOpponentLoader();
    for (int32_t win = 1; win <= 3; ++win) {
        ASSERT_TRUE(StepUntil(TokoPlayerLoadAsync::State::kBattle));
        SubCutIn2P_New* cutIn = display->GetCutIn(kOpponent);
        ASSERT_NE(cutIn, nullptr) << "opponent " << win << " enters with its cut-in";
        EXPECT_TRUE(cutIn->IsRight());
        EXPECT_NE(cutIn->GetPhase(), SubCutIn2P_New::kGone);
        for (int i = 0; i < 40; ++i) match_->Step();
        EXPECT_EQ(cutIn->GetPhase(), SubCutIn2P_New::kActive) << "settled in its place";
        Opponent()->LoseField();
        ASSERT_TRUE(StepUntil(TokoPlayerLoadAsync::State::kAftermath));
        EXPECT_FALSE(display->IsCutInIdle(kOpponent)) << "the beaten cut-in is still in view";
        const uint32_t waited = FramesIn(*match_, *loader, TokoPlayerLoadAsync::State::kAftermath);
        EXPECT_GT(waited, 0u) << "the streak waits for it to drop out";
        EXPECT_LT(waited, kStreakFrameLimit);
        EXPECT_TRUE(display->IsCutInIdle(kOpponent));
        EXPECT_EQ(loader->GetWins(), win);
        ASSERT_NE(display->GetCutIn(0), nullptr);
        EXPECT_NE(display->GetCutIn(0)->GetPhase(), SubCutIn2P_New::kGone) << "the winner's cut-in stays";
    }
    scene_->EndGame();
    EXPECT_EQ(scene_->GetSubBattle(), nullptr) << "the display goes with the streak's game";
}

// A lost blob field tips about the bottom middle of its shown field (the layout's half width
// and its height in cells), not about a point a quarter of the way across.
TEST_F(StreakLoaderTest, ALostBlobFieldTipsAboutTheMiddleOfItsField) {
    ASSERT_NE(Start(5), nullptr);
    ASSERT_TRUE(StepUntil(TokoPlayerLoadAsync::State::kBattle));
    Field::GumoFieldBase* rules = Opponent()->GetField();
    ASSERT_NE(rules, nullptr);
    rules->Lose();
    for (uint32_t i = 0; i < kStreakFrameLimit && rules->GetAnimationWords()[2] == 0; ++i) match_->Step();
    ASSERT_NE(rules->GetAnimationWords()[2], 0) << "the lost field tips";
    match_->Step();
    const Field2PBase* display = scene_->GetField(static_cast<int32_t>(kOpponent));
    ASSERT_NE(display, nullptr);
    const Vec2 cell = display->GetInnerRect().cellSize;
    const Vec2 layout = rules->GetLayoutSize();
    EXPECT_FLOAT_EQ(display->GetPivot().x, layout.x * cell.x) << "the middle of the field";
    EXPECT_FLOAT_EQ(display->GetPivot().y, layout.y * cell.y);
    EXPECT_GT(display->GetPivot().x, 150.0f) << "six columns and their walls: the middle is past three cells";
}

TEST(TokoPlayerAppear, TheWaveLeansTheTopRowsMost) {
    struct Case {
        float wave;
        uint32_t row;
        uint32_t rows;
        float offset;
    };
    const Case cases[] = {
        {1.0f, 1, 12, 2.0f},          // the top row takes the whole reach
        {0.5f, 1, 12, 1.0f},          // in step with the wave
        {-1.0f, 1, 12, -2.0f},        // and to the other side as it swings back
        {1.0f, 7, 12, 1.0f},          // half-way down, half the reach (cos 45 degrees squared)
        {1.0f, 12, 12, 0.0341f},      // the bottom row barely moves
        {0.0f, 5, 12, 0.0f},          // a flat wave moves nothing
        {1.0f, 0, 12, 0.0f},          // rows count from 1
        {1.0f, 1, 0, 0.0f},           // a field without rows
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EntryRowOffset(c.wave, c.row, c.rows), c.offset, 5e-3f) << c.wave << " " << c.row << "/" << c.rows;
    }
}

TEST(FieldMoveSmokeEff, ThePuffPlaysItsEightLooksInTurn) {
    struct Case {
        uint32_t count;
        uint32_t row;
    };
    for (const Case c : {Case{0, 44}, Case{3, 44}, Case{4, 45}, Case{15, 47}, Case{28, 51}, Case{31, 51}}) {
        EXPECT_EQ(FieldMoveSmokeEff::RowOfCount(c.count), c.row) << c.count;
    }
}

TEST(TokoPlayerAppear, TheSlideStopsAtItsPlaceWithinThirtyFrames) {
    const DecelerationMotion motion = ComputeDecelerationMotion(TokoPlayerAppear::kStartX, 0.0f, TokoPlayerAppear::kSlideFrames);
    EXPECT_FLOAT_EQ(motion.velocity, -2.0f * 800.0f / 30.0f);
    EXPECT_FLOAT_EQ(motion.acceleration, 2.0f * 800.0f / 900.0f);
    float x = TokoPlayerAppear::kStartX;
    float velocity = motion.velocity;
    uint32_t frames = 0;
    while (x > 0.0f && frames < TokoPlayerAppear::kSlideFrames) {
        x += velocity;
        velocity += motion.acceleration;
        ++frames;
    }
    EXPECT_LT(frames, TokoPlayerAppear::kSlideFrames) << "it reaches its place early and stops there";
    EXPECT_GT(frames, TokoPlayerAppear::kSlideFrames / 2) << "it slows to its place, it does not jump there";
    const DecelerationMotion none = ComputeDecelerationMotion(1.0f, 0.0f, 0);
    EXPECT_EQ(none.velocity, 0.0f);
}

}  // namespace
}  // namespace Gumo::P2P
