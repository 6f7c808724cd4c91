#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "src/game/gumo/field/once_cues.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/klogumo/field/falling_block_source.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/klotan_mino.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klogumo/obj/klorimino.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using KloGumo::Obj::Klorimino;

// A mixed field with a one-row fall wait of 8 frames and a crush wait of 20.
class BlockGroupTest : public ::testing::Test {
protected:
    BlockGroupTest() : match_(1) {
        rules_ = match_.manager.rules;
        SetWord(48, kFallWait);
        SetWord(50, 20);
        match_[0].player->SetRuleBlock(rules_);
        field_ = new KloGumo::Field::KloGumoFieldBase(match_[0].player, 6, 12);
        bottom_ = static_cast<int32_t>(field_->GetRowCount()) - 2;
        Gumo::ResetOnceCues();
    }
    void SetWord(size_t offset, uint16_t value) {
        std::memcpy(reinterpret_cast<uint8_t*>(&rules_) + offset, &value, sizeof value);
        if (field_) match_[0].player->SetRuleBlock(rules_);
    }
    // A falling two-block group (columns c and c + 1) at a row; answers its head.
    Klorimino* Group(int32_t column, int32_t row, bool hardDrop = false) {
        Klorimino* blocks[2] = {Block(column, row), Block(column + 1, row)};
        Klorimino::MakeGroup(blocks, 2);
        for (Klorimino* b : blocks) {
            b->SetGroupFalling(true);
            b->SetHardDrop(hardDrop);
        }
        return blocks[0];
    }
    Klorimino* Block(int32_t column, int32_t row) {
        return static_cast<Klorimino*>(field_->SetBlockCell(column, row, KloGumo::kKindBlockCell, 5, 0));
    }
    // Runs fall steps until the group rests; answers the steps taken.
    int Settle(Klorimino* head, int limit = 400) {
        int steps = 0;
        while (head->IsGroupFalling() && steps < limit) {
            head->StepGroupFall(false);
            ++steps;
        }
        return steps;
    }
    uint32_t Cues(uint32_t cue) const {
        uint32_t n = 0;
        for (const auto& sound : match_.mode.sounds) n += sound.second == cue;
        return n;
    }

    static constexpr uint16_t kFallWait = 8;
    GumoTest::Match match_;
    Gumo::RuleBlock rules_{};
    KloGumo::Field::KloGumoFieldBase* field_ = nullptr;
    int32_t bottom_ = 0;
};

TEST_F(BlockGroupTest, AGroupSinksToTheFloorAndRests) {
    Klorimino* head = Group(2, bottom_ - 3);
    Settle(head);
    EXPECT_FALSE(head->IsGroupFalling());
    EXPECT_EQ(head->GetRow(), bottom_);
    EXPECT_EQ(field_->GetBlockValueAt(2, bottom_), 5);
    EXPECT_EQ(field_->GetBlockValueAt(3, bottom_), 5);
    EXPECT_EQ(field_->GetBlockValueAt(2, bottom_ - 3), KloGumo::kBlockEmpty);
}

TEST_F(BlockGroupTest, WithoutACrushTheNextFallWaitIsHalved) {
    Klorimino* head = Group(2, bottom_ - 3);
    ASSERT_TRUE(head->StepGroupFall(false));
    EXPECT_EQ(head->GetRow(), bottom_ - 2);
    EXPECT_EQ(head->GetFallWait(), kFallWait / 2);
}

TEST_F(BlockGroupTest, BlobsUnderASinkingGroupAreCrushedAndComeBackLater) {
    field_->ReplaceCellObject(2, bottom_, 1, 0);
    field_->ReplaceCellObject(3, bottom_, Gumo::kKindOjama, 0);
    Klorimino* head = Group(2, bottom_ - 1);
    ASSERT_TRUE(head->StepGroupFall(false));
    EXPECT_EQ(head->GetRow(), bottom_);
    EXPECT_EQ(head->GetFallWait(), kFallWait);  // crushed something: the whole wait
    EXPECT_EQ(Cues(47), 1u);
    // Garbage returns only when the rule says so (0 here); the blob is queued at the front.
    ASSERT_EQ(field_->GetCrushedCount(), 1);
    EXPECT_EQ(field_->GetCrushed(0).kind, 1);
    EXPECT_EQ(field_->GetCrushed(0).column, 2);
    EXPECT_EQ(field_->GetCrushCount(), 0);
    Settle(head);
    EXPECT_EQ(head->GetRow(), bottom_);
}

TEST_F(BlockGroupTest, WhatTheLastPieceLandedHoldsASinkingGroupWithoutBeingCrushed) {
    Gumo::Obj::GumoObjBase* landed = field_->ReplaceCellObject(2, bottom_, 1, 0);
    ASSERT_NE(landed, nullptr);
    field_->SetLandedObjects(&landed, 1);
    Klorimino* head = Group(2, bottom_ - 1);
    int32_t crushed = 0;
    bool blocked = false;
    EXPECT_FALSE(head->TryMoveGroupDown(&crushed, &blocked));
    EXPECT_TRUE(head->IsGroupFalling());  // held, not resting: it goes on once the piece is gone
    EXPECT_EQ(field_->GetCell(2, bottom_)->object, landed);
    // The next piece's set-up forgets the list: the blob is crushed after all.
    field_->SetLandedObjects(nullptr, 0);
    EXPECT_TRUE(head->TryMoveGroupDown(&crushed, &blocked));
    EXPECT_EQ(crushed, 1);
}

TEST_F(BlockGroupTest, AHardDroppedGroupFallsAllTheWayInOneStep) {
    field_->ReplaceCellObject(2, bottom_, 1, 0);
    Klorimino* head = Group(2, bottom_ - 5, true);
    ASSERT_TRUE(head->StepGroupFall(false));
    EXPECT_EQ(head->GetRow(), bottom_);
    EXPECT_FALSE(head->IsHardDropped());
    EXPECT_EQ(field_->GetCrushCount(), 1);  // recorded through the field at once
    EXPECT_EQ(field_->GetCrushedCount(), 1);
}

// The player's operation with a four-block piece in play, as the field sees it.
class PieceOperate : public GumoTest::TestOperate, public KloGumo::Field::IFallingBlockSource {
public:
    PieceOperate(KloGumo::Field::KloGumoFieldBase* field, uint32_t kind)
        : TestOperate(field), piece_(kind, 3, 4, 0, field->GetKlotanPlayfield()) {}
    const Klotan::KlotanPieceInterface* GetCurrentBlockPiece() const override { return &piece_; }

private:
    KloGumo::KlotanPiece piece_;
};

TEST_F(BlockGroupTest, AHardDropAsksForTheDropEffectOfTheCurrentPieceOnceForTheGroup) {
    Gumo::Operate::IOperate* seatOperate = match_[0].player->GetOperate();
    PieceOperate operate(field_, 0);
    Klorimino* head = Group(2, bottom_ - 5, true);
    head->StepGroupFall(false);  // without a four-block piece in play nothing is asked
    EXPECT_EQ(match_.effect->Count("HardDrop"), 0u);

    match_[0].player->SetOperate(&operate);
    head = Group(4, bottom_ - 5, true);
    ASSERT_TRUE(head->StepGroupFall(false));
    head->GetMember(1)->StepGroupFall(false);  // the other block asks nothing
    match_[0].player->SetOperate(seatOperate);
    ASSERT_EQ(match_.effect->Count("HardDrop"), 1u);
    const auto call = std::find_if(match_.effect->calls.begin(), match_.effect->calls.end(),
                                   [](const auto& c) { return c.name == "HardDrop"; });
    EXPECT_EQ(call->value, static_cast<uint32_t>(operate.GetCurrentBlockPiece()->GetColumnSpan()));
}

TEST_F(BlockGroupTest, AGroupOnAFallingGroupKeepsFalling) {
    Klorimino* lower = Group(2, bottom_ - 2);
    Klorimino* upper = Group(2, bottom_ - 3);
    int32_t crushed = 0;
    bool blocked = false;
    EXPECT_FALSE(upper->TryMoveGroupDown(&crushed, &blocked));
    EXPECT_TRUE(blocked);
    EXPECT_TRUE(upper->IsGroupFalling());
    ASSERT_TRUE(lower->TryMoveGroupDown(&crushed, &blocked));
    EXPECT_TRUE(upper->TryMoveGroupDown(&crushed, &blocked));
    EXPECT_EQ(upper->GetRow(), bottom_ - 2);
}

TEST_F(BlockGroupTest, ARowBeingClearedStopsTheGroup) {
    for (int32_t c = 1; c <= 6; ++c) Block(c, bottom_);
    field_->GetKlotanPlayfield()->MarkRowCleared(bottom_);
    Klorimino* head = Group(2, bottom_ - 1);
    int32_t crushed = 0;
    bool blocked = false;
    EXPECT_FALSE(head->TryMoveGroupDown(&crushed, &blocked));
    EXPECT_FALSE(head->IsGroupFalling());
}

// The field's block scan skips the grid while no block has a fall step to take. After every
// kind of change, and after every scan, a block that would still step must keep it looking.
TEST_F(BlockGroupTest, TheBlockScanSkipsTheGridOnlyWhileNoBlockSteps) {
    Gumo::Player::GumoPlayerBase* player = match_[0].player;
    auto anyBlockSteps = [&] {
        for (int32_t row = 0; row < static_cast<int32_t>(field_->GetRowCount()); ++row) {
            for (int32_t column = 0; column < static_cast<int32_t>(field_->GetColumnCount()); ++column) {
                const Gumo::Obj::GumoObjBase* obj = field_->GetCell(column, row)->object;
                if (obj && obj->GetKind() == Klorimino::kKind && !obj->IsPiece() &&
                    static_cast<const Klorimino*>(obj)->StepsInBlockScan()) {
                    return true;
                }
            }
        }
        return false;
    };
    auto expectNoStepMissed = [&](const char* when) {
        if (!field_->IsBlockScanNeeded()) {
            EXPECT_FALSE(anyBlockSteps()) << when;
        }
    };
    // Scans frame by frame until the grid is quiet; the flag must come down by then.
    auto scanUntilQuiet = [&](const char* when) {
        expectNoStepMissed(when);
        for (int frame = 0; frame < 400 && (anyBlockSteps() || field_->IsBlockScanNeeded()); ++frame) {
            player->SetFrameCount(player->GetFrameCount() + 1);
            field_->ScanBlockObjects(false);
            expectNoStepMissed(when);
        }
        EXPECT_FALSE(field_->IsBlockScanNeeded()) << when;
    };

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"resting blocks placed", [&] { Block(1, bottom_); Block(6, bottom_); }},
        {"a resting group set sinking", [&] {
             Klorimino* blocks[2] = {Block(2, bottom_ - 4), Block(3, bottom_ - 4)};
             Klorimino::MakeGroup(blocks, 2);
             blocks[1]->SetGroupFalling(true);
             blocks[0]->SetGroupFalling(true);
         }},
        {"a piece's blocks landing", [&] {
             Klorimino* blocks[2] = {
                 field_->SpawnBlockObject(5, bottom_ - 6, Klorimino::kKind, Gumo::kObjLanding, 2),
                 field_->SpawnBlockObject(5, bottom_ - 7, Klorimino::kKind, Gumo::kObjLanding, 2)};
             Klorimino::MakeGroup(blocks, 2);
         }},
        {"a group landing with its head", [&] {
             Klorimino* blocks[2] = {Block(4, bottom_ - 8), Block(4, bottom_ - 9)};
             Klorimino::MakeGroup(blocks, 2);
             blocks[0]->SetGroupFalling(true);
             blocks[1]->SetState(Gumo::kObjLanding);
         }},
        {"a group falling onto a falling group", [&] {
             Group(2, bottom_ - 6);
             Group(2, bottom_ - 8);
         }},
        {"a hard-dropped group", [&] { Group(5, bottom_ - 10, true); }},
        {"a group crushing blobs", [&] {
             field_->ReplaceCellObject(1, bottom_ - 1, 1, 0);
             Klorimino* blocks[1] = {Block(1, bottom_ - 5)};
             Klorimino::MakeGroup(blocks, 1);
             blocks[0]->SetGroupFalling(true);
         }},
    };
    for (const Change& change : changes) {
        change.apply();
        scanUntilQuiet(change.name);
    }
}

TEST_F(BlockGroupTest, DestroyingTheHeadPassesTheGroupOn) {
    Klorimino* head = Group(2, bottom_ - 3);
    Klorimino* other = head->GetMember(1);
    field_->DiscardObject(head);
    EXPECT_EQ(other->GetGroupHead(), other);
    Settle(other);
    EXPECT_EQ(other->GetRow(), bottom_);
}

}  // namespace
