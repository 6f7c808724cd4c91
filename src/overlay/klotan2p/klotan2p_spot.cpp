#include "src/overlay/klotan2p/klotan2p_spot.h"

#include <algorithm>
#include <climits>

#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/field/match_speed.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/overlay/klotan2p/klotan2p_grid_objects.h"
#include "src/ui/outgame_context.h"

namespace Klotan::P2P {
namespace {
constexpr float kSpotU = 300.0f;
constexpr float kSpotV = 276.0f;
constexpr float kSpotW = 148.0f;
constexpr float kSpotH = 132.0f;
// An item block is two cells square; its spot is centred on the block.
constexpr Gumo::Vec2 kItemSpotSize = {2.0f, 2.0f};
// The grid row whose item block's lower cells stand on the field's top visible row, less one.
constexpr int32_t kItemSpotRowBase = 18;
}  // namespace

FieldSpot2P::FieldSpot2P(Field2P* display) : Gumo::P2P::FieldSpot2PBase(display) { Reset(); }

void FieldSpot2P::Reset() {
    spots_.ClearSpots();
    pieceLocked_ = false;
    pieceShown_ = false;
}

void SpotList::AddSpot(Gumo::Vec2 at, Gumo::Vec2 size, const void* owner) {
    if (owner != nullptr) {
        for (const SpotRecord& s : spots_) {
            if (s.state != SpotRecord::kFree && s.owner == owner) return;
        }
    }
    for (SpotRecord& s : spots_) {
        if (s.state != SpotRecord::kFree) continue;
        s = {SpotRecord::kShown, kShownFrames, 1.0f, at, size, owner};
        return;
    }
}

void SpotList::UpdateSpots() {
    for (uint32_t i = 0; i < kSpots; ++i) {
        SpotRecord& s = spots_[i];
        if (s.state == SpotRecord::kShown) {
            if (s.frames > 0) {
                --s.frames;
            } else {
                s.state = SpotRecord::kFading;
                s.frames = kFadeFrames;
            }
        } else if (s.state == SpotRecord::kFading) {
            --s.frames;
            s.scale = static_cast<float>(s.frames) / static_cast<float>(kFadeFrames);
            if (s.frames <= 0) ClearSpot(i);
        }
    }
}

uint32_t SpotList::Count() const {
    return static_cast<uint32_t>(
        std::count_if(spots_.begin(), spots_.end(), [](const SpotRecord& s) { return s.state != SpotRecord::kFree; }));
}

void FieldSpot2P::GetPieceSpot(const KlotanPieceInterface& piece, Gumo::Vec2 cell, Gumo::Vec2* centre,
                               Gumo::Vec2* size) {
    int32_t minC = INT32_MAX, maxC = INT32_MIN, minR = INT32_MAX, maxR = INT32_MIN;
    for (int32_t b = 0; b < piece.GetBlockCount(); ++b) {
        minC = std::min(minC, piece.GetBlockColumn(b));
        maxC = std::max(maxC, piece.GetBlockColumn(b));
        minR = std::min(minR, piece.GetBlockRow(b));
        maxR = std::max(maxR, piece.GetBlockRow(b));
    }
    if (piece.GetBlockCount() == 0) minC = maxC = minR = maxR = 0;
    *size = {static_cast<float>(maxC - minC + 1), static_cast<float>(maxR - minR + 1)};
    *centre = {(size->x / 2.0f + static_cast<float>(minC)) * cell.x,
               (Field2P::kVisibleRows - (size->y / 2.0f + static_cast<float>(minR))) * cell.y};
}

void FieldSpot2P::DrawPieceSpot(const KlotanPieceInterface* piece) {
    pieceShown_ = false;
    if (piece == nullptr) return;
    GetPieceSpot(*piece, cellSize_, &pieceCentre_, &pieceSize_);
    if (!piece->IsLocked()) {
        pieceLocked_ = false;
        pieceShown_ = true;
    } else if (!pieceLocked_) {
        pieceLocked_ = true;
        spots_.AddSpot(pieceCentre_, pieceSize_, nullptr);
    }
}

Gumo::Vec2 FieldSpot2P::ItemSpotCentre(int32_t column, int32_t row, Gumo::Vec2 cell) {
    return {static_cast<float>(column) * cell.x, static_cast<float>(row - kItemSpotRowBase) * cell.y};
}

void FieldSpot2P::DrawItemSpots(const Gumo::Field::GumoFieldBase& rules) {
    fallingItemSpots_ = 0;
    if (GetGameState()->gameKind != Gumo::kKindParty) return;
    ForEachGridObject(rules, [this](int32_t column, const Gumo::Obj::GumoObjBase& o) {
        const Gumo::Vec2 at = ItemSpotCentre(column, o.GetRow(), cellSize_);
        if (o.GetState() == Gumo::kObjFalling) {
            DrawSpot(at, kItemSpotSize, 1.0f);
            ++fallingItemSpots_;
        } else if (o.GetPrevState() == Gumo::kObjFalling) {
            spots_.AddSpot(at, kItemSpotSize, &o);
        }
    });
}

void FieldSpot2P::DrawSpot(Gumo::Vec2 at, Gumo::Vec2 size, float scale) {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    const float hx = (size.x / 2.0f + 1.0f) * cellSize_.x;
    const float hy = (size.y / 2.0f + 1.0f) * cellSize_.y;
    g.PushMatrix();
    g.Translate(at.x, -at.y, 0.0f);
    if (scale != 1.0f) g.Scale(scale, scale, 1.0f);
    g.DrawTexBox(-hx, -hy, hx, hy, kSpotDepth, kSpotU, kSpotV, kSpotW, kSpotH);
    g.PopMatrix(1);
}

// The spots mark depth only (the base's mask has colour writes off); the darkness then covers
// what they did not mark. A timed switch-on of the party and boss kinds runs down here.
void FieldSpot2P::Draw(void* /*context*/) {
    const Gumo::Player::GumoPlayerBase* player = display_->GetPlayer();
    const Gumo::Field::GumoFieldBase* rules = player != nullptr ? player->GetField() : nullptr;
    if (!IsActive() || rules == nullptr || rules->IsEntering()) return;
    const int32_t kind = GetGameState()->gameKind;
    if ((kind == Gumo::kKindParty || kind == Gumo::kKindSkillBattleBoss) && TickTimer()) return;
    if (!BeginDraw()) return;
    // The field's depth is set first, as on a blob field, so the darkness reaches every cell
    // no spot marked whatever was drawn there before.
    ClearDepth();
    cellSize_ = display_->GetInnerRect().cellSize;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    const KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    g.BindTexture(displays != nullptr ? displays->GetTexture(KlotanDisplays::kTextureSpot) : nullptr);
    DrawItemSpots(*rules);
    const auto* klotan = dynamic_cast<const Field::KlotanFieldClassic*>(rules);
    DrawPieceSpot(klotan != nullptr ? klotan->GetCurrentPiece() : nullptr);
    spots_.UpdateSpots();
    if (pieceShown_) DrawSpot(pieceCentre_, pieceSize_, 1.0f);
    for (uint32_t i = 0; i < SpotList::kSpots; ++i) {
        const SpotList::SpotRecord& s = spots_.Get(i);
        if (s.state != SpotList::SpotRecord::kFree) DrawSpot(s.at, s.size, s.scale);
    }
    g.BindTexture(nullptr);
    DrawSweepLight(Gumo::P2P::MatchSpeed());
    DrawDarkness();
    EndDraw();
}

}  // namespace Klotan::P2P
