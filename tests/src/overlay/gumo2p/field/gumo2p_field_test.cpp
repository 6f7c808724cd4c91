#include "src/overlay/gumo2p/field/gumo2p_field.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/game/blob_rules/next/next_normal.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/effect/chain_font_task.h"
#include "src/overlay/gumo2p/effect/effect_2p.h"
#include "src/overlay/gumo2p/field/field_bg_2p.h"
#include "src/overlay/gumo2p/field/field_gumo_2p.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/field/next_gumo_2p.h"
#include "src/overlay/gumo2p/effect/task_chain_font_task.h"
#include "src/overlay/gumo2p/field/warning_ojama_2p.h"
#include "src/overlay/gumo8p/gumo8p_field.h"
#include "tests/src/overlay/gumo2p/sprite_quad_recorder.h"

namespace {

using namespace Gumo::P2P;
using Gumo::Vec2;

constexpr uint32_t kFramesToPlay = 400;
constexpr uint32_t kPieceFramesDrawn = 10;

// The legacy graphic the draws of a test go to, for the test's length.
struct GraphicScope {
    GraphicScope() { Graphic::Create(1920, 1080); }
    ~GraphicScope() { Graphic::Destroy(); }
    GraphicScope(const GraphicScope&) = delete;
    GraphicScope& operator=(const GraphicScope&) = delete;
};

using sprite_test::QuadRecorder;

// A match with its displays on, stepped until play has begun.
class FieldDisplayTest : public ::testing::Test {
protected:
    FieldDisplayTest() { GameState::Reset(); }

    void Start(int32_t gameKind, bool displays = true, uint8_t players = 2) {
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playerCount = players;
        setup.seed = 77;
        setup.displays = displays;
        match_ = std::make_unique<HeadlessMatch>(setup);
        ASSERT_NE(match_->GetScene(), nullptr);
        for (uint32_t i = 0; i < kFramesToPlay && match_->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            match_->Step();
        }
        ASSERT_EQ(match_->GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    }
    GumoField2P* Field(int32_t player) const { return static_cast<GumoField2P*>(match_->GetScene()->GetField(player)); }

    std::unique_ptr<HeadlessMatch> match_;
};

TEST_F(FieldDisplayTest, TwoPlayersOfflineStandLeftAndRightTheRightOneMirrored) {
    Start(Gumo::kKindNormal);
    GumoField2P* left = Field(0);
    GumoField2P* right = Field(1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(match_->GetScene()->GetField(2), nullptr) << "two players, two displays";
    EXPECT_FLOAT_EQ(left->GetPosition().x, 272.0f);
    EXPECT_FLOAT_EQ(left->GetPosition().y, 159.0f);
    EXPECT_FLOAT_EQ(right->GetPosition().x, 1248.0f);
    EXPECT_FLOAT_EQ(right->GetPosition().y, 159.0f);
    EXPECT_FLOAT_EQ(right->GetReferencePoint().x, 1110.0f);
    EXPECT_FLOAT_EQ(right->GetReferencePoint().y, 582.0f);
    ASSERT_NE(left->GetBackground(), nullptr);
    ASSERT_NE(right->GetBackground(), nullptr);
    EXPECT_FALSE(left->GetBackground()->IsFlippedX());
    EXPECT_TRUE(right->GetBackground()->IsFlippedX());
    EXPECT_NE(left->GetBlobLayer(), nullptr);
    EXPECT_NE(left->GetNextDisplay(), nullptr);
    // The anchor stands above the middle of the field.
    EXPECT_FLOAT_EQ(left->GetAnchor().x, 472.0f);
    EXPECT_FLOAT_EQ(left->GetAnchor().y, 157.0f);
    EXPECT_TRUE(left->IsReady());
    EXPECT_TRUE(left->IsFieldShown());
}

TEST_F(FieldDisplayTest, CellsMapToTheScreenByTheCellSizeOfTheDrawStyle) {
    Start(Gumo::kKindNormal);
    GumoField2P* field = Field(0);
    ASSERT_NE(field, nullptr);
    const struct {
        Vec2 cell;
        Vec2 screen;
    } cases[] = {{{0, 0}, {272, 159}}, {{1, 1}, {336, 219}}, {{0.5f, 2}, {304, 279}}};
    for (const auto& c : cases) {
        const Vec2 at = field->CellToScreen(c.cell);
        EXPECT_FLOAT_EQ(at.x, c.screen.x) << c.cell.x << "," << c.cell.y;
        EXPECT_FLOAT_EQ(at.y, c.screen.y) << c.cell.x << "," << c.cell.y;
    }
    EXPECT_FLOAT_EQ(field->GetColumnInset(), 0.1f);
    field->SetDrawStyle(GumoField2P::kStyleLarge);
    EXPECT_FLOAT_EQ(field->CellToScreen({1, 1}).x, 272.0f + 128.0f);
    EXPECT_FLOAT_EQ(field->CellToScreen({1, 1}).y, 159.0f + 120.0f);
}

TEST_F(FieldDisplayTest, TheSmallKindDrawsSmallCellsWithoutAColumnInset) {
    Start(Gumo::kKindSmall);
    GumoField2P* field = Field(0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetDrawStyle(), GumoField2P::kStyleSmall);
    EXPECT_FLOAT_EQ(field->GetInnerRect().cellSize.x, 40.0f);
    EXPECT_FLOAT_EQ(field->GetInnerRect().cellSize.y, 40.0f);
    EXPECT_FLOAT_EQ(field->GetColumnInset(), 0.0f);
}

TEST_F(FieldDisplayTest, AMatchWithoutDisplaysBuildsNone) {
    Start(Gumo::kKindNormal, false);
    EXPECT_EQ(match_->GetScene()->GetField(0), nullptr);
    EXPECT_EQ(match_->GetScene()->GetSkinTexture(), nullptr);
}

TEST_F(FieldDisplayTest, ADisplayOfAMissingPlayerIsNotReady) {
    Start(Gumo::kKindNormal);
    GumoField2P display(match_->GetScene(), 3, 1, -1);
    display.Update();
    EXPECT_FALSE(display.IsReady());
    EXPECT_FALSE(BeginFieldDraw(display, {0, 0}));
    EXPECT_FALSE(BeginFieldDrawScaled(display, {0, 0}));
}

TEST_F(FieldDisplayTest, CellRecordsOutsideTheLayersBufferAreRefused) {
    Start(Gumo::kKindNormal);
    FieldGumo2P* layer = Field(0)->GetBlobLayer();
    ASSERT_NE(layer, nullptr);
    // The layer reads the field's size at its first draw; before that every cell is outside.
    EXPECT_EQ(layer->GetCellRecord(1, 1), nullptr);
    EXPECT_EQ(layer->GetCellRecord(-1, 0), nullptr);
    EXPECT_EQ(layer->GetCellRecord(0, 100000), nullptr);
}

// The parts of the falling piece never show as field objects: the blob layer itself draws the
// piece, over every part's cell once the piece is inside the field.
TEST_F(FieldDisplayTest, TheBlobLayerDrawsEveryPartOfTheFallingPieceInsideTheField) {
    Start(Gumo::kKindNormal);
    GraphicScope graphic;
    FieldGumo2P* layer = Field(0)->GetBlobLayer();
    ASSERT_NE(layer, nullptr);
    Gumo::Operate::IOperate* operate = Field(0)->GetPlayer()->GetOperate();
    ASSERT_NE(operate, nullptr);
    const Vec2 cell = Field(0)->GetInnerRect().cellSize;
    const float inset = Field(0)->GetColumnInset();
    const auto wholeInside = [&] {
        bool inside = operate->IsPieceActive() && operate->GetPartCount() > 0;
        for (uint32_t i = 0; i < operate->GetPartCount(); ++i) {
            inside = inside && operate->GetPart(i)->GetDrawPosition().y >= 0.0f;
        }
        return inside;
    };
    uint32_t drawnFrames = 0;
    for (uint32_t i = 0; i < kFramesToPlay && drawnFrames < kPieceFramesDrawn; ++i) {
        match_->Step();
        if (!wholeInside()) continue;
        layer->Draw(nullptr);
        QuadRecorder sink;
        layer->DrawPiece(sink);
        for (uint32_t p = 0; p < operate->GetPartCount(); ++p) {
            const Vec2 at = operate->GetPart(p)->GetDrawPosition();
            const Vec2 centre{(inset + at.x + 0.5f) * cell.x, (at.y + 0.5f) * cell.y};
            EXPECT_TRUE(sprite_test::AnyQuadCovers(sink.quads, centre)) << "frame " << i << " part " << p;
        }
        ++drawnFrames;
    }
    EXPECT_EQ(drawnFrames, kPieceFramesDrawn);
}

// A piece coming in through the hidden rows shows only the part below the field's top edge.
TEST_F(FieldDisplayTest, TheFallingPieceNeverDrawsAboveTheField) {
    Start(Gumo::kKindNormal);
    GraphicScope graphic;
    FieldGumo2P* layer = Field(0)->GetBlobLayer();
    Gumo::Operate::IOperate* operate = Field(0)->GetPlayer()->GetOperate();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(operate, nullptr);
    uint32_t acrossTheEdge = 0;
    for (uint32_t i = 0; i < kFramesToPlay; ++i) {
        match_->Step();
        if (!operate->IsPieceActive()) continue;
        bool above = false;
        bool below = false;
        for (uint32_t p = 0; p < operate->GetPartCount(); ++p) {
            const float y = operate->GetPart(p)->GetDrawPosition().y;
            above = above || y < 0.0f;
            below = below || y >= 0.0f;
        }
        layer->Draw(nullptr);
        QuadRecorder sink;
        layer->DrawPiece(sink);
        for (const SpriteQuad& q : sink.quads) {
            for (const SpriteCorner& c : q) EXPECT_GE(c.y, -1e-3f) << "frame " << i;
        }
        if (above && below) {
            EXPECT_FALSE(sink.quads.empty()) << "frame " << i << ": the part inside shows";
            ++acrossTheEdge;
        }
    }
    EXPECT_GT(acrossTheEdge, 0u);
}

TEST_F(FieldDisplayTest, NumbersAreRightAlignedWithLeadingZerosOnlyWhenAskedFor) {
    Start(Gumo::kKindNormal);
    CellRect glyphs[16];
    for (int i = 0; i < 16; ++i) glyphs[i] = {static_cast<float>(i) * 20.0f, 0.0f, 20.0f, 30.0f};
    const struct {
        uint32_t value;
        bool zeros;
        std::vector<float> us;
        std::vector<float> xs;
    } cases[] = {
        {5, false, {100}, {140}},
        {5, true, {0, 0, 100}, {100, 120, 140}},
        {0, false, {0}, {140}},
        {1234, false, {180, 60, 80}, {100, 120, 140}},  // more than the divisor shows: a nine first
        {407, false, {80, 0, 140}, {100, 120, 140}},
    };
    for (const auto& c : cases) {
        QuadRecorder sink;
        Field(0)->DrawNumber(sink, 100, 50, 0, c.value, 100, glyphs, c.zeros);
        ASSERT_EQ(sink.quads.size(), c.us.size()) << c.value;
        for (size_t i = 0; i < c.us.size(); ++i) {
            EXPECT_FLOAT_EQ(sink.quads[i][0].u, c.us[i]) << c.value << " glyph " << i;
            EXPECT_FLOAT_EQ(sink.quads[i][0].x, c.xs[i]) << c.value << " glyph " << i;
        }
    }
}

TEST_F(FieldDisplayTest, NextPiecesSlideUpAndGrowWithTheQueuesShift) {
    Start(Gumo::kKindNormal);
    const NextGumo2P* next = Field(0)->GetNextDisplay();
    ASSERT_NE(next, nullptr);
    // At rest (t = 0) the pieces stand in slots 1 to 3 at 100, 80 and 80 percent; fully
    // shifted (t = 1) in slots 0 to 2 at 100, 100 and 80.
    const struct {
        uint32_t index;
        float t;
        float x;
        float y;
        float scale;
    } cases[] = {
        {0, 0, 479 - 32, 64, 1.0f},   {1, 0, 528 - 25.6f, 183, 0.8f}, {2, 0, 524 - 25.6f, 384, 0.8f},
        {0, 1, 479 - 32, -192, 1.0f}, {1, 1, 479 - 32, 64, 1.0f},     {2, 1, 528 - 25.6f, 183, 0.8f},
    };
    for (const auto& c : cases) {
        const NextGumo2P::Placement place = next->PlacePiece(c.index, c.t, false);
        EXPECT_NEAR(place.at.x, c.x, 1e-4f) << c.index << " at " << c.t;
        EXPECT_NEAR(place.at.y, c.y, 1e-4f) << c.index << " at " << c.t;
        EXPECT_FLOAT_EQ(place.scale, c.scale) << c.index << " at " << c.t;
    }
    EXPECT_FLOAT_EQ(next->PlacePiece(0, 0, true).at.x, 479 - 32 - 32) << "a wide piece stands half a cell left";
    // The right-hand display shows its pieces on the left of its field.
    EXPECT_FLOAT_EQ(Field(1)->GetNextDisplay()->PlacePiece(0, 1, false).at.x, -81 - 32);
}

// Notes the pieces the display hands its piece drawing, and draws nothing.
class NextPieceRecorder final : public NextGumo2P {
public:
    explicit NextPieceRecorder(GumoField2P* field) : NextGumo2P(field) {}
    struct Call {
        uint32_t word;
        float x;
        float y;
        float scale;
    };
    std::vector<Call> calls;
    void DrawLastFirst() { SetDrawOrder(DrawOrder::kLastToFirst); }
    void DrawNextPiece(const PieceDraw& record, float x, float y, float scale) override {
        calls.push_back({record.word, x, y, scale});
    }
};

TEST_F(FieldDisplayTest, TheNextPiecesOfTheGivenPlayerGoOneByOneToThePieceDrawingOverAShadow) {
    Start(Gumo::kKindNormal);
    GraphicScope graphic;
    NextPieceRecorder recorder(Field(0));
    EXPECT_FLOAT_EQ(recorder.GetShadowOffset().x, 4.0f);
    EXPECT_FLOAT_EQ(recorder.GetShadowOffset().y, 4.0f);
    recorder.DrawNextPieces(Field(0)->GetPlayerIndex());
    const Gumo::Next::IBase* queue = Field(0)->GetPlayer()->GetNext();
    ASSERT_NE(queue, nullptr);
    ASSERT_FALSE(recorder.calls.empty());
    const float t = queue->GetShiftProgress();
    for (uint32_t i = 0; i < recorder.calls.size(); ++i) {
        const Gumo::Next::Piece* piece = queue->GetNextPiece(static_cast<int32_t>(i));
        ASSERT_NE(piece, nullptr);
        const NextGumo2P::Placement place = recorder.PlacePiece(i, t, piece->word > 0x200);
        EXPECT_EQ(recorder.calls[i].word, piece->word) << i;
        EXPECT_FLOAT_EQ(recorder.calls[i].x, place.at.x) << i;
        EXPECT_FLOAT_EQ(recorder.calls[i].y, place.at.y) << i;
        EXPECT_FLOAT_EQ(recorder.calls[i].scale, place.scale) << i;
    }
    recorder.calls.clear();
    recorder.DrawNextPieces(7);
    EXPECT_TRUE(recorder.calls.empty()) << "no pieces for a player the match lacks";
}

// Four players' next displays draw the queue from its last piece, so that the first piece
// stands over the later ones; two players' draw it from the first.
TEST_F(FieldDisplayTest, FourPlayersNextPiecesAreDrawnFromTheLastToTheFirst) {
    Start(Gumo::kKindNormal, true, 4);
    ASSERT_NE(Field(0)->GetNextDisplay(), nullptr);
    EXPECT_EQ(Field(0)->GetNextDisplay()->GetDrawOrder(), NextGumo2P::DrawOrder::kLastToFirst);
    match_.reset();
    Start(Gumo::kKindNormal);
    EXPECT_EQ(Field(0)->GetNextDisplay()->GetDrawOrder(), NextGumo2P::DrawOrder::kFirstToLast);
    GraphicScope graphic;
    NextPieceRecorder forward(Field(0));
    NextPieceRecorder backward(Field(0));
    backward.DrawLastFirst();
    forward.DrawNextPieces(0);
    backward.DrawNextPieces(0);
    ASSERT_GT(forward.calls.size(), 1u);
    ASSERT_EQ(backward.calls.size(), forward.calls.size());
    for (size_t i = 0; i < forward.calls.size(); ++i) {
        const NextPieceRecorder::Call& a = forward.calls[i];
        const NextPieceRecorder::Call& b = backward.calls[backward.calls.size() - 1 - i];
        EXPECT_EQ(a.word, b.word) << i;
        EXPECT_FLOAT_EQ(a.x, b.x) << i;
        EXPECT_FLOAT_EQ(a.y, b.y) << i;
    }
}

TEST(FieldBgEdgeLightTest, TheLitEdgesFadeAsTheFieldTurnsAndSwapPastAQuarter) {
    const struct {
        uint16_t tilt;
        uint32_t level;
        bool dark;
    } cases[] = {{0, 6, false}, {0x2000, 3, false}, {0x4000, 0, true}, {0x6000, 3, true},
                 {0x8000, 6, true}, {0xC000, 0, false}, {0xE000, 3, false}};
    for (const auto& c : cases) {
        uint32_t level = 99;
        bool dark = false;
        FieldBg2P::GetEdgeLight(c.tilt, &level, &dark);
        EXPECT_EQ(level, c.level) << std::hex << c.tilt;
        EXPECT_EQ(dark, c.dark) << std::hex << c.tilt;
    }
}

TEST_F(FieldDisplayTest, TheHighlightPulsesUpForThirtySixFramesAndBackDown) {
    Start(Gumo::kKindNormal);
    FieldBg2P* bg = Field(0)->GetBackground();
    ASSERT_NE(bg, nullptr);
    for (int i = 0; i < 35; ++i) bg->StepHighlight();
    EXPECT_LT(bg->GetHighlightLevel(), 12.0f);
    bg->StepHighlight();
    EXPECT_FLOAT_EQ(bg->GetHighlightLevel(), FieldBg2P::kHighlightTop);
    bg->StepHighlight();
    EXPECT_NEAR(bg->GetHighlightLevel(), 12.0f - 1.0f / 3.0f, 1e-4f);
}

TEST_F(FieldDisplayTest, TheWarningRowIsCentredOverTheFieldAndSlidesUpAsItAppears) {
    Start(Gumo::kKindNormal);
    const WarningOjama2P* left = Field(0)->GetWarning(0);
    const WarningOjama2P* right = Field(1)->GetWarning(0);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(Field(0)->GetWarning(1), nullptr) << "a second gauge only in fever";
    const struct {
        const WarningOjama2P* row;
        float scale;
        float ratio;
        float x;
        float y;
        float step;
        uint32_t grey;
        float depth;
    } cases[] = {
        {left, 1.0f, 0.0f, 40, 0, 64, 31, 0},   // (400 + 64) / 2 - 384 / 2
        {left, 1.0f, 1.0f, 8, -30, 64, 16, 8},  // raised: up and to the left on an even seat
        {right, 1.0f, 1.0f, 72, -30, 64, 16, 8},
        {left, 0.5f, 0.0f, 136, 0, 32, 31, 0},  // half-scale icons stay centred
    };
    for (const auto& c : cases) {
        const WarningOjama2P::RowLook look = c.row->ComputeRow(c.scale, c.ratio);
        EXPECT_FLOAT_EQ(look.start.x, c.x) << c.scale << " " << c.ratio;
        EXPECT_FLOAT_EQ(look.start.y, c.y) << c.scale << " " << c.ratio;
        EXPECT_FLOAT_EQ(look.step, c.step);
        EXPECT_EQ(look.greyLevel, c.grey);
        EXPECT_FLOAT_EQ(look.depth, c.depth);
    }
}

TEST_F(FieldDisplayTest, FourFieldWarningRowsSlideAsideOnlyOnEvenSeats) {
    Start(Gumo::kKindNormal, true, 4);
    for (int32_t player = 0; player < 4; ++player) {
        const auto* row = dynamic_cast<const Gumo::P8P::WarningOjama8P*>(Field(player)->GetWarning(0));
        ASSERT_NE(row, nullptr) << player;
        const bool even = (Field(player)->GetDisplaySlot() & 1u) == 0;
        const WarningOjama2P::RowLook rest = row->ComputeRow(1.0f, 0.0f);
        const WarningOjama2P::RowLook raised = row->ComputeRow(1.0f, 1.0f);
        EXPECT_FLOAT_EQ(raised.start.x - rest.start.x, even ? -32.0f : 0.0f) << player;
        EXPECT_FLOAT_EQ(raised.start.y - rest.start.y, even ? -30.0f : 0.0f) << player;
        // Raised rows still darken and come forward.
        EXPECT_EQ(raised.greyLevel, 16u) << player;
        EXPECT_FLOAT_EQ(raised.depth, 8.0f) << player;
    }
}

TEST_F(FieldDisplayTest, WarningIconsStopAtTheFirstEmptySlotAndTheLargestKeepsItsSize) {
    Start(Gumo::kKindNormal);
    const WarningOjama2P* row = Field(0)->GetWarning(0);
    ASSERT_NE(row, nullptr);
    const uint32_t slots[WarningOjama2P::kIcons] = {1, 6, 7, 0, 5, 5};
    Vec2 at[WarningOjama2P::kIcons];
    ASSERT_EQ(row->PlaceIcons(slots, 64, false, at), 3u);
    EXPECT_FLOAT_EQ(at[1].x, 64.0f);
    EXPECT_FLOAT_EQ(at[2].x, 128.0f);
    ASSERT_EQ(row->PlaceIcons(slots, 64, true, at), 3u);
    EXPECT_FLOAT_EQ(at[0].y, -60.0f) << "skill battles lift the row";
    const uint32_t empty[WarningOjama2P::kIcons] = {};
    EXPECT_EQ(row->PlaceIcons(empty, 64, false, at), 0u);

    QuadRecorder sink;
    row->DrawIcon(sink, 1, {100, 200}, 0);
    row->DrawIcon(sink, 3, {100, 200}, 0);
    row->DrawIcon(sink, 8, {100, 200}, 0);
    ASSERT_EQ(sink.quads.size(), 2u) << "no picture for an unknown kind";
    EXPECT_FLOAT_EQ(sink.quads[0][0].x, 68.0f);
    EXPECT_FLOAT_EQ(sink.quads[0][0].y, 80.0f);
    EXPECT_FLOAT_EQ(sink.quads[0][3].x, 196.0f);
    EXPECT_FLOAT_EQ(sink.quads[1][0].y, 140.0f);
    EXPECT_FLOAT_EQ(sink.quads[1][3].x, 132.0f);
}

TEST_F(FieldDisplayTest, AChainCountIsLaidOutByItsDigitsAndKeptInsideTheField) {
    Start(Gumo::kKindNormal);
    const struct {
        uint8_t chain;
        uint32_t digits;
        float width;
    } counts[] = {{7, 1, 46}, {10, 2, 60}, {100, 3, 74}};
    // The fonts are tasks of the match: killed here, collected by its task frame.
    for (const auto& c : counts) {
        auto* font = new ChainFontTask(match_->GetScene(), Field(0), nullptr, nullptr, 100, 100, c.chain, 0);
        EXPECT_EQ(font->GetDraw()->GetDigitCount(), c.digits) << int(c.chain);
        EXPECT_FLOAT_EQ(font->GetDraw()->GetLayoutWidth(), c.width) << int(c.chain);
        TaskBase::Kill(font);
    }
    const struct {
        float x;
        float placed;
    } points[] = {{5, 24}, {200, 200}, {390, 380}};
    for (const auto& p : points) {
        auto* font = new ChainFontTask(match_->GetScene(), Field(0), nullptr, nullptr, p.x, 0, 1, 0);
        EXPECT_FLOAT_EQ(font->GetX(), p.placed) << p.x;
        TaskBase::Kill(font);
    }
}

TEST_F(FieldDisplayTest, AChainCountGrowsSettlesThenRisesOrSqueezesAwayAtTheMatchSpeed) {
    Start(Gumo::kKindNormal);
    const struct {
        float speed;
        uint8_t tag;
        int growFrames;   // frames to full size
        int settleFrames; // frames before it leaves
        int leaveFrames;  // frames to its end
    } cases[] = {{1, 0, 8, 36, 12}, {2, 0, 4, 18, 6}, {1, 1, 8, 36, 4}};
    for (const auto& c : cases) {
        auto* owned = new TaskChainFontTask(match_->GetScene(), Field(0), nullptr, nullptr, 100, 100, 3, 0, c.tag);
        ChainFontTask& font = *owned;
        for (int i = 0; i < c.growFrames - 1; ++i) font.Step(c.speed);
        EXPECT_LT(font.GetScale(), 1.0f) << c.speed;
        font.Step(c.speed);
        EXPECT_FLOAT_EQ(font.GetScale(), 1.0f) << c.speed;
        for (int i = c.growFrames; i < c.settleFrames - 1; ++i) font.Step(c.speed);
        EXPECT_EQ(font.GetPhase(), 0u) << c.speed;
        font.Step(c.speed);
        EXPECT_EQ(font.GetPhase(), c.tag != 0 ? 2u : 1u) << c.speed;
        EXPECT_FLOAT_EQ(font.GetOffset(), 0.0f) << "settled before it leaves";
        for (int i = 0; i < c.leaveFrames - 1; ++i) font.Step(c.speed);
        EXPECT_FALSE(font.IsDead()) << c.speed << " tag " << int(c.tag);
        font.Step(c.speed);
        EXPECT_TRUE(font.IsDead()) << c.speed << " tag " << int(c.tag);
    }
}

TEST_F(FieldDisplayTest, SwapAndPartyRequestsOutsideTheirModesShowNothing) {
    Start(Gumo::kKindNormal);
    Gumo::P2P::Effect2P* effect = match_->GetScene()->GetEffect();
    ASSERT_NE(effect, nullptr);
    TaskBase* player = match_->GetScene()->GetManager()->GetPlayer(0, 2);
    ASSERT_NE(player, nullptr);
    // The player's children that show: the chain counts kept for reuse wait parked.
    const auto children = [&] {
        int n = 0;
        for (TaskBase* t = player->GetFirstChild(); t != nullptr; t = t->GetNextSibling()) {
            const auto* count = dynamic_cast<const Gumo::P2P::ChainFontTask*>(t);
            if (count == nullptr || !count->IsParked()) ++n;
        }
        return n;
    };
    const int before = children();
    effect->RequestSwapChainFont(0, {2, 5}, 3, 0, 0);
    effect->ForwardToPartyMode(0, {2, 5});
    effect->RequestUseItem(0, 1, 2, 3);
    effect->RequestSendItem(0, 1);
    effect->RequestAllClearFontSwap(0);
    EXPECT_EQ(children(), before);
    effect->RequestChainFont(0, {2, 5}, 3);
    EXPECT_EQ(children(), before + 1) << "a chain count is shown over the field";
}

TEST(FieldFlashTest, TheFlashLevelFollowsItsSixteenStepTable) {
    EXPECT_NEAR(FieldGumo2P::FlashLevelAt(0), 0.063f, 1e-3f);
    EXPECT_NEAR(FieldGumo2P::FlashLevelAt(7), 0.502f, 1e-3f);
    EXPECT_NEAR(FieldGumo2P::FlashLevelAt(8), 0.502f, 1e-3f);
    EXPECT_NEAR(FieldGumo2P::FlashLevelAt(16), 0.063f, 1e-3f);
}

}  // namespace

namespace {

// A blob queue whose preset end slot a case sets, as its shifts would.
class PresetQueue final : public Gumo::Next::Normal {
public:
    PresetQueue() : Normal(nullptr) {}
    void SetEndSlot(int32_t slot) { presetEndSlot_ = slot; }
};

// In a lesson a queue dealing its preset list shows only the pieces left of it (one piece
// left, one shown; none left, none); without a list, or outside a lesson, all three show.
TEST(BlobNextPieceCount, ALessonShowsNoMoreThanItsPresetListHasLeft) {
    const struct {
        int32_t context;
        int32_t endSlot;
        uint32_t shown;
    } cases[] = {{Gumo::kContextLesson, 1, 1}, {Gumo::kContextLesson, 0, 0}, {Gumo::kContextLesson, 3, 3},
                 {Gumo::kContextLesson, 9, 3}, {Gumo::kContextLesson, -1, 3}, {Gumo::kContextVersus, 1, 3}};
    for (const auto& c : cases) {
        GameState::Reset();
        GetGameState()->playContext = c.context;
        PresetQueue queue;
        queue.SetEndSlot(c.endSlot);
        EXPECT_EQ(Gumo::P2P::NextGumo2P::ShownPieceCount(Gumo::P2P::NextGumo2P::kShownPieces, queue), c.shown)
            << c.context << " " << c.endSlot;
    }
    GameState::Reset();
}

}  // namespace
