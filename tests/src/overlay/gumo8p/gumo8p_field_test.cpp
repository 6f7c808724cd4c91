#include "src/overlay/gumo8p/gumo8p_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/game/match/main/gumo_main.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/bg/bg_2p.h"
#include "src/overlay/gumo2p/field/next_gumo_2p.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo8p/gumo8p.h"
#include "src/system/task_manager.h"

namespace {

using Gumo::P2P::GumoField2P;
using Gumo::P2P::HeadlessMatch;
namespace P8P = Gumo::P8P;

constexpr uint32_t kFourFieldFramesToPlay = 400;

struct FourFieldGraphicScope {
    FourFieldGraphicScope() { Graphic::Create(1920, 1080); }
    ~FourFieldGraphicScope() { Graphic::Destroy(); }
    FourFieldGraphicScope(const FourFieldGraphicScope&) = delete;
    FourFieldGraphicScope& operator=(const FourFieldGraphicScope&) = delete;
};

// A drawn match stepped until play has begun.
class FourFieldTest : public ::testing::Test {
protected:
    FourFieldTest() { GameState::Reset(); }

    void Start(int32_t gameKind, uint8_t players = 4) {
        match_.reset();
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playerCount = players;
        setup.seed = 91;
        setup.displays = true;
        match_ = std::make_unique<HeadlessMatch>(setup);
        ASSERT_NE(match_->GetScene(), nullptr);
        for (uint32_t i = 0; i < kFourFieldFramesToPlay && match_->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            match_->Step();
        }
        ASSERT_EQ(match_->GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    }
    [[nodiscard]] GumoField2P* Field(int32_t player) const {
        return dynamic_cast<GumoField2P*>(match_->GetScene()->GetField(player));
    }

    std::unique_ptr<HeadlessMatch> match_;
};

// Each blob kind builds the four-player parts: the four-player layer, the fever tunnel's
// background only in fever, two warning rows only in fever, spot lights only in party, and
// 63 x 57 cells but in the small-field kind.
TEST_F(FourFieldTest, EachKindBuildsItsFourPlayerParts) {
    const struct {
        int32_t kind;
        bool feverBackground;
        bool secondWarning;
        bool spotLights;
        float cellWidth;
        float cellHeight;
    } cases[] = {
        {Gumo::kKindFever, true, true, false, 63, 57},   {Gumo::kKindNormal, false, false, false, 63, 57},
        {Gumo::kKindSmall, false, false, false, 38, 38}, {Gumo::kKindParty, false, false, true, 63, 57},
        {Gumo::kKindBigBang, false, false, false, 63, 57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Start(c.kind);
        for (int32_t p = 0; p < 4; ++p) {
            GumoField2P* field = Field(p);
            ASSERT_NE(dynamic_cast<P8P::Field8P*>(field), nullptr) << p;
            EXPECT_NE(dynamic_cast<P8P::FieldGumo8P*>(field->GetBlobLayer()), nullptr) << p;
            ASSERT_NE(dynamic_cast<P8P::FieldBg8P*>(field->GetBackground()), nullptr) << p;
            EXPECT_EQ(dynamic_cast<P8P::FieldBgFever8P*>(field->GetBackground()) != nullptr, c.feverBackground) << p;
            EXPECT_NE(field->GetWarning(0), nullptr) << p;
            EXPECT_EQ(field->GetWarning(1) != nullptr, c.secondWarning) << p;
            EXPECT_EQ(dynamic_cast<P8P::FieldSpot8P*>(field->GetSpotLight()) != nullptr, c.spotLights) << p;
            EXPECT_FLOAT_EQ(field->GetInnerRect().cellSize.x, c.cellWidth) << p;
            EXPECT_FLOAT_EQ(field->GetInnerRect().cellSize.y, c.cellHeight) << p;
        }
    }
}

// The big-bang kind's next pieces stand in its next panel, where the gauge kinds put theirs:
// the normal kind's places seat by seat, not the party kind's further right.
TEST_F(FourFieldTest, BigBangNextPiecesStandWhereTheGaugeKindsPutThem) {
    const auto firstPieces = [&](int32_t kind) {
        Start(kind);
        std::vector<Gumo::P2P::NextGumo2P::Placement> places;
        for (int32_t p = 0; p < 4; ++p) {
            const Gumo::P2P::NextGumo2P* next = Field(p) != nullptr ? Field(p)->GetNextDisplay() : nullptr;
            places.push_back(next != nullptr ? next->PlacePiece(0, 1.0f, false) : Gumo::P2P::NextGumo2P::Placement{});
        }
        return places;
    };
    const auto normal = firstPieces(Gumo::kKindNormal);
    const auto party = firstPieces(Gumo::kKindParty);
    const auto bigBang = firstPieces(Gumo::kKindBigBang);
    for (size_t p = 0; p < bigBang.size(); ++p) {
        EXPECT_FLOAT_EQ(bigBang[p].at.x, normal[p].at.x) << p;
        EXPECT_FLOAT_EQ(bigBang[p].at.y, normal[p].at.y) << p;
        EXPECT_GT(party[p].at.x, bigBang[p].at.x) << p;
    }
}

// Seats 2 and 3 stand on the right half of the screen and face the other way.
TEST_F(FourFieldTest, TheRightHalfsBackgroundsAreMirrored) {
    Start(Gumo::kKindNormal);
    constexpr float kSeatX[4] = {142, 560, 980, 1398};
    for (int32_t p = 0; p < 4; ++p) {
        GumoField2P* field = Field(p);
        ASSERT_NE(field, nullptr);
        const uint32_t seat = field->GetDisplaySlot();
        ASSERT_LT(seat, 4u);
        EXPECT_FLOAT_EQ(field->GetPosition().x, kSeatX[seat]) << p;
        EXPECT_EQ(field->GetBackground()->IsFlippedX(), seat >= 2) << p;
    }
}

// The scene's background is the four-player one only while a four-player scene runs, and its
// fever displays are the four-player form (the fields' backgrounds draw the tunnel).
TEST_F(FourFieldTest, TheFourPlayerSceneMakesItsOwnBackgroundAndFeverDisplays) {
    Start(Gumo::kKindFever);
    EXPECT_NE(P8P::Bg8P::GetCurrent(), nullptr);
    EXPECT_NE(dynamic_cast<P8P::FeverMode8P*>(match_->GetScene()->GetMode()), nullptr);
    Start(Gumo::kKindFever, 2);
    EXPECT_NE(Gumo::P2P::Bg2P::GetCurrent(), nullptr);
    EXPECT_EQ(P8P::Bg8P::GetCurrent(), nullptr);
    EXPECT_NE(dynamic_cast<Gumo::P2P::FeverMode2P*>(match_->GetScene()->GetMode()), nullptr);
    EXPECT_EQ(dynamic_cast<P8P::FeverMode8P*>(match_->GetScene()->GetMode()), nullptr);
}

// The blob layer draws in the four-player frame, but not while the pause menu is open.
TEST_F(FourFieldTest, TheBlobLayerHidesWhileThePauseMenuIsOpen) {
    Start(Gumo::kKindNormal);
    FourFieldGraphicScope graphic;
    auto* layer = dynamic_cast<P8P::FieldGumo8P*>(Field(0)->GetBlobLayer());
    ASSERT_NE(layer, nullptr);
    const uint32_t before = layer->GetDrawCount();
    layer->Draw(nullptr);
    EXPECT_EQ(layer->GetDrawCount(), before + 1);
    match_->OpenPauseMenuForPlayer(0, 0);
    ASSERT_TRUE(match_->IsPauseMenuOpen());
    layer->Draw(nullptr);
    EXPECT_EQ(layer->GetDrawCount(), before + 1) << "hidden by the pause menu";
    match_->ClosePauseMenu();
    layer->Draw(nullptr);
    EXPECT_EQ(layer->GetDrawCount(), before + 2);
}

class Bg8PTest : public ::testing::Test {
protected:
    void SetUp() override {
        TaskManager::Init();
        GameState::Reset();
        GameState::Get().matchSettings.playerCount = 4;
    }
    void TearDown() override {
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        GameState::Reset();
    }
};

// A ready stage takes the current one's place, and the one it replaced waits in its slot, so
// the two can be swapped back; slots out of range or empty change nothing.
TEST_F(Bg8PTest, AReadyStageSwapsPlacesWithTheShownOne) {
    GameState::Get().matchSettings.stageId = 10;
    auto* background = new P8P::Bg8P(nullptr, nullptr);
    background->Setup();
    ASSERT_EQ(background->GetStageId(), 10);
    Gumo::P2P::StageBg* first = background->GetBackground();
    background->ShowStage(0);
    EXPECT_EQ(background->GetBackground(), first) << "an empty slot shows nothing new";
    EXPECT_FALSE(background->Preload(P8P::Bg8P::kPreloadedStages, 3));
    EXPECT_FALSE(background->Preload(0, 999)) << "a stage without a background";
    ASSERT_TRUE(background->Preload(1, 3));
    Gumo::P2P::StageBg* ready = background->GetPreloaded(1);
    ASSERT_NE(ready, nullptr);
    background->ShowStage(1);
    EXPECT_EQ(background->GetBackground(), ready);
    EXPECT_EQ(background->GetStageId(), 3);
    EXPECT_EQ(background->GetPreloaded(1), first);
    background->ShowStage(1);
    EXPECT_EQ(background->GetBackground(), first);
    EXPECT_EQ(background->GetStageId(), 10);
}

}  // namespace
