#include "src/overlay/party2p/party_mode_2p.h"

#include <gtest/gtest.h>

#include "src/overlay/party2p/party_field_parts.h"

namespace Party::P2P {
namespace {

struct SecondsCase {
    int32_t framesLeft;
    uint32_t limit;
    uint32_t shown;
};

TEST(PartyCountdown, ShowsTheSecondsLeftCappedByTheLimitAndByThreeDigits) {
    const SecondsCase cases[] = {
        {0, 3600, 0},    {59, 3600, 1},        {3600, 3600, 60},   {3599, 3600, 60},
        {-5, 3600, 0},   {7200, 10800, 121},   {59940, 60000, 999}, {60000, 60000, 999},
        {90000, 90000, 999},
    };
    for (const SecondsCase& c : cases) {
        EXPECT_EQ(PartyCountdownSeconds(c.framesLeft, c.limit), c.shown) << c.framesLeft << " of " << c.limit;
    }
}

struct DigitsCase {
    uint32_t seconds;
    std::vector<uint32_t> digits;
    float firstX;
};

TEST(PartyCountdown, DigitsStartFurtherLeftTheMoreThereAre) {
    const DigitsCase cases[] = {
        {0, {0}, -48.0f}, {7, {7}, -48.0f}, {10, {1, 0}, -96.0f}, {60, {6, 0}, -96.0f},
        {100, {1, 0, 0}, -144.0f}, {305, {3, 0, 5}, -144.0f}, {999, {9, 9, 9}, -144.0f},
        // A value past three digits never indexes past the sheet's ten digits.
        {1000, {9, 9, 9}, -144.0f}, {12345, {9, 9, 9}, -144.0f},
    };
    for (const DigitsCase& c : cases) {
        const TimerDigitRow row = PlacePartyTimerDigits(c.seconds);
        ASSERT_EQ(row.count, c.digits.size()) << c.seconds;
        for (uint32_t i = 0; i < row.count; ++i) {
            EXPECT_EQ(row.digits[i].digit, c.digits[i]) << c.seconds;
            EXPECT_LT(row.digits[i].digit, 10u);
            EXPECT_FLOAT_EQ(row.digits[i].x, c.firstX + 95.0f * static_cast<float>(i)) << c.seconds;
        }
    }
}

TEST(PartyCountdown, DigitRectanglesFollowTwoRowsOfFive) {
    const std::array<float, 4> zero{4.0f, 4.0f, 92.0f, 132.0f};
    const std::array<float, 4> eight{304.0f, 144.0f, 92.0f, 132.0f};
    EXPECT_EQ(PartyTimerDigitRect(0), zero);
    EXPECT_EQ(PartyTimerDigitRect(8), eight);
}

}  // namespace
}  // namespace Party::P2P

namespace Party::P2P {
namespace {

struct LookCase {
    float time;
    bool shown;
    float verticalScale;
    float alpha;
    float rise;
};

// The banner stretches in, settles, holds, then slides up by its height and fades out.
TEST(PartyItemNameBanner, StretchesSettlesThenRisesAndFadesOut) {
    const LookCase cases[] = {
        {0.0f, true, 0.0f, 1.0f, 0.0f},      {4.8f, true, 1.0f, 1.0f, 0.0f},
        {7.19f, true, 7.19f / 4.8f, 1.0f, 0.0f}, {14.4f, true, 1.0f, 1.0f, 0.0f},
        {30.0f, true, 1.0f, 1.0f, 0.0f},     {36.0f, true, 1.0f, 1.0f, 0.0f},
        {54.0f, true, 1.0f, 1.0f, 30.0f},    {63.0f, true, 1.0f, 0.25f, 45.0f},
        {71.9f, true, 1.0f, 0.1f / 36.0f, 60.0f - 6.0f / 36.0f}, {72.0f, false, 1.0f, 1.0f, 0.0f},
        {-1.0f, false, 1.0f, 1.0f, 0.0f},
    };
    for (const LookCase& c : cases) {
        const ItemNameLook look = ItemNameLookAt(c.time);
        EXPECT_EQ(look.shown, c.shown) << c.time;
        if (!c.shown) continue;
        EXPECT_NEAR(look.verticalScale, c.verticalScale, 1e-4f) << c.time;
        EXPECT_NEAR(look.alpha, c.alpha, 1e-4f) << c.time;
        EXPECT_NEAR(look.rise, c.rise, 1e-3f) << c.time;
    }
    // Past 7.2 frames the stretch has fallen back to 1.2 on its way to 1.
    EXPECT_NEAR(ItemNameLookAt(7.2f).verticalScale, 1.2f, 1e-5f);
}

TEST(PartyItemNameBanner, EachItemHasItsRowInBothHalvesOfTheSheet) {
    const float rows[] = {4, 72, 140, 412, 480, 548, 344, 208, 616, 276, 684, 752};
    for (uint32_t item = 0; item < 12; ++item) {
        const std::array<float, 4> english = ItemNameRect(item, false);
        const std::array<float, 4> japanese = ItemNameRect(item, true);
        EXPECT_EQ(english, (std::array<float, 4>{4.0f, rows[item], 504.0f, 60.0f})) << item;
        EXPECT_EQ(japanese, (std::array<float, 4>{516.0f, rows[item], 504.0f, 60.0f})) << item;
    }
    // An item past the table shows the last row rather than reading beyond it.
    EXPECT_EQ(ItemNameRect(40, false)[1], 752.0f);
}

}  // namespace
}  // namespace Party::P2P


namespace Party::P2P {
namespace {

// Each crack stage shows its own ice; a whole ice and anything beyond it shows the whole one.
TEST(PartyIceOverlay, StagesPickTheirIcePictures) {
    const std::pair<int32_t, std::array<float, 4>> cases[] = {
        {0, {440, 80, 64, 57}}, {1, {360, 80, 64, 57}}, {2, {440, 8, 64, 57}},
        {3, {360, 8, 64, 57}},  {4, {360, 8, 64, 57}},  {-1, {440, 80, 64, 57}},
    };
    for (const auto& [stage, rect] : cases) EXPECT_EQ(IceOverlay::StageRect(stage), rect) << stage;
}

// Ice blobs and ice items carry ice; the outer rows do not show it.
TEST(PartyIceOverlay, OnlyIceKindsInTheInnerRowsShowIce) {
    for (int32_t kind : {14, 16, 18, 34, 43}) EXPECT_TRUE(IceOverlay::IsIceKind(kind)) << kind;
    for (int32_t kind : {0, 13, 19, 33, 44}) EXPECT_FALSE(IceOverlay::IsIceKind(kind)) << kind;
    constexpr int32_t kRows = 16;
    EXPECT_FALSE(IceOverlay::IsIceRow(0, kRows));
    EXPECT_FALSE(IceOverlay::IsIceRow(1, kRows));
    EXPECT_TRUE(IceOverlay::IsIceRow(2, kRows));
    EXPECT_TRUE(IceOverlay::IsIceRow(14, kRows));
    EXPECT_FALSE(IceOverlay::IsIceRow(15, kRows));
}

}  // namespace
}  // namespace Party::P2P

namespace Party::P2P {
namespace {

// Period 4, speed 1, 16 rows: 52 frames in all; the alpha each frame's step finds, and the
// band's end when the time reaches the total.
TEST(PartyFrozenSweep, FadesInRunsDownAndFadesOutOverItsRows) {
    FrozenSweep sweep(4.0f, 16, 520.0f);
    EXPECT_FLOAT_EQ(sweep.GetTotal(), 52.0f);
    EXPECT_FLOAT_EQ(sweep.GetVelocity(), 10.0f);
    std::vector<int> alphas;
    int frames = 0;
    while (sweep.Step(1.0f)) {
        alphas.push_back(sweep.GetAlpha());
        ++frames;
    }
    // The 52nd step reaches the total and ends the sweep.
    ASSERT_EQ(frames, 51);
    const std::vector<int> head(alphas.begin(), alphas.begin() + 5);
    EXPECT_EQ(head, (std::vector<int>{0, 63, 127, 191, 255}));
    for (int f = 4; f <= 47; ++f) EXPECT_EQ(alphas[static_cast<size_t>(f)], 255) << f;
    const std::vector<int> tail(alphas.begin() + 48, alphas.end());
    EXPECT_EQ(tail, (std::vector<int>{191, 127, 63}));
    EXPECT_FLOAT_EQ(sweep.GetDrop(), 510.0f);
}

// At double speed the band covers the same way in half the frames.
TEST(PartyFrozenSweep, RunsAtTheMatchSpeed) {
    FrozenSweep sweep(4.0f, 16, 520.0f);
    int frames = 0;
    while (sweep.Step(2.0f)) ++frames;
    EXPECT_EQ(frames, 25);
    EXPECT_FLOAT_EQ(sweep.GetDrop(), 500.0f);
}

}  // namespace
}  // namespace Party::P2P

namespace Party::P2P {
namespace {

// A piece with a delay of 2: first shown on the third update, moving from the tenth, ended on
// the thirty-fourth; it slows sideways and not upward.
TEST(PartyIceMelt, APieceWaitsHoldsStillThenFliesOff) {
    MeltPiece piece({100.0f, 200.0f}, {1.0f, -1.0f}, 2);
    int update = 0;
    int firstShown = 0;
    int firstMoved = 0;
    while (piece.Step()) {
        ++update;
        if (firstShown == 0 && piece.IsShown()) firstShown = update;
        if (firstMoved == 0 && piece.GetPosition().y != 200.0f) firstMoved = update;
    }
    ++update;
    EXPECT_EQ(firstShown, 3);
    EXPECT_EQ(firstMoved, 10);
    EXPECT_EQ(update, 34);
    EXPECT_FLOAT_EQ(piece.GetPosition().y, 200.0f - 24.0f);
    EXPECT_LT(piece.GetPosition().x, 100.0f + 24.0f);
    EXPECT_GT(piece.GetPosition().x, 100.0f + 10.0f);
}

TEST(PartyIceMelt, MeltFramesRunThroughTwoRowsOfFour) {
    EXPECT_EQ(MeltPiece::MeltFrameRect(0), (std::array<float, 4>{1, 1, 85, 85}));
    EXPECT_EQ(MeltPiece::MeltFrameRect(3), (std::array<float, 4>{256, 1, 85, 85}));
    EXPECT_EQ(MeltPiece::MeltFrameRect(4), (std::array<float, 4>{1, 86, 85, 85}));
    EXPECT_EQ(MeltPiece::MeltFrameRect(7), (std::array<float, 4>{256, 86, 85, 85}));
    MeltPiece piece({}, {}, 0);
    std::vector<uint32_t> frames;
    while (piece.Step()) frames.push_back(piece.GetMeltFrame());
    EXPECT_EQ(frames.front(), 0u);
    EXPECT_EQ(frames.back(), 7u);
}

}  // namespace
}  // namespace Party::P2P

namespace Party::P2P {
namespace {

// The icons' course as the rules ask for its animations: what starts, what waits, and what
// follows the end of each.
TEST(PartyReflectCourse, InAndHitGoOnIntoTheLoopUntilOutHidesThem) {
    ReflectCourse course;
    EXPECT_FALSE(course.Accepts("out", false)) << "hidden icons have nothing to take out";
    ASSERT_TRUE(course.Accepts("in", false));
    course.Start("in");
    EXPECT_TRUE(course.IsShown());
    struct AskCase {
        const char* name;
        bool playing;
        bool accepted;
    };
    // While "in" plays only "in" again or "out" starts; once it has ended anything does.
    const AskCase whileIn[] = {{"hit", true, false}, {"loop", true, false}, {"in", true, true},
                               {"out", true, true},  {"hit", false, true}};
    for (const AskCase& c : whileIn) EXPECT_EQ(course.Accepts(c.name, c.playing), c.accepted) << c.name << c.playing;
    EXPECT_EQ(course.Next(), "loop");
    course.Start("hit");
    EXPECT_TRUE(course.Accepts("hit", true)) << "a hit may follow a hit at once";
    EXPECT_EQ(course.Next(), "loop");
    course.Start("out");
    EXPECT_TRUE(course.Next().empty()) << "the icons hide once out has played";
    course.Hide();
    EXPECT_FALSE(course.IsShown());
    EXPECT_FALSE(course.Accepts("out", false));
}

}  // namespace
}  // namespace Party::P2P
