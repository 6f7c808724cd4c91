#include "engine/render/fx/smaa_lookup_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace rk::vadrel;
using Tables = SMAALookupTables;

constexpr uint32_t kUnusedOrthoCode = 2;

struct AreaTexel {
    uint8_t nearSide;
    uint8_t farSide;
};

class SmaaAreaTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() { table_ = new std::vector<uint8_t>(Tables::MakeAreaTable()); }
    static void TearDownTestSuite() {
        delete table_;
        table_ = nullptr;
    }

    static AreaTexel At(uint32_t x, uint32_t y) {
        const uint8_t* t = &(*table_)[size_t{y} * Tables::kAreaRowPitch + size_t{x} * 2];
        return {t[0], t[1]};
    }
    static AreaTexel Ortho(uint32_t band, uint32_t e1, uint32_t e2, uint32_t x, uint32_t y) {
        return At(e1 * Tables::kOrthoCell + x, band * Tables::kAreaBandHeight + e2 * Tables::kOrthoCell + y);
    }
    static AreaTexel Diag(uint32_t band, uint32_t e1, uint32_t e2, uint32_t x, uint32_t y) {
        return At(Tables::kDiagFirstColumn + e1 * Tables::kDiagCell + x,
                  band * Tables::kAreaBandHeight + e2 * Tables::kDiagCell + y);
    }

    static std::vector<uint8_t>* table_;
};
std::vector<uint8_t>* SmaaAreaTable::table_ = nullptr;

TEST_F(SmaaAreaTable, HasTheTextureSize) {
    EXPECT_EQ(table_->size(), size_t{160} * 2 * 560);
    EXPECT_EQ(Tables::MakeAreaTable(), *table_) << "the table is the same every time it is made";
}

// An edge with no crossing edge at either end, or crossing the same way at both, is left as it
// is; so are the cells of the crossing value no fetch gives.
TEST_F(SmaaAreaTable, EdgesWithNothingToSoftenWeighNothing) {
    struct Cell {
        uint32_t e1, e2;
    };
    const Cell cells[] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}, {kUnusedOrthoCode, 0}, {0, kUnusedOrthoCode},
                          {kUnusedOrthoCode, 3}};
    for (uint32_t band = 0; band < Tables::kAreaBands; ++band) {
        for (const Cell& cell : cells) {
            for (uint32_t y = 0; y < Tables::kOrthoCell; ++y) {
                for (uint32_t x = 0; x < Tables::kOrthoCell; ++x) {
                    const AreaTexel t = Ortho(band, cell.e1, cell.e2, x, y);
                    ASSERT_EQ(t.nearSide + t.farSide, 0) << band << " " << cell.e1 << "," << cell.e2 << " @" << x
                                                         << "," << y;
                }
            }
        }
    }
}

// An edge seen from its other end is the same edge: cell (e1, e2) at distances (l, r) holds
// what cell (e2, e1) holds at (r, l). Turned upside down, a crossing edge going up becomes
// one going down (codes 1 and 3 swap) and the near and far pixels swap.
TEST_F(SmaaAreaTable, OrthogonalCellsAreSymmetric) {
    const uint32_t codes[] = {0, 1, 3, 4};
    auto flip = [](uint32_t code) { return code == 1 ? 3u : code == 3 ? 1u : code; };
    for (uint32_t e1 : codes) {
        for (uint32_t e2 : codes) {
            for (uint32_t y = 0; y < Tables::kOrthoCell; ++y) {
                for (uint32_t x = 0; x < Tables::kOrthoCell; ++x) {
                    const AreaTexel t = Ortho(0, e1, e2, x, y);
                    const AreaTexel mirrored = Ortho(0, e2, e1, y, x);
                    const AreaTexel flipped = Ortho(0, flip(e1), flip(e2), x, y);
                    ASSERT_LE(std::abs(t.nearSide - mirrored.nearSide), 1) << e1 << "," << e2 << " @" << x << "," << y;
                    ASSERT_LE(std::abs(t.farSide - mirrored.farSide), 1) << e1 << "," << e2 << " @" << x << "," << y;
                    ASSERT_LE(std::abs(t.nearSide - flipped.farSide), 1) << e1 << "," << e2 << " @" << x << "," << y;
                    ASSERT_LE(std::abs(t.farSide - flipped.nearSide), 1) << e1 << "," << e2 << " @" << x << "," << y;
                }
            }
        }
    }
}

// The areas of known shapes. A one-pixel step of a 45 degree staircase (down at the left end,
// up at the right) cuts an eighth off each side; the first pixel of a long L under its corner
// loses almost half to the far side, and the middle pixel of a Z a little to each side.
TEST_F(SmaaAreaTable, KnownShapesHaveTheirAreas) {
    struct Case {
        const char* name;
        uint32_t e1, e2;
        float left, right;
        float nearSide, farSide;
    };
    const Case cases[] = {
        {"one-pixel step", 3, 1, 0.0f, 0.0f, 0.125f, 0.125f},
        {"one-pixel step the other way", 1, 3, 0.0f, 0.0f, 0.125f, 0.125f},
        {"long L at its corner", 3, 0, 0.0f, 99.0f, 0.49f, 0.0f},
        {"long L past its middle", 3, 0, 60.0f, 39.0f, 0.0f, 0.0f},
        {"long L seen from the other end", 0, 3, 99.0f, 0.0f, 0.49f, 0.0f},
        {"Z in its middle", 3, 1, 4.0f, 4.0f, 0.0139f, 0.0139f},
    };
    for (const Case& c : cases) {
        const Tables::Weights w = Tables::OrthogonalArea(c.e1, c.e2, c.left, c.right, 0.0f);
        EXPECT_NEAR(w.nearSide, c.nearSide, 0.011f) << c.name;
        EXPECT_NEAR(w.farSide, c.farSide, 0.011f) << c.name;
    }
    // A short U (both ends bending the same way) is softened more than its bare area, the
    // same both ways; a long one hardly more.
    const Tables::Weights bare = Tables::OrthogonalArea(3, 0, 1.0f, 1.0f, 0.0f);
    const Tables::Weights u = Tables::OrthogonalArea(3, 3, 1.0f, 1.0f, 0.0f);
    EXPECT_GT(u.nearSide, 2.0f * (bare.nearSide + bare.farSide));
    EXPECT_NEAR(u.nearSide, u.farSide, 1e-5f);
    const Tables::Weights longU = Tables::OrthogonalArea(3, 3, 0.0f, 99.0f, 0.0f);
    const Tables::Weights longL = Tables::OrthogonalArea(3, 0, 0.0f, 99.0f, 0.0f);
    EXPECT_NEAR(longU.nearSide, longL.nearSide, 0.02f);
    // The table holds the same numbers, at the square roots of the distances.
    EXPECT_EQ(Ortho(0, 3, 1, 0, 0).nearSide, 32);
    EXPECT_EQ(Ortho(0, 3, 1, 0, 0).farSide, 32);
    const Tables::Weights l = Tables::OrthogonalArea(3, 0, 4.0f, 9.0f, 0.0f);
    EXPECT_EQ(Ortho(0, 3, 0, 2, 3).nearSide, static_cast<uint8_t>(std::lround(l.nearSide * 255.0f)));
}

// A sub-pixel offset moves the line across the edge: a long L's corner pixel loses less to the
// far side when the line is moved up, more when moved down.
TEST_F(SmaaAreaTable, OffsetBandsMoveTheLine) {
    const Tables::Weights plain = Tables::OrthogonalArea(3, 0, 0.0f, 99.0f, 0.0f);
    const Tables::Weights up = Tables::OrthogonalArea(3, 0, 0.0f, 99.0f, 0.25f);
    const Tables::Weights down = Tables::OrthogonalArea(3, 0, 0.0f, 99.0f, -0.25f);
    EXPECT_LT(up.nearSide, plain.nearSide);
    EXPECT_GT(down.nearSide, plain.nearSide);
    EXPECT_NE(Ortho(1, 3, 0, 0, 9).nearSide, Ortho(0, 3, 0, 0, 9).nearSide);
}

// A diagonal staircase with nothing known at its ends is smoothed along the line through the
// middles of its steps: an eighth of each pixel pair, wherever along the line the pixel is.
// Every weight is an area: never above the whole pixel.
TEST_F(SmaaAreaTable, DiagonalCells) {
    for (uint32_t y = 0; y < Tables::kDiagCell; ++y) {
        for (uint32_t x = 0; x < Tables::kDiagCell; ++x) {
            const AreaTexel t = Diag(0, 0, 0, x, y);
            ASSERT_EQ(t.nearSide, 32) << x << "," << y;
            ASSERT_EQ(t.farSide, 32) << x << "," << y;
            const AreaTexel both = Diag(0, 3, 3, x, y);
            ASSERT_EQ(both.nearSide, 32) << x << "," << y;
        }
    }
    // An end where an upright edge goes on pulls the line to that edge's foot: the end pixel
    // takes more from the far side than the plain line gives; a flat end lifts it to the corner.
    const Tables::Weights upright = Tables::DiagonalArea(1, 0, 0.0f, 10.0f, 0.0f, 0.0f);
    const Tables::Weights flat = Tables::DiagonalArea(2, 0, 0.0f, 10.0f, 0.0f, 0.0f);
    EXPECT_GT(upright.nearSide, 0.3f);
    EXPECT_LT(flat.nearSide, 0.05f);
    EXPECT_GT(flat.farSide, 0.3f);
    // The bands past the diagonal offsets hold no diagonal weights.
    for (uint32_t band = 5; band < Tables::kAreaBands; ++band) {
        const AreaTexel t = Diag(band, 0, 0, 3, 3);
        EXPECT_EQ(t.nearSide + t.farSide, 0) << band;
    }
}

// The search table: where a search along an edge stops, how many pixels its last fetch adds.
// The fetch's flags: bit 3 the pixel stood on, bit 2 its neighbour, bits 1 and 0 the same two
// one row up.
TEST(SmaaSearchTable, StepsOfTheLastFetch) {
    auto value = [](uint32_t flags) {
        return ((flags >> 0) & 1u) * 1u + ((flags >> 1) & 1u) * 3u + ((flags >> 2) & 1u) * 7u +
               ((flags >> 3) & 1u) * 21u;
    };
    struct Case {
        const char* name;
        uint32_t crossing, along;
        int32_t toStart, toEnd;
    };
    const Case cases[] = {
        {"no edge", 0, 0, 0, 0},
        {"edge under the pixel only", 0, 0b1000, 1, 1},
        {"edge under both pixels", 0, 0b1100, 2, 2},
        {"edge under the neighbour only", 0, 0b0100, 0, 0},
        {"both, crossing edge between them", 0b1000, 0b1100, 1, 0},
        {"both, crossing edge above between them", 0b0010, 0b1100, 1, 0},
        {"both, crossing edge past the neighbour", 0b0100, 0b1100, 2, 1},
        {"the row above does not count", 0, 0b0011, 0, 0},
    };
    const std::vector<uint8_t> table = Tables::MakeSearchTable();
    ASSERT_EQ(table.size(), size_t{66} * 33);
    for (const Case& c : cases) {
        EXPECT_EQ(Tables::SearchSteps(true, value(c.crossing), value(c.along)), c.toStart) << c.name;
        EXPECT_EQ(Tables::SearchSteps(false, value(c.crossing), value(c.along)), c.toEnd) << c.name;
        const size_t row = 32 - value(c.along);
        EXPECT_EQ(table[row * 66 + value(c.crossing)], c.toStart * 127) << c.name;
        EXPECT_EQ(table[row * 66 + 33 + value(c.crossing)], c.toEnd * 127) << c.name;
    }
}

// Fetch values no four flags give hold 0, and no texel holds anything but 0, 1 or 2 steps.
TEST(SmaaSearchTable, HoldsOnlyStepCounts) {
    const std::vector<uint8_t> table = Tables::MakeSearchTable();
    for (uint8_t t : table) ASSERT_TRUE(t == 0 || t == 127 || t == 254) << int{t};
    EXPECT_EQ(Tables::SearchSteps(true, 2, 21), -1);
    EXPECT_EQ(Tables::SearchSteps(true, 0, 33), -1);
    EXPECT_EQ(table[(32 - 21) * 66 + 2], 0);
    EXPECT_EQ(table[(32 - 2) * 66 + 0], 0);
}

}  // namespace
