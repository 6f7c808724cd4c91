#include <gtest/gtest.h>

#include <array>

#include "src/overlay/academy/guide_frame.h"
#include "src/overlay/academy/guide_mark.h"
#include "src/overlay/academy/guide_text.h"

namespace {

using Academy::cGuideFrame;
using Academy::cGuideMark;
using Academy::cGuideText;
using Academy::GuidePieceRecord;
using Academy::GuideSprite;

// A field the tests write: blob colours by field column and row, four-block kinds by
// playfield column and row (row 0 at the bottom, -1 empty).
class FakeGuideField : public Academy::GuideFieldReader {
public:
    FakeGuideField() { blocks.fill(-1); }
    uint8_t BlobColour(int32_t column, int32_t row) const override { return blobs[column][row]; }
    int32_t BlockCell(int32_t column, int32_t row) const override { return blocks[column + 10 * row]; }
    uint8_t blobs[8][16]{};
    std::array<int32_t, 200> blocks{};
};

// Cell index of the blob guide grid for a field column and row.
constexpr int BlobGuideCell(int column, int row) { return (column - 1) + 6 * (row - 3); }
// Cell index of a four-block pattern for a playfield column and row.
constexpr int BlockGuideCell(int column, int row) { return column + 10 * (19 - row); }

TEST(GuideFrameTest, CountsOnlyMarkedErasedCellsAndEveryCheckRestarts) {
    cGuideFrame frame;
    std::array<uint8_t, 72> cells{};
    cells[BlobGuideCell(1, 14)] = 1;
    cells[BlobGuideCell(2, 14)] = 1;
    cells[BlobGuideCell(6, 3)] = 1;
    frame.Fill(cells);
    EXPECT_EQ(frame.Needed(), 3);
    frame.OnCellErased(1, 14);
    frame.OnCellErased(3, 14);  // not marked
    frame.OnCellErased(0, 14);  // outside the shown columns
    frame.OnCellErased(2, 15);  // below the shown rows
    frame.OnCellErased(2, 2);   // above them
    frame.OnCellErased(2, 14);
    EXPECT_FALSE(frame.CheckSames());  // two of three
    frame.OnCellErased(6, 3);
    EXPECT_FALSE(frame.CheckSames());  // the check before restarted the count
    for (auto [column, row] : {std::pair{1, 14}, {2, 14}, {6, 3}}) frame.OnCellErased(column, row);
    EXPECT_TRUE(frame.CheckSames());
    EXPECT_EQ(frame.Hits(), 0);
}

TEST(GuideFrameTest, DrawsAFrameCentredOnEveryMarkedCell) {
    cGuideFrame frame;
    frame.SetGeometry(80.0f, 76.0f, 60.0f, 56.0f, 1);
    std::array<uint8_t, 72> cells{};
    cells[BlobGuideCell(2, 4)] = 1;
    frame.Fill(cells);
    const std::vector<GuideSprite> sprites = frame.CollectSprites();
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_FLOAT_EQ(sprites[0].width, 80.0f);
    EXPECT_FLOAT_EQ(sprites[0].x, 1 * 60.0f - 10.0f + 6.0f);  // two players or fewer: 6 more
    EXPECT_FLOAT_EQ(sprites[0].y, -(1 * 56.0f - 10.0f));
    frame.SetVisible(false);
    EXPECT_TRUE(frame.CollectSprites().empty());
}

class BlobGuideMarkTest : public ::testing::Test {
protected:
    void SetUp() override {
        targets_[BlobGuideCell(3, 14)] = 2;
        targets_[BlobGuideCell(3, 13)] = 2;
        mark_.Fill(targets_, true);
        mark_.StoreField(field_);
    }
    cGuideMark mark_{Academy::kFamilyBlob};
    cGuideMark::BlobCells targets_{};
    FakeGuideField field_;
};

TEST_F(BlobGuideMarkTest, ComparesMovesWithTheTargets) {
    EXPECT_EQ(mark_.CheckSames(field_), cGuideMark::kGoingOn);  // nothing moved, targets remain
    field_.blobs[3][14] = 2;
    EXPECT_EQ(mark_.CheckSames(field_), cGuideMark::kGoingOn);
    mark_.StoreField(field_);
    field_.blobs[3][13] = 2;
    EXPECT_EQ(mark_.CheckSames(field_), cGuideMark::kDone);
}

TEST_F(BlobGuideMarkTest, AWrongCellFailsButTheRightOnesStayConsumed) {
    const struct {
        int column, row;
        uint8_t colour;
    } wrongMoves[] = {{3, 14, 4}, {5, 14, 2}};  // another colour on a target; no target there
    for (const auto& move : wrongMoves) {
        SetUp();
        field_ = FakeGuideField{};
        mark_.StoreField(field_);
        field_.blobs[3][13] = 2;
        field_.blobs[move.column][move.row] = move.colour;
        EXPECT_EQ(mark_.CheckSames(field_), cGuideMark::kWrong) << move.column;
        EXPECT_EQ(mark_.BlobTargets()[BlobGuideCell(3, 13)], 0) << move.column;
    }
}

TEST_F(BlobGuideMarkTest, AnInactiveMarkAnswersNotActiveAndDrawsItsTargetsByColour) {
    mark_.Fill(targets_, false);
    EXPECT_EQ(mark_.CheckSames(field_), cGuideMark::kNotActive);
    mark_.SetCellSize(60.0f, 56.0f);
    EXPECT_TRUE(mark_.CollectSprites().empty());  // created hidden
    mark_.SetVisible(true);
    const std::vector<GuideSprite> sprites = mark_.CollectSprites();
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_FLOAT_EQ(sprites[0].u, 68.0f);  // colour 2: the second column of the texture
    EXPECT_FLOAT_EQ(sprites[0].width, 68.0f);
    EXPECT_FLOAT_EQ(sprites[0].x, 2 * 60.0f - 4.0f + 6.0f);
}

class BlockGuideMarkTest : public ::testing::Test {
protected:
    static cGuideMark::BlockCells Pattern(std::initializer_list<std::tuple<int, int, int>> targets) {
        cGuideMark::BlockCells cells;
        cells.fill(cGuideMark::kNoTarget);
        for (auto [column, row, kind] : targets) cells[BlockGuideCell(column, row)] = kind;
        return cells;
    }
    cGuideMark mark_{Academy::kFamilyBlock};
    FakeGuideField field_;
};

TEST_F(BlockGuideMarkTest, APatternDoneHandsOverToTheNextOnlyWhenAsked) {
    ASSERT_TRUE(mark_.AddFirstPattern(Pattern({{0, 0, 4}, {1, 0, 4}}), true));
    ASSERT_TRUE(mark_.AddPattern(Pattern({{0, 1, 2}})));
    mark_.StoreField(field_);
    field_.blocks[0] = 4;
    EXPECT_EQ(mark_.CheckSames(field_), cGuideMark::kGoingOn);
    EXPECT_FALSE(mark_.IsNextPending());
    mark_.StoreField(field_);
    field_.blocks[1] = 4;
    EXPECT_EQ(mark_.CheckSames(field_), cGuideMark::kGoingOn);  // a further pattern exists
    EXPECT_TRUE(mark_.IsNextPending());
    EXPECT_EQ(mark_.CurrentPattern(), 0);
    mark_.NextPattern();
    EXPECT_EQ(mark_.CurrentPattern(), 1);
    mark_.NextPattern();  // nothing pending: stays
    EXPECT_EQ(mark_.CurrentPattern(), 1);
    mark_.StoreField(field_);
    field_.blocks[10] = 1;  // the wrong kind on the target
    EXPECT_EQ(mark_.CheckSames(field_), cGuideMark::kWrong);
    field_.blocks[10] = 2;
    EXPECT_EQ(mark_.CheckSames(field_), cGuideMark::kDone);
}

// Each lesson's mark keeps its own pattern state: a second mark (a second match's lesson in the
// same process) neither sees nor takes the first one's pending hand-over.
TEST_F(BlockGuideMarkTest, TwoMarksKeepTheirOwnPendingPatterns) {
    cGuideMark other{Academy::kFamilyBlock};
    for (cGuideMark* mark : {&mark_, &other}) {
        ASSERT_TRUE(mark->AddFirstPattern(Pattern({{0, 0, 4}}), true));
        ASSERT_TRUE(mark->AddPattern(Pattern({{0, 1, 2}})));
        mark->StoreField(field_);
    }
    field_.blocks[0] = 4;
    EXPECT_EQ(mark_.CheckSames(field_), cGuideMark::kGoingOn);
    EXPECT_TRUE(mark_.IsNextPending());
    EXPECT_FALSE(other.IsNextPending());
    other.NextPattern();
    EXPECT_EQ(other.CurrentPattern(), 0) << "nothing was pending on the second mark";
    mark_.NextPattern();
    EXPECT_EQ(mark_.CurrentPattern(), 1);
    EXPECT_EQ(other.CurrentPattern(), 0);
}

TEST_F(BlockGuideMarkTest, TheSnapshotHoldsThePlayfieldTopRowFirst) {
    field_.blocks[19 * 10 + 9] = 3;  // top right corner already filled
    mark_.AddFirstPattern(Pattern({{9, 0, 6}}), true);
    mark_.StoreField(field_);
    field_.blocks[9] = 6;  // bottom right
    EXPECT_EQ(mark_.CheckSames(field_), cGuideMark::kDone);
}

TEST_F(BlockGuideMarkTest, ASeventeenthPatternIsRefused) {
    const cGuideMark::BlockCells cells = Pattern({{0, 0, 0}});
    EXPECT_TRUE(mark_.AddFirstPattern(cells, true));
    for (int i = 1; i < cGuideMark::kPatternCapacity; ++i) EXPECT_TRUE(mark_.AddPattern(cells)) << i;
    EXPECT_FALSE(mark_.AddPattern(cells));
    EXPECT_EQ(mark_.PatternCount(), cGuideMark::kPatternCapacity);
    cGuideMark mixed{Academy::kFamilyMixed};
    EXPECT_FALSE(mixed.AddFirstPattern(cells, true));
    EXPECT_EQ(mixed.CheckSames(field_), cGuideMark::kNotActive);
}

TEST(GuideTextTest, PieceRowsFollowTheBlobCount) {
    const struct {
        uint32_t type;
        std::array<uint32_t, 4> colours;
        std::vector<std::tuple<int, float, float>> expected;  // sprite u/v from colour, x, y
    } cases[] = {
        {512, {1, 3, 0, 0}, {{1, 0, 0}, {3, 10, 0}}},
        {768, {1, 2, 3, 0}, {{1, 0, 0}, {2, 0, 20}, {3, 10, 20}}},
        {769, {1, 2, 3, 0}, {{2, 0, 0}, {1, 0, 20}, {3, 10, 20}}},
        {1024, {4, 4, 4, 4}, {{4, 0, 0}, {4, 10, 0}, {4, 0, 20}, {4, 10, 20}}},
    };
    for (const auto& c : cases) {
        GuidePieceRecord record;
        record.type = c.type;
        record.colours = c.colours;
        std::vector<GuideSprite> out;
        cGuideText::AddGumoPiece(record, 0.0f, 0.0f, 10.0f, 20.0f, 1, out);
        ASSERT_EQ(out.size(), c.expected.size()) << c.type;
        for (size_t i = 0; i < out.size(); ++i) {
            const auto [colour, x, y] = c.expected[i];
            EXPECT_FLOAT_EQ(out[i].u, 74.0f * static_cast<float>(colour - 1)) << c.type << " " << i;
            EXPECT_FLOAT_EQ(out[i].x, x) << c.type << " " << i;
            EXPECT_FLOAT_EQ(out[i].y, y) << c.type << " " << i;
        }
    }
}

TEST(GuideTextTest, APanelMatchesThePieceAndABigBlobTakesTheListedColour) {
    int32_t next = 5;
    cGuideText text;
    GuidePieceRecord pair;
    pair.type = 512;
    pair.colours = {1, 2, 0, 0};
    text.Fill(pair, [&] { return next; });
    std::vector<GuideSprite> sprites = text.CollectBlobSprites(1);
    ASSERT_EQ(sprites.size(), 5u);  // panel, pair of set 2, pair of set 1
    EXPECT_FLOAT_EQ(sprites[0].height, 132.0f);
    EXPECT_FLOAT_EQ(sprites[0].v, 0.0f);
    EXPECT_FLOAT_EQ(sprites[1].x, -58.0f + 342.0f);  // English offsets
    EXPECT_FLOAT_EQ(sprites[1].u, 74.0f * 5);          // colour 1 of set 2 is entry 7

    GuidePieceRecord big;
    big.type = 1024;
    big.colours = {1, 1, 1, 1};
    text.Fill(big, [&] { return next; });
    EXPECT_EQ(text.Record().colours[3], 5u);
    sprites = text.CollectBlobSprites(0);
    ASSERT_EQ(sprites.size(), 6u);  // long panel, four blobs, the big blob
    EXPECT_FLOAT_EQ(sprites[0].v, 132.0f);
    EXPECT_FLOAT_EQ(sprites[5].u, 138.0f * 4);  // big blob of colour 5
    EXPECT_FLOAT_EQ(sprites[5].x, -58.0f + 197.0f);

    next = 0;  // a colour number outside 1 to 5 keeps the piece's own colours
    text.Fill(big, [&] { return next; });
    EXPECT_EQ(text.Record().colours[0], 1u);
    text.Clear();
    EXPECT_TRUE(text.CollectBlobSprites(0).empty());
}

TEST(GuideTextTest, BlockPiecesLeaveTheirEmptyCellsAndTheIPieceFollowsTheLanguage) {
    const struct {
        int kind;
        std::vector<std::pair<float, float>> cells;
    } cases[] = {
        {0, {{10, 0}, {20, 0}, {0, 10}, {10, 10}}},   // S
        {4, {{10, 0}, {0, 10}, {10, 10}, {20, 10}}},  // T
        {5, {{-8, 0}, {2, 0}, {-8, 10}, {2, 10}}},      // O: rows start 18 to the left
    };
    for (const auto& c : cases) {
        std::vector<GuideSprite> out;
        cGuideText::AddKlotanPiece(c.kind, 0.0f, 0.0f, 10.0f, 10.0f, 1, 1, out);
        ASSERT_EQ(out.size(), c.cells.size()) << c.kind;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_FLOAT_EQ(out[i].x, c.cells[i].first) << c.kind << " " << i;
            EXPECT_FLOAT_EQ(out[i].y, c.cells[i].second) << c.kind << " " << i;
        }
    }
    for (auto [language, startX] : {std::pair{0, -36.0f}, {3, -36.0f}, {1, -18.0f}, {8, -18.0f}}) {
        std::vector<GuideSprite> out;
        cGuideText::AddKlotanPiece(6, 0.0f, 0.0f, 36.0f, 36.0f, 2, language, out);
        ASSERT_EQ(out.size(), 4u);
        EXPECT_FLOAT_EQ(out[0].x, startX) << language;
        EXPECT_FLOAT_EQ(out[0].y, 18.0f) << language;
        EXPECT_FLOAT_EQ(out[0].u, 44.0f * 6) << language;  // set 2: entry 31
    }
}

}  // namespace
