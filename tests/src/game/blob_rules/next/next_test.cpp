#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/game/blob_rules/color_buf/color_buf_classic.h"
#include "src/game/blob_rules/next/next_normal.h"
#include "src/game/blob_rules/next/next_normal_lesson.h"
#include "src/game/blob_rules/next/next_party.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gumo::Next::Piece;
using GumoTest::Match;

class NextTest : public ::testing::Test {
protected:
    NextTest() {
        buffer = std::make_unique<Gumo::ColorBuf::Classic>(nullptr, 3);
        match.manager.colorBufs[0] = buffer.get();
        buffer->ResetPalette();
        buffer->BuildTables(false);
    }
    ~NextTest() override { match.manager.colorBufs[0] = nullptr; }
    Gumo::Next::Normal* MakeQueue() { return new Gumo::Next::Normal(match[0].player); }

    Match match;
    std::unique_ptr<Gumo::ColorBuf::Classic> buffer;
};

bool SamePiece(const Piece& a, const Piece& b) {
    return a.word == b.word && std::equal(a.colour, a.colour + 4, b.colour);
}

TEST_F(NextTest, TwoQueuesAtOneIndexDealTheSamePieces) {
    Gumo::Next::Normal* a = MakeQueue();
    Gumo::Next::Normal* b = MakeQueue();
    a->SetReadPosition(40, 0);
    b->SetReadPosition(40, 0);
    for (int piece = 0; piece < 20; ++piece) {
        EXPECT_TRUE(SamePiece(*a->GetNextPiece(0), *b->GetNextPiece(0))) << "piece " << piece;
        EXPECT_TRUE(SamePiece(*a->GetNextPiece(1), *b->GetNextPiece(1)));
        a->StartShift(true);
        b->StartShift(true);
        a->Update();
        b->Update();
    }
    EXPECT_EQ(a->GetColorIndex(), b->GetColorIndex());
}

TEST_F(NextTest, ColoursComeFromTheBufferWithTheQueuesOwnIndex) {
    Gumo::Next::Normal* queue = MakeQueue();
    queue->SetColorCount(4);
    queue->SetReadPosition(7, 0);
    const Piece* first = queue->GetNextPiece(0);
    EXPECT_EQ(first->word, 0x201u);
    EXPECT_EQ(first->colour[0], buffer->GetColor(4, 7));
    EXPECT_EQ(first->colour[1], buffer->GetColor(4, 8));
    EXPECT_EQ(first->colour[2], first->colour[0]);
    EXPECT_EQ(queue->GetColorIndex(), 11u);  // two pairs drawn
}

TEST_F(NextTest, AShortPresetShapeListHandsOverToTheRingAtItsLength) {
    Gumo::Next::Normal* queue = MakeQueue();
    uint32_t ring[16];
    for (uint32_t i = 0; i < 16; ++i) ring[i] = 0x200 | i;
    queue->SetShapeRing(ring);
    const uint32_t preset[5] = {0x300, 0x301, 0x300, 0x301, 0x300};
    queue->SetPresetShapes(5, preset);
    std::vector<uint32_t> words;
    for (int i = 0; i < 7; ++i) words.push_back(queue->PopShape());
    EXPECT_EQ(words, (std::vector<uint32_t>{0x300, 0x301, 0x300, 0x301, 0x300, 0x205, 0x206}));
    EXPECT_EQ(queue->GetPresetShapeCount(), 0);
}

TEST_F(NextTest, APresetColourListHandsOverToTheBufferFromItsStart) {
    Gumo::Next::Normal* queue = MakeQueue();
    queue->SetColorCount(4);
    const uint32_t preset[3] = {5, 4, 3};
    queue->SetPresetColors(3, preset);
    EXPECT_EQ(queue->DrawColor(), 5u);
    EXPECT_EQ(queue->DrawColor(), 4u);
    EXPECT_EQ(queue->DrawColor(), 3u);
    EXPECT_EQ(queue->DrawColor(), buffer->GetColor(4, 0));
}

TEST_F(NextTest, AReadPositionPastThePresetListNeverReadsBeyondIt) {
    Gumo::Next::Normal* queue = MakeQueue();
    queue->SetColorCount(4);
    const uint32_t preset[3] = {5, 4, 3};
    queue->SetPresetColors(3, preset);
    queue->SetReadPosition(200, 0);  // refills the two next pieces from the position
    EXPECT_EQ(queue->GetPresetColorCount(), 0);
    EXPECT_EQ(queue->GetNextPiece(0)->colour[0], buffer->GetColor(4, 0));
}

TEST_F(NextTest, ARingPositionPastTheRingStaysInsideIt) {
    Gumo::Next::Normal* queue = MakeQueue();
    uint32_t ring[16];
    for (uint32_t i = 0; i < 16; ++i) ring[i] = 0x200 | i;
    queue->SetShapeRing(ring);
    queue->SetReadPosition(0, 200);
    EXPECT_EQ(queue->GetNextPiece(0)->word, 0x200u | (200u % 16));
    EXPECT_EQ(queue->GetNextPiece(3), nullptr);
    EXPECT_EQ(queue->GetNextPiece(-1), nullptr);
}

TEST_F(NextTest, FourCellVariantTwoGivesAACD) {
    Gumo::Next::Normal* queue = MakeQueue();
    uint32_t ring[16];
    std::fill(ring, ring + 16, 0x402u);
    queue->SetShapeRing(ring);
    queue->SetColorCount(4);
    for (int i = 0; i < 60; ++i) {
        Piece piece;
        queue->FillNext(&piece);
        EXPECT_EQ(piece.colour[1], piece.colour[0]);
        EXPECT_NE(piece.colour[2], piece.colour[0]);
        EXPECT_NE(piece.colour[3], piece.colour[0]);
        EXPECT_NE(piece.colour[3], piece.colour[2]);
    }
}

TEST_F(NextTest, FourDifferentColoursWithTooFewColoursStillEnd) {
    Gumo::Next::Normal* queue = MakeQueue();
    uint32_t ring[16];
    std::fill(ring, ring + 16, 0x404u);
    queue->SetShapeRing(ring);
    queue->SetColorCount(2);
    Piece piece;
    queue->FillNext(&piece);  // would search forever for a third colour
    EXPECT_NE(piece.colour[1], piece.colour[0]);
}

TEST_F(NextTest, AnInstantShiftEndsOnTheNextUpdate) {
    Gumo::Next::Normal* queue = MakeQueue();
    queue->Reset();
    const Piece next = *queue->GetNextPiece(0);
    const Piece after = *queue->GetNextPiece(1);
    match[0].player->SetFrameCount(500);
    queue->StartShift(true);
    EXPECT_TRUE(queue->IsShifting());
    queue->Update();
    EXPECT_FALSE(queue->IsShifting());
    EXPECT_TRUE(SamePiece(*queue->GetCurrentPiece(), next));
    EXPECT_TRUE(SamePiece(*queue->GetNextPiece(0), after));
}

TEST_F(NextTest, AShiftTakesTheOwnersShiftLength) {
    Gumo::Next::Normal* queue = MakeQueue();
    queue->Reset();
    match[0].player->SetFrameCount(100);
    queue->StartShift(false);
    const float length = static_cast<float>(match[0].player->GetKindConstant());
    match[0].player->SetFrameCount(103);
    queue->Update();
    EXPECT_FLOAT_EQ(queue->GetShiftProgress(), 3.0f / length);
    match[0].player->SetFrameCount(100 + static_cast<uint32_t>(length));
    queue->Update();
    EXPECT_FALSE(queue->IsShifting());
}

TEST_F(NextTest, ThePresetEndSlotMarksWhileThePresetPiecesLast) {
    Gumo::Next::Normal* queue = MakeQueue();
    EXPECT_EQ(queue->GetPresetEndSlot(), -1);
    const uint32_t preset[5] = {0x300, 0x300, 0x300, 0x300, 0x300};
    queue->SetPresetShapes(5, preset);
    queue->SetReadPosition(0, 0);
    EXPECT_EQ(queue->GetPresetEndSlot(), 3);
    for (int shift = 0; shift < 3; ++shift) {
        queue->StartShift(true);
        queue->Update();
    }
    EXPECT_EQ(queue->GetPresetEndSlot(), -1);
    EXPECT_EQ(queue->GetNextPiece(1)->word, 0x300u);
}

TEST_F(NextTest, TheLessonQueueReadsItsScriptOnce) {
    auto* queue = new Gumo::Next::NormalLesson(match[0].player);
    uint32_t ring[16];
    std::fill(ring, ring + 16, 0x201u);
    ring[0] = 0x300;
    queue->SetShapeRing(ring);
    const uint32_t script[3] = {0x401, 9, 0x402};
    queue->SetPresetShapes(3, script);
    queue->SetScriptedShapes(true);
    EXPECT_EQ(queue->PopShape(), 0x401u);
    EXPECT_EQ(queue->PopShape(), 0x300u);  // 9 stands for the ring's first shape
    EXPECT_EQ(queue->PopShape(), 0x402u);
    EXPECT_EQ(queue->PopShape(), 0x300u);  // the script is used up
}

// The lesson queue's scripted shapes switched on (every start of a try's play) while its
// list is partly dealt go on with the list where it stands, never dealing its first pieces
// twice; without a list the queue goes round its ring rather than repeat the ring's first shape.
TEST_F(NextTest, TheLessonQueueGoesOnWithItsListAndThenRoundItsRing) {
    auto* queue = new Gumo::Next::NormalLesson(match[0].player);
    uint32_t ring[16];
    for (uint32_t i = 0; i < 16; ++i) ring[i] = 0x201u + (i % 2) * 0x100u;
    queue->SetShapeRing(ring);
    queue->SetScriptedShapes(true);
    EXPECT_EQ(queue->PopShape(), ring[0]) << "no list: the ring from its first shape";
    EXPECT_EQ(queue->PopShape(), ring[1]) << "and round it";
    EXPECT_EQ(queue->PopShape(), ring[2]);
    queue = new Gumo::Next::NormalLesson(match[0].player);
    queue->SetShapeRing(ring);
    const uint32_t shapes[3] = {0x400, 0x300, 0x402};
    queue->SetPresetShapes(3, shapes);
    EXPECT_EQ(queue->PopShape(), 0x400u) << "dealt before play starts";
    queue->SetScriptedShapes(true);
    EXPECT_EQ(queue->PopShape(), 0x300u) << "the list goes on where it stood";
    EXPECT_EQ(queue->PopShape(), 0x402u);
    EXPECT_EQ(queue->PopShape(), ring[0]) << "the list used up, the ring follows from its first";
    EXPECT_EQ(queue->PopShape(), ring[1]);
}

TEST_F(NextTest, TheSingleColourPartyQueueDealsOneColourPieces) {
    auto* queue = new Gumo::Next::Party(match[0].player);
    queue->SetColorCount(4);
    queue->Reset();
    queue->SetSingleColor(true);
    for (int slot = 0; slot < 2; ++slot) {
        const Piece* piece = queue->GetNextPiece(slot);
        EXPECT_EQ(piece->colour[1], piece->colour[0]);
    }
    Piece piece;
    queue->FillNext(&piece);
    EXPECT_EQ(piece.word, 0x201u);
    for (uint32_t colour : piece.colour) EXPECT_EQ(colour, piece.colour[0]);
}

}  // namespace
