#include "src/game/rules/match_cues.h"
#include "src/game/klogumo/obj/klorimino.h"

#include <algorithm>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/effect/effect_base.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klotan/klotan_mino_interface.h"

namespace KloGumo::Obj {
namespace {

// Rule block fields of the sinking groups.
constexpr size_t kRuleLandingWait = 46;
constexpr size_t kRuleFallWait = 48;
constexpr size_t kRuleCrushWait = 50;
constexpr size_t kRuleHardDropCrushWait = 52;
constexpr size_t kRuleKeepCrushed = 56;
// A hard drop whose lowest block ends in this row lands on the floor of the tallest field.
constexpr int32_t kKloriminoFloorDropRow = 20;
constexpr float kKloriminoFloorDropY = 16.0f;

uint16_t RuleWord(const Gumo::RuleBlock* rules, size_t offset) {
    return rules ? static_cast<uint16_t>(rules->Byte(offset) | rules->Byte(offset + 1) << 8) : 0;
}

}  // namespace

Klorimino::Klorimino(Gumo::Field::GumoFieldBase* field, int32_t column, int32_t row, int32_t blockValue)
    : GumoObjBase(field, column, row, field ? field->GetLayoutKind() : 1), blockValue_(blockValue) {
    SetKind(kKind);
    ChooseStepFunctions(true);
    SetSettledFlag(true);
}

Klorimino::~Klorimino() { Detach(); }

Field::KloGumoFieldBase* Klorimino::MixedField() const {
    return field_ && field_->GetFieldType() == 2 ? static_cast<Field::KloGumoFieldBase*>(field_) : nullptr;
}

void Klorimino::MakeGroup(Klorimino* const* blocks, int32_t count) {
    count = std::min(count, kMaxMembers);
    if (!blocks || count <= 0 || !blocks[0]) return;
    Klorimino* head = blocks[0];
    for (int32_t i = 0; i < count; ++i) {
        if (!blocks[i]) continue;
        blocks[i]->head_ = head;
        head->members_[i] = blocks[i];
    }
}

void Klorimino::Detach() {
    if (!head_) return;
    if (head_ == this) {
        Klorimino* next = nullptr;
        for (Klorimino* member : members_) {
            if (member && member != this) {
                next = member;
                break;
            }
        }
        if (next) {
            std::fill(std::begin(next->members_), std::end(next->members_), nullptr);
            for (int32_t i = 0; i < kMaxMembers; ++i) {
                Klorimino* member = members_[i];
                if (!member || member == this) continue;
                member->head_ = next;
                next->members_[i] = member;
            }
        }
    } else {
        for (Klorimino*& member : head_->members_) {
            if (member == this) member = nullptr;
        }
    }
    head_ = nullptr;
    std::fill(std::begin(members_), std::end(members_), nullptr);
}

void Klorimino::MarkGroupFalling(uint8_t falling) {
    groupFalling_ = falling;
    if (field_) field_->NoteObjectChanged();
    if (falling == 0) return;
    if (Field::KloGumoFieldBase* field = MixedField()) field->NoteBlockGroupFalling();
}

void Klorimino::SetState(uint32_t state) {
    if (state == Gumo::kObjLanding && GetState() != Gumo::kObjLanding) {
        const Gumo::Field::GumoFieldBase* field = GetField();
        const Gumo::RuleBlock* rules = field && field->GetPlayer() ? field->GetPlayer()->GetRuleBlock() : nullptr;
        const int32_t wait = RuleWord(rules, kRuleLandingWait);
        if (!head_) {
            MarkGroupFalling(1);
            fallWait_ = wait;
        } else if (head_->groupFalling_) {
            for (Klorimino* member : head_->members_) {
                if (!member) continue;
                member->MarkGroupFalling(1);
                member->fallWait_ = wait;
            }
        }
    }
    GumoObjBase::SetState(state);
}

void Klorimino::SnapToRow() {
    SetPosition(static_cast<float>(GetColumn() - 1), static_cast<float>(GetRow() - GetFirstVisibleRow()));
}

bool Klorimino::StepGroupFall(bool queryOnly) {
    if (previousFalling_ && !groupFalling_) SnapToRow();
    previousFalling_ = groupFalling_;
    if (!groupFalling_) return false;
    int32_t crushed = 0;
    bool blocked = false;
    if (hardDrop_) {
        if (queryOnly) return true;
        // A hard-dropped group goes all the way in one step.
        int32_t rows = 0;
        while (TryMoveGroupDown(&crushed, &blocked)) ++rows;
        if (head_ == this) RequestHardDropEffects(rows);
        SnapToRow();
        hardDrop_ = 0;
        return true;
    }
    if (!IsSettled()) return false;
    if (queryOnly) return fallWait_ - 1 <= 0;
    if (fallWait_ > 0 && --fallWait_ > 0) return false;
    if (TryMoveGroupDown(&crushed, &blocked)) {
        const Gumo::RuleBlock* rules = GetField() && GetField()->GetPlayer() ? GetField()->GetPlayer()->GetRuleBlock() : nullptr;
        const int32_t wait = RuleWord(rules, kRuleFallWait);
        fallWait_ = crushed == 0 ? wait / 2 : wait;
        SnapToRow();
    }
    return true;
}

void Klorimino::RequestHardDropEffects(int32_t rows) {
    Field::KloGumoFieldBase* field = MixedField();
    if (!field) return;
    // The floor effect only when the piece came down onto the floor row of the tallest field.
    const Klotan::KlotanPieceInterface* piece = field->GetCurrentBlockPiece();
    Effect::Base* effect = Effect::Base::GetCurrent();
    if (piece && effect && piece->GetLowestBlockRow() + rows == kKloriminoFloorDropRow) {
        const int32_t left = piece->GetLeftmostBlockColumn();
        const int32_t right = left + piece->GetColumnSpan() - 1;
        effect->RequestFloorDropEffect(static_cast<uint8_t>(field->GetPlayer() ? field->GetPlayer()->GetPlayerIndex() : 0),
                                       static_cast<float>(left + right) / 2.0f - 0.5f, kKloriminoFloorDropY);
    }
    field->RequestHardDropEffect(rows);
}

void Klorimino::Crush(GumoObjBase* victim, uint16_t crushWait) {
    Field::KloGumoFieldBase* field = MixedField();
    if (!field || !victim) return;
    const bool wasErasing = victim->GetState() == Gumo::kObjErasing;
    if (victim->GetKind() == Gumo::kKindBigBlock) victim->BreakBigBlock();
    field->RequestCrushEffect(victim, hardDrop_ ? Gumo::Cue::kHardDropCrush : Gumo::Cue::kCrush, crushWait);
    if (victim->GetLinkFlags() != 0) field->Unlink(victim);
    field->RemoveObject(victim);
    victim->SetState(Gumo::kObjGone);
    if (!wasErasing) {
        const Gumo::RuleBlock* rules = field->GetPlayer() ? field->GetPlayer()->GetRuleBlock() : nullptr;
        if (hardDrop_) {
            field->RecordCrushed(victim);
        } else if (rules && rules->Byte(kRuleKeepCrushed) != 0) {
            if (crushedCount_ < kMaxCrushed) {
                crushed_[crushedCount_++] = {static_cast<int32_t>(victim->GetKind()), victim->GetColumn()};
            }
        } else {
            field->RecordCrushedFront(victim);
        }
    }
    field->DiscardObject(victim);
}

bool Klorimino::TryMoveGroupDown(int32_t* crushedCount, bool* blocked) {
    if (crushedCount) *crushedCount = 0;
    if (blocked) *blocked = false;
    Field::KloGumoFieldBase* field = MixedField();
    if (!field || head_ != this) return false;
    bool canMove = true;
    bool resting = false;
    bool stoppedByFalling = false;
    for (Klorimino* member : members_) {
        if (!member) continue;
        const Gumo::Field::Cell* below = field->GetCell(member->GetColumn(), member->GetRow() + 1);
        GumoObjBase* occupant = below->object;
        // A falling piece's part carries the block kind too, but is no block object.
        if (occupant && occupant->GetKind() == kKind && !occupant->IsPiece() &&
            static_cast<Klorimino*>(occupant)->head_ == this) {
            continue;
        }
        if (below->kind == Gumo::kKindWall || KloGumo::GetBlockValue(*below) == kBlockRemoved) {
            canMove = false;
            resting = true;
            break;
        }
        if (!occupant && below->kind == Gumo::kKindEmpty) continue;
        if (occupant && occupant->GetKind() == kKind) {
            canMove = false;
            if (!occupant->IsPiece() && static_cast<Klorimino*>(occupant)->groupFalling_) {
                stoppedByFalling = true;
            } else {
                resting = true;
            }
            continue;
        }
        // Blobs give way, but not a part of the piece still under control nor what the
        // player's last piece has just put into the grid.
        if (occupant && (occupant->IsPiece() || field->IsLandedObject(occupant))) canMove = false;
        if (!occupant) {
            canMove = false;
            resting = true;
        }
    }
    if (canMove) {
        const Gumo::RuleBlock* rules = field->GetPlayer() ? field->GetPlayer()->GetRuleBlock() : nullptr;
        const uint16_t wait = RuleWord(rules, hardDrop_ ? kRuleHardDropCrushWait : kRuleCrushWait);
        int32_t crushed = 0;
        for (Klorimino* member : members_) {
            if (!member) continue;
            GumoObjBase* victim = field->GetCell(member->GetColumn(), member->GetRow() + 1)->object;
            if (!victim || (victim->GetKind() == kKind && !victim->IsPiece() &&
                            static_cast<Klorimino*>(victim)->head_ == this)) {
                continue;
            }
            if (victim->GetState() != Gumo::kObjErasing) ++crushed;
            Crush(victim, wait);
        }
        for (Klorimino* member : members_) {
            if (member) field->RemoveObject(member);
        }
        for (Klorimino* member : members_) {
            if (!member) continue;
            member->SetRow(static_cast<int8_t>(member->GetRow() + 1));
            member->SnapToRow();
            field->PlaceObject(member);
        }
        if (crushedCount) *crushedCount = crushed;
        if (blocked && crushed != 0) *blocked = true;
        return true;
    }
    if (stoppedByFalling) {
        if (blocked) *blocked = true;
        MarkGroupFalling(1);
        return false;
    }
    if (!resting) return false;  // held only by the piece under control: still falling
    for (Klorimino* member : members_) {
        if (!member) continue;
        member->MarkGroupFalling(0);
        if (!hardDrop_) {
            for (int32_t i = 0; i < member->crushedCount_; ++i) {
                field->RecordCrushedPair({member->crushed_[i].kind, member->crushed_[i].column});
            }
        }
        member->crushedCount_ = 0;
    }
    return false;
}

}  // namespace KloGumo::Obj
