#include <gtest/gtest.h>

#include <array>
#include <set>

#include "src/game/klogumo/color_buf/color_buf_base.h"
#include "src/game/klogumo/next/next_normal.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using KloGumo::Next::Normal;
using KloGumo::Next::PieceEntry;

std::array<int32_t, 27> Ring(int32_t code) {
    std::array<int32_t, 27> ring;
    ring.fill(code);
    return ring;
}

class MixedNextTest : public ::testing::Test {
protected:
    MixedNextTest() : match_(1), buffer_(nullptr, 3), queue_(match_[0].player, false) {
        buffer_.BuildTables(false);
        queue_.SetColorBuf(&buffer_);
    }
    GumoTest::Match match_;
    KloGumo::ColorBuf::Base buffer_;
    Normal queue_;
};

TEST_F(MixedNextTest, TheDefaultRingNeverDealsKindZero) {
    // Without designated kinds the first special slot holds 0, and the bag skips it: kept on
    // purpose, a mixed player with the default ring never gets that shape.
    const int32_t defaultRing[27] = {0, 0, 3, 0, 0, 4, 1, 1, 8, 0, 4, 0, 0, 3, 0, 1, 1, 7, 3, 0, 0, 0, 0, 4, 1, 1, 2};
    queue_.SetRing(defaultRing);
    queue_.Reset();
    std::set<uint32_t> dealt;
    for (int i = 0; i < 200; ++i) dealt.insert(queue_.DrawKlotanKind());
    EXPECT_EQ(dealt, (std::set<uint32_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(MixedNextTest, TheBagSkipsTheKindDesignatedForTheNextSpecialPiece) {
    auto ring = Ring(1);
    ring[4] = 12;  // designates kind 3
    queue_.SetRing(ring.data());
    queue_.Reset();
    ASSERT_EQ(queue_.GetSpecialCount(), 1u);
    EXPECT_EQ(queue_.GetDesignatedKind(), 3u);
    std::multiset<uint32_t> dealt;
    for (int i = 0; i < 60; ++i) dealt.insert(queue_.DrawKlotanKind());
    EXPECT_EQ(dealt.count(3), 0u);
    EXPECT_EQ(dealt.count(0), 10u);  // six of every other kind per two bags
}

struct CodeCase {
    int32_t code;
    uint32_t shape;
    uint32_t kind;
    uint32_t blinkPeriod;
};

class MixedNextCodeTest : public MixedNextTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(MixedNextCodeTest, EachRingCodeMakesItsPiece) {
    const CodeCase& c = GetParam();
    auto ring = Ring(c.code);
    ring[26] = 13;  // designates kind 4 for codes 9..16
    queue_.SetRing(ring.data());
    queue_.Reset();
    const PieceEntry* entry = queue_.GetNextEntry(0);
    EXPECT_EQ(entry->shape, c.shape);
    EXPECT_EQ(entry->blinkPeriod, c.blinkPeriod);
    if (c.kind != 99) {
        EXPECT_EQ(entry->kind, c.kind);
    }
    const bool blob = (c.shape & 0xFF) < 5;
    EXPECT_EQ(entry->colour[0] == 44, !blob);
}

INSTANTIATE_TEST_SUITE_P(Table, MixedNextCodeTest,
                         ::testing::Values(CodeCase{0, 0x200, 8, 0}, CodeCase{1, 0x405, 99, 0},
                                           CodeCase{2, 0x406, 99, 120}, CodeCase{3, 1024, 8, 0},
                                           CodeCase{4, 1025, 8, 0}, CodeCase{5, 768, 8, 0},
                                           CodeCase{6, 769, 8, 0}, CodeCase{7, 0x105, 11, 0},
                                           CodeCase{8, 0x205, 10, 0}, CodeCase{9, 0x406, 99, 120},
                                           CodeCase{16, 0x406, 99, 120}, CodeCase{40, 0x200, 8, 0}));

TEST_F(MixedNextTest, AShortPresetIsReadOnceALongOneRepeats) {
    queue_.SetRing(Ring(0).data());  // blob pieces only: the bags start untouched
    queue_.Reset();
    const uint32_t shortList[3] = {6, 6, 6};
    queue_.SetPresetKinds(3, shortList);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(queue_.DrawKlotanKind(), 6u);
    std::multiset<uint32_t> after;
    for (int i = 0; i < 12; ++i) after.insert(queue_.DrawKlotanKind());
    EXPECT_EQ(after.count(6), 2u);  // back to the bags: two bags of six dealt kinds

    std::array<uint32_t, 32> longList;
    longList.fill(5);
    queue_.SetPresetKinds(32, longList.data());
    for (int i = 0; i < 100; ++i) ASSERT_EQ(queue_.DrawKlotanKind(), 5u);
}

TEST_F(MixedNextTest, RefillingQueuesWrapTheColourIndexBy256) {
    Normal refilling(match_[0].player, true);
    refilling.SetColorBuf(&buffer_);
    for (int i = 0; i < 300; ++i) refilling.DrawBlobColour();
    EXPECT_EQ(refilling.GetColourIndex(), 300 - 256);
    for (int i = 0; i < 300; ++i) queue_.DrawBlobColour();
    EXPECT_EQ(queue_.GetColourIndex(), 300);
}

TEST_F(MixedNextTest, ATakenPieceShiftsOnTheNextUpdate) {
    queue_.SetRing(Ring(1).data());
    queue_.Reset();
    const uint32_t firstNext = queue_.GetNextEntry(0)->kind;
    const uint32_t secondNext = queue_.GetNextEntry(1)->kind;
    queue_.StartShift(true);
    EXPECT_TRUE(queue_.IsShifting());
    queue_.Update();
    EXPECT_FALSE(queue_.IsShifting());
    EXPECT_EQ(queue_.GetCurrentEntry().kind, firstNext);
    EXPECT_EQ(queue_.GetNextEntry(0)->kind, secondNext);
    EXPECT_EQ(queue_.GetCurrentPiece()->word, 0x405u);

    // An untaken piece runs through the player's shift duration first.
    queue_.StartShift(false);
    queue_.Update();
    EXPECT_TRUE(queue_.IsShifting());
}

// The frame's blink runs only while the queue knows of a blinking piece: after every way a
// piece enters or leaves the slots, that knowledge must match the slots themselves.
TEST_F(MixedNextTest, TheQueueKnowsWhetherAPieceBlinksAfterEveryChangeOfItsSlots) {
    auto blinkingInSlots = [&] {
        for (int32_t slot = 0; slot <= Normal::kNextCount; ++slot) {
            if ((queue_.GetNextEntry(slot)->shape & 0xFF) == 6) return true;
        }
        return false;
    };
    bool sawBlinking = false;
    bool sawQuiet = false;
    auto expectKnown = [&](const char* when) {
        const bool fresh = blinkingInSlots();
        EXPECT_EQ(queue_.HasBlinkingEntry(), fresh) << when;
        (fresh ? sawBlinking : sawQuiet) = true;
    };
    auto shiftThrough = [&](bool taken, const char* when) {
        queue_.StartShift(taken);
        expectKnown(when);
        for (int frame = 0; frame < 200 && queue_.IsShifting(); ++frame) queue_.Update();
        expectKnown(when);
    };
    queue_.SetRing(Ring(1).data());
    queue_.Reset();
    expectKnown("reset without marked pieces");
    queue_.SetRing(Ring(2).data());
    shiftThrough(true, "a marked piece pending");
    const PieceEntry marked = *queue_.GetNextEntry(Normal::kNextCount);
    queue_.SetRing(Ring(1).data());
    for (int32_t i = 0; i <= Normal::kNextCount; ++i) shiftThrough(i % 2 == 0, "the marked piece moving on");
    queue_.SetNextEntry(3, marked);
    expectKnown("a marked piece set in a slot");
    queue_.SetNextEntry(3, *queue_.GetNextEntry(0));
    expectKnown("the marked piece replaced");
    queue_.SetRing(Ring(2).data());
    queue_.Reset();
    expectKnown("reset with marked pieces");
    EXPECT_TRUE(sawBlinking);
    EXPECT_TRUE(sawQuiet);
}

TEST_F(MixedNextTest, MarkedPiecesBlinkByFading) {
    queue_.SetRing(Ring(2).data());
    queue_.Reset();
    const PieceEntry* entry = queue_.GetNextEntry(0);
    ASSERT_EQ(entry->visible, 1);
    int frames = 0;
    while (entry->visible == 1 && frames < 200) {
        queue_.Update();
        ++frames;
    }
    // Visible in the counter's first half: the fade starts at once and takes six frames.
    EXPECT_EQ(entry->visible, 0);
    EXPECT_EQ(frames, 6);
}

}  // namespace
