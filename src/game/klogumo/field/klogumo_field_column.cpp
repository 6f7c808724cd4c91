#include "src/game/klogumo/field/klogumo_field_base.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <type_traits>

#include "src/game/gumo/field/once_cues.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/effect/effect_base.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klogumo/obj/klorimino.h"
#include "src/game/rules/match_cues.h"

namespace KloGumo::Field {
namespace {

using Gumo::Obj::GumoObjBase;

constexpr size_t kColumnRuleCrushWait = 50;
// How far a moving object may reach into the one below it and still count as resting on it.
constexpr float kColumnFloorTolerance = 0.25f;

// Where a moving blob's push measures an object's top: an erasing one by its row.
float BlobPushTop(const KloGumoFieldBase& field, const GumoObjBase& o) {
    return o.IsErasing() ? field.PositionFromRow(o.GetRow()) : o.GetPosition().y;
}

}  // namespace

// Places a moving object in its column list as the blob field does, with two kinds of
// crushing: a sinking block cell (not hard-dropped) meeting a blob whose row top is exactly
// at its height crushes that blob, and a blob that ends up in the row of a block cell (or
// lower) is crushed itself. Block cells are measured by their row, like erasing objects.
void KloGumoFieldBase::ResolveObjInColumn(GumoObjBase* obj, bool bind) {
    if (bind) obj->SetVisible(false);
    const int32_t c = obj->GetColumn();
    const int32_t maxRow = static_cast<int32_t>(rowCount_) - 2;
    const bool movingBlock = obj->GetKind() == kKindBlockCell;
    const bool crushing = movingBlock && !static_cast<const Obj::Klorimino*>(obj)->IsHardDropped();
    Gumo::Vec2 pos = obj->GetPosition();
    const float h = obj->GetScale().y;
    int32_t row = std::min(static_cast<int32_t>(pos.y) + firstVisibleRow_, maxRow);
    if (row < 0) row = -1;

    auto byRow = [movingBlock](const GumoObjBase* o) { return movingBlock || o->IsErasing(); };
    auto topOf = [&](const GumoObjBase* o) { return byRow(o) ? PositionFromRow(o->GetRow()) : o->GetPosition().y; };
    auto heightOf = [&](const GumoObjBase* o) { return byRow(o) ? 1.0f : o->GetScale().y; };
    auto under = [](const GumoObjBase* o) { return !o->IsGridBlobKept() || o->GetKind() == kKindBlockCell; };
    GumoObjBase* const columnHead =
        static_cast<size_t>(c) < columnFirst_.size() ? columnFirst_[static_cast<size_t>(c)] : nullptr;
    GumoObjBase* victim = nullptr;
    // Whether the moving object is a block is passed as a type, so that the walk below a blob
    // (every falling blob, every frame) is built without the block's tests.
    auto pushAgainstAs = [&](GumoObjBase* o, auto block) {
        const bool measuredByRow = block || o->IsErasing();
        const float top = measuredByRow ? PositionFromRow(o->GetRow()) : o->GetPosition().y;
        const float bottom = top + (measuredByRow ? 1.0f : o->GetScale().y);
        if (block && crushing && o->IsGridBlobKept() && o->GetKind() != kKindBlockCell) {
            if (PositionFromRow(o->GetRow()) == pos.y) victim = o;
            return;
        }
        if (pos.y + h > top && pos.y < bottom) pos.y = top - h;
        if (row >= o->GetRow()) row = o->GetRow() - 1;
    };
    auto pushAgainst = [&](GumoObjBase* o) {
        if (movingBlock) pushAgainstAs(o, std::true_type{});
        else pushAgainstAs(o, std::false_type{});
    };
    // A moving block measures every object by its row and may crush a blob it meets: it walks
    // from the head.
    auto pushAgainstAllBelow = [&](auto block) {
        GumoObjBase* const first = block ? columnHead : FirstPushingObject(*obj, pos.y + h, row);
        for (GumoObjBase* o = first; o && o != obj; o = o->GetNextInColumn()) pushAgainstAs(o, block);
    };

    GumoObjBase* stoppedAt = nullptr;
    if (!obj->GetMark()) {
        const float reference = movingBlock ? pos.y : std::min(pos.y, obj->GetFallStartY());
        // The top of the nearest object passed below that is no piece part, else the floor;
        // found by looking back from where the walk stops.
        auto floorLevelBelow = [&](const GumoObjBase* stop) {
            for (const GumoObjBase* o = stop->GetPrevInColumn(); o; o = o->GetPrevInColumn()) {
                if (o != obj && !o->IsPiece()) return topOf(o);
            }
            return PositionFromRow(static_cast<int32_t>(rowCount_) - 1);
        };
        for (GumoObjBase* o = columnHead; o; o = o->GetNextInColumn()) {
            if (o == obj) continue;
            const float top = topOf(o);
            if (top <= reference) {
                const float bottom = top + heightOf(o);
                const bool room = floorLevelBelow(o) - bottom >= h - kColumnFloorTolerance;
                if (room && under(o) && pos.y < bottom) {
                    pos.y = bottom;
                    row = o->GetRow() + 1;
                }
                stoppedAt = o;
                break;
            }
            pushAgainst(o);
        }
    } else {
        if (movingBlock) pushAgainstAllBelow(std::true_type{});
        else pushAgainstAllBelow(std::false_type{});
        stoppedAt = obj->GetNextInColumn();
    }
    obj->SetPosition(pos.x, pos.y);
    obj->SetRow(static_cast<int8_t>(row));

    if (!movingBlock) {
        for (const GumoObjBase* o = stoppedAt; o; o = o->GetNextInColumn()) {
            if (o == obj || !under(o)) continue;
            if (o->GetKind() == kKindBlockCell && o->GetRow() >= row) victim = obj;
            break;
        }
    }
    if (bind && victim) CrushInColumn(obj, victim);

    if (row >= 0 && obj->GetMark()) {
        const GumoObjBase* below = obj;
        for (GumoObjBase* o = obj->GetNextInColumn(); o; o = o->GetNextInColumn()) {
            if (o == victim || !o->IsGridBlobKept() || o->GetKind() == kKindBlockCell) continue;
            const float limit = topOf(below);
            const Gumo::Vec2 p = o->GetPosition();
            if (p.y + o->GetScale().y > limit) o->SetPosition(p.x, limit - o->GetScale().y);
            if (o->GetRow() >= below->GetRow()) {
                Gumo::Field::Cell* bound = GridCell(c, o->GetRow());
                if (bound->object == o) ClearCell(bound);
                const int32_t newRow = below->GetRow() - 1;
                o->SetRow(static_cast<int8_t>(newRow));
                if (!o->IsFalling()) o->SetState(Gumo::kObjFalling);
                if (newRow >= 0) BindCellObject(GridCell(c, newRow), o);
            }
            below = o;
        }
    }

    if (bind) {
        if (row >= 0 && victim != obj) BindCellObject(GridCell(c, row), obj);
        obj->SetVisible(true);
        if (victim) {
            RemoveObject(victim);
            if (victim->GetLinkFlags() != 0) Unlink(victim);
            victim->SetState(Gumo::kObjGone);
        }
    }
    if (victim == obj) return;

    const Gumo::Field::Cell* floorCell = GridCell(c, row + 1);
    if (row + 1 >= 0 && floorCell->kind != Gumo::kKindEmpty) {
        const float limit = TopOfCell(*floorCell, row + 1) - h;
        pos = obj->GetPosition();
        if (pos.y > limit) obj->SetPosition(pos.x, limit);
    }
}

GumoObjBase* KloGumoFieldBase::FirstPushingObject(const GumoObjBase& moving, float bottom, int32_t row) {
    const int32_t column = moving.GetColumn();
    GumoObjBase* const head = GetColumnHead(column);
    Gumo::Field::GridScanTally::RestingRun* run = scan_.KeptRestingRun(column);
    if (!run) return head;
    // The run's objects are the field's own, listed in the column from its head.
    GumoObjBase* const top = const_cast<GumoObjBase*>(run->top);
    if (!run->lowerKnown) {
        // Most runs are kept and dropped again without a blob moving above them.
        run->lowerTop = std::numeric_limits<float>::infinity();
        run->lowerRow = std::numeric_limits<int8_t>::max();
        for (const GumoObjBase* o = head; o != top; o = o->GetNextInColumn()) {
            run->lowerTop = std::min(run->lowerTop, BlobPushTop(*this, *o));
            run->lowerRow = std::min(run->lowerRow, o->GetRow());
        }
        run->lowerKnown = 1;
    }
    if (!(bottom <= run->lowerTop) || row >= run->lowerRow) return head;
#ifndef NDEBUG
    for (const GumoObjBase* o = head; o != top; o = o->GetNextInColumn()) {
        assert(o != &moving && BlobPushTop(*this, *o) >= bottom && o->GetRow() > row);
    }
#endif
    return top;
}

void KloGumoFieldBase::CrushInColumn(const GumoObjBase* moving, GumoObjBase* victim) {
    const Gumo::RuleBlock* rules = Rules();
    const uint16_t crushWait =
        rules ? static_cast<uint16_t>(rules->Byte(kColumnRuleCrushWait) | rules->Byte(kColumnRuleCrushWait + 1) << 8)
              : 0;
    if (Gumo::ClaimOnceCue(Gumo::Cue::kCrush)) PlayCue(Gumo::Cue::kCrush);
    if (Effect::Base* effect = Effect::Base::GetCurrent()) {
        const uint8_t player = PlayerIndex();
        effect->RequestPopEffect2(player, victim->GetPosition(), victim->GetKind());
        if (moving->GetKind() != Gumo::kKindOjama) {
            effect->ForwardFireEffect(player, player, victim->GetPosition(), crushWait, 1, victim->GetKind());
        }
    }
    RecordCrushed(victim);
}

}  // namespace KloGumo::Field
