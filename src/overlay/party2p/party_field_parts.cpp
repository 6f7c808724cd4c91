#include "src/overlay/party2p/party_field_parts.h"

#include "src/game/blob_rules/obj/ice_gumo.h"
#include "src/game/blob_rules/obj/ice_item.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/gumo_sprite.h"
#include "src/overlay/party2p/party_mode_2p.h"
#include "src/ui/outgame_context.h"

namespace Party::P2P {
namespace {

// The ice sheet's pictures by crack stage: nearly broken, cracked twice, cracked, whole.
constexpr std::array<std::array<float, 4>, IceOverlay::kStages> kIceStageRects = {{
    {440.0f, 80.0f, 64.0f, 57.0f},
    {360.0f, 80.0f, 64.0f, 57.0f},
    {440.0f, 8.0f, 64.0f, 57.0f},
    {360.0f, 8.0f, 64.0f, 57.0f},
}};
// The ice stands a little over its cell: 72 x 70 against a 64 x 60 cell, 8 above its top.
constexpr float kIceWidth = 72.0f;
constexpr float kIceHeight = 70.0f;
constexpr float kIceRise = 8.0f;
constexpr int32_t kIceTopRowsBare = 2;

int32_t IceStageOf(const Gumo::Obj::GumoObjBase& object) {
    if (const auto* blob = dynamic_cast<const Gumo::Obj::IceGumo*>(&object)) return blob->GetCrackStage();
    if (const auto* item = dynamic_cast<const Gumo::Obj::IceItem*>(&object)) return item->GetCrackStage();
    return -1;
}

}  // namespace

std::array<float, 4> IceOverlay::StageRect(int32_t stage) {
    const uint32_t s = stage < 0 ? 0 : stage >= static_cast<int32_t>(kStages) ? kStages - 1 : static_cast<uint32_t>(stage);
    return kIceStageRects[s];
}

bool IceOverlay::IsIceKind(int32_t kind) {
    return (kind >= kFirstIceBlob && kind <= kLastIceBlob) || (kind >= kFirstIceItem && kind <= kLastIceItem);
}

bool IceOverlay::IsIceRow(int32_t row, int32_t rowCount) { return row >= kIceTopRowsBare && row <= rowCount - 2; }

FieldGumo2P::FieldGumo2P(Gumo::P2P::GumoField2P* field) : Gumo::P2P::FieldGumo2P(field) {}

void FieldGumo2P::DrawOverCells() {
    iceCount_ = 0;
    const PartyMode2P* mode = PartyMode2P::GetCurrent();
    ResTex* ice = mode != nullptr ? mode->GetIceTexture() : nullptr;
    if (ice == nullptr || ice->GetNativeTexture() == nullptr || rules_ == nullptr) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(ice);
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    const float kx = cellSize_.x / Gumo::P2P::kAuthoredCellWidth;
    const float ky = cellSize_.y / Gumo::P2P::kAuthoredCellHeight;
    const float inset = field_->GetColumnInset();
    for (int32_t c = 1; c < columns_ - 1; ++c) {
        const float drop = rules_->GetColumnDrop(c);
        Gumo::Obj::GumoObjBase* const* objects = rules_->GetColumnObjects(c);
        for (uint8_t i = 0; objects != nullptr && i < rules_->GetColumnObjectCount(c); ++i) {
            const Gumo::Obj::GumoObjBase* o = objects[i];
            if (o == nullptr || !o->IsVisible() || o->GetState() == IceOverlay::kFlyingOff) continue;
            if (!IceOverlay::IsIceKind(static_cast<int32_t>(o->GetKind())) || !IceOverlay::IsIceRow(o->GetRow(), rows_)) {
                continue;
            }
            const int32_t stage = IceStageOf(*o);
            if (stage < 0) continue;
            const std::array<float, 4> r = IceOverlay::StageRect(stage);
            const Gumo::Vec2 p = o->GetPosition();
            const Gumo::Vec2 pivot = o->GetPivot();
            const float left = (inset + rules_->GetRowValue(o->GetRow()) + p.x - pivot.x) * cellSize_.x -
                               (kIceWidth - Gumo::P2P::kAuthoredCellWidth) * 0.5f * kx;
            const float top = (drop + p.y - pivot.y) * cellSize_.y - kIceRise * ky;
            g.DrawTexBox(left, top, left + kIceWidth * kx, top + kIceHeight * ky, 0.0f, r[0], r[1], r[2], r[3]);
            ++iceCount_;
        }
    }
    g.BindTexture(field_->GetSkinTexture());
}

namespace Field2P {

void GumoField2P::CreateParts(int32_t gameKind) {
    Gumo::P2P::GumoField2P::CreateParts(gameKind);
    if (blobLayer_ == nullptr) return;
    delete blobLayer_;
    blobLayer_ = new Party::P2P::FieldGumo2P(this);
}

}  // namespace Field2P

Gumo::P2P::Field2PBase* MakePartyBlobField(TaskBase* parent, uint32_t player, uint8_t seat, int32_t frameColour) {
    auto* field = new Field2P::GumoField2P(parent, player, seat, frameColour);
    field->Setup();
    return field;
}

}  // namespace Party::P2P
