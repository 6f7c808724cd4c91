#include "src/overlay/party2p/party_field_parts.h"

#include <algorithm>

#include "src/game/blob_rules/obj/ice_gumo.h"
#include "src/game/blob_rules/obj/ice_item.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/system/random.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"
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

uint32_t DrawPartyIce(const Gumo::Field::GumoFieldBase& rules, Gumo::Vec2 cellSize, int32_t columns, int32_t rows,
                      float inset, ResTex* skin, const IceLook& look) {
    const PartyMode2P* mode = PartyMode2P::GetCurrent();
    ResTex* ice = mode != nullptr ? mode->GetIceTexture() : nullptr;
    if (ice == nullptr || ice->GetNativeTexture() == nullptr) return 0;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(ice);
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    const float kx = cellSize.x / Gumo::P2P::kAuthoredCellWidth;
    const float ky = cellSize.y / Gumo::P2P::kAuthoredCellHeight;
    uint32_t drawn = 0;
    for (int32_t c = 1; c < columns - 1; ++c) {
        const float drop = rules.GetColumnDrop(c);
        Gumo::Obj::GumoObjBase* const* objects = rules.GetColumnObjects(c);
        for (uint8_t i = 0; objects != nullptr && i < rules.GetColumnObjectCount(c); ++i) {
            const Gumo::Obj::GumoObjBase* o = objects[i];
            if (o == nullptr || !o->IsVisible() || o->GetState() == IceOverlay::kFlyingOff) continue;
            if (!IceOverlay::IsIceKind(static_cast<int32_t>(o->GetKind())) || !IceOverlay::IsIceRow(o->GetRow(), rows)) {
                continue;
            }
            const int32_t stage = IceStageOf(*o);
            if (stage < 0) continue;
            const std::array<float, 4> r = IceOverlay::StageRect(stage);
            const Gumo::Vec2 p = o->GetPosition();
            const Gumo::Vec2 pivot = o->GetPivot();
            const float left = (inset + rules.GetRowValue(o->GetRow()) + p.x - pivot.x) * cellSize.x -
                               (look.width - Gumo::P2P::kAuthoredCellWidth) * 0.5f * kx;
            const float top = (drop + p.y - pivot.y) * cellSize.y - look.rise * ky;
            g.DrawTexBox(left, top, left + look.width * kx, top + look.height * ky, 0.0f, r[0], r[1], r[2], r[3]);
            ++drawn;
        }
    }
    g.BindTexture(skin);
    return drawn;
}

void FieldGumo2P::DrawOverCells() {
    iceCount_ = 0;
    if (rules_ == nullptr) return;
    iceCount_ = DrawPartyIce(*rules_, cellSize_, columns_, rows_, field_->GetColumnInset(), field_->GetSkinTexture(), {});
}

namespace {
// The band is an 8 x 32 strip of the ice sheet, stretched to the field's width and 2⅔ cells.
constexpr float kBandTexelWidth = 8.0f;
constexpr float kBandTexelHeight = 32.0f;
constexpr float kBandCellsHigh = 12.0f;
constexpr float kFullAlpha8 = 255.0f;
constexpr uint32_t kFrozenBareRows = 3;
constexpr uint32_t kBlendAdd = 2;
}  // namespace

FrozenSweep::FrozenSweep(float period, uint32_t rows, float fall)
    : period_(period),
      total_(static_cast<float>(rows > kFrozenBareRows ? rows - kFrozenBareRows : 0) * period),
      velocity_(total_ > 0.0f ? fall / total_ : 0.0f) {}

bool FrozenSweep::Step(float speed) {
    float alpha = kFullAlpha8;
    if (elapsed_ <= period_) {
        alpha = period_ > 0.0f ? elapsed_ * kFullAlpha8 / period_ : kFullAlpha8;
    } else {
        const float u = elapsed_ - (total_ - period_ - 1.0f);
        if (u >= 0.0f) alpha = std::max(kFullAlpha8 - u * kFullAlpha8 / period_, 0.0f);
    }
    elapsed_ += speed;
    if (elapsed_ >= total_) return false;
    drop_ += speed * velocity_;
    alpha_ = static_cast<uint8_t>(std::min(alpha, kFullAlpha8));
    return true;
}

PartyFrozenBandDraw::PartyFrozenBandDraw(PartyFrozenEffTask* owner, uint8_t screen)
    : DrawList::Obj(owner, screen), task_(owner) {
    SetPriority(kPriority);
}

void PartyFrozenBandDraw::Draw(void* /*context*/) {
    const PartyMode2P* mode = PartyMode2P::GetCurrent();
    ResTex* ice = mode != nullptr ? mode->GetIceTexture() : nullptr;
    Graphic* graphic = app::ui::OutgameContext::CurrentGraphic();
    if (ice == nullptr || graphic == nullptr || task_->GetSweep().GetAlpha() == 0) return;
    const Gumo::Vec2& start = task_->GetStart();
    const Gumo::Vec2& scale = task_->GetBandScale();
    graphic->SetBlendMode(kBlendAdd);
    graphic->SetDepthState(false, false, 1);
    graphic->SetColor(1.0f, 1.0f, 1.0f);
    graphic->SetAlpha(static_cast<float>(task_->GetSweep().GetAlpha()) / kFullAlpha8);
    const float halfWidth = kBandTexelWidth * scale.x * 0.5f;
    const float halfHeight = kBandTexelHeight * scale.y * 0.5f;
    GfxPushMatrix();
    GfxLoadIdentity();
    GfxTranslate(start.x, -(start.y + task_->GetSweep().GetDrop()), 0.0f);
    graphic->BindTexture(ice);
    graphic->DrawTexBox(-halfWidth, -halfHeight, halfWidth, halfHeight, 0.0f, 0.0f, 0.0f, kBandTexelWidth,
                        kBandTexelHeight);
    graphic->BindTexture(nullptr);
    GfxPopMatrix(1);
    graphic->SetAlpha(1.0f);
    graphic->SetBlendMode(1);
}

PartyFrozenEffTask::PartyFrozenEffTask(Gumo::P2P::Field2PBase* field, float period, uint32_t rows)
    : TaskBase(kTaskGroup, field),
      sweep_(period, rows,
             field->GetInnerRect().cellScale.y * field->GetInnerRect().fieldSize.y +
                 field->GetInnerRect().cellScale.y * field->GetInnerRect().cellSize.y) {
    const Gumo::P2P::FieldDrawFrame& frame = field->GetInnerRect();
    const float w = frame.cellScale.x * frame.fieldSize.x;
    const float h = frame.cellScale.y * frame.cellSize.y;
    start_ = {field->GetPosition().x + frame.shift.x + w * 0.5f, field->GetPosition().y + frame.shift.y - h};
    bandScale_ = {w / kBandTexelWidth, h / kBandCellsHigh};
    band_ = new PartyFrozenBandDraw(this, field->GetScreen());
}

void PartyFrozenEffTask::Update() {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (!sweep_.Step(manager != nullptr ? manager->GetSpeed() : 1.0f)) TaskBase::Kill(this);
}

namespace {
constexpr float kMeltCell = 85.0f;
constexpr float kMeltOrigin = 42.5f;
constexpr uint32_t kMeltFramesPerRow = 4;
constexpr uint16_t kMeltSpeedSpread = 10;
constexpr float kMeltSpeedBase = 5.0f;
constexpr float kMeltSpeedUnit = 0.1f;
constexpr uint16_t kMeltPlaceSpread = 11;
constexpr float kMeltPlaceShift = 5.0f;
constexpr uint16_t kMeltDelays = 3;

float MeltRandom(uint32_t* state, uint16_t n) { return static_cast<float>(StateQuickRandom(state, n)); }
}  // namespace

bool MeltPiece::Step() {
    if (delay_ > 0) {
        --delay_;
        return true;
    }
    shown_ = true;
    if (++frame_ >= kLastFrame) return false;
    if (frame_ >= kStillFrames) {
        at_ = {at_.x + velocity_.x, at_.y + velocity_.y};
        velocity_.x *= kSlowing;
    }
    return true;
}

std::array<float, 4> MeltPiece::MeltFrameRect(uint32_t frame) {
    const uint32_t f = frame % (kMeltFramesPerRow * 2);
    return {1.0f + kMeltCell * static_cast<float>(f % kMeltFramesPerRow),
            1.0f + kMeltCell * static_cast<float>(f / kMeltFramesPerRow), kMeltCell, kMeltCell};
}

IceMeltDraw::IceMeltDraw(IceGumoMeltEff* owner, uint8_t screen) : DrawList::Obj(owner, screen), task_(owner) {
    SetPriority(kPriority);
}

void IceMeltDraw::Draw(void* /*context*/) {
    const PartyMode2P* mode = PartyMode2P::GetCurrent();
    ResTex* ice = mode != nullptr ? mode->GetIceTexture() : nullptr;
    Graphic* graphic = app::ui::OutgameContext::CurrentGraphic();
    const MeltPiece& piece = task_->GetPiece();
    if (ice == nullptr || graphic == nullptr || !piece.IsShown()) return;
    const std::array<float, 4> r = MeltPiece::MeltFrameRect(piece.GetMeltFrame());
    const Gumo::Vec2 at{piece.GetPosition().x + task_->GetDrawShift().x, piece.GetPosition().y + task_->GetDrawShift().y};
    const Gumo::Vec2& scale = task_->GetPieceScale();
    graphic->SetBlendMode(1);
    graphic->SetDepthState(false, false, 1);
    graphic->SetColor(1.0f, 1.0f, 1.0f);
    graphic->SetAlpha(1.0f);
    GfxPushMatrix();
    GfxLoadIdentity();
    GfxTranslate(at.x, -at.y, 0.0f);
    graphic->BindTexture(ice);
    graphic->DrawTexBox(-kMeltOrigin * scale.x, -kMeltOrigin * scale.y, (r[2] - kMeltOrigin) * scale.x,
                        (r[3] - kMeltOrigin) * scale.y, 0.0f, r[0], r[1], r[2], r[3]);
    graphic->BindTexture(nullptr);
    GfxPopMatrix(1);
}

IceGumoMeltEff::IceGumoMeltEff(Gumo::P2P::Field2PBase* field, const MeltPiece& piece)
    : TaskBase(kTaskGroup, field),
      piece_(piece),
      shift_(field->GetInnerRect().shift),
      scale_(field->GetInnerRect().cellScale),
      draw_(new IceMeltDraw(this, field->GetScreen())) {}

void IceGumoMeltEff::Update() {
    if (!piece_.Step()) TaskBase::Kill(this);
}

void StartIceMelt(Gumo::P2P::Field2PBase* field, Gumo::Vec2 cell, uint32_t* randomState) {
    if (field == nullptr || randomState == nullptr) return;
    const Gumo::Vec2& s = field->GetScale();
    const Gumo::Vec2& size = field->GetInnerRect().cellSize;
    for (const float d : {1.0f, -1.0f}) {
        const float vx = (MeltRandom(randomState, kMeltSpeedSpread) + kMeltSpeedBase) * d * s.x * kMeltSpeedUnit;
        const float vy = (-kMeltSpeedBase - MeltRandom(randomState, kMeltSpeedSpread)) * s.y * kMeltSpeedUnit;
        const float x = ((cell.x + 0.5f) * size.x + kMeltPlaceShift - MeltRandom(randomState, kMeltPlaceSpread)) * s.x +
                        field->GetPosition().x;
        const float y = ((cell.y + 0.5f) * size.y + kMeltPlaceShift - MeltRandom(randomState, kMeltPlaceSpread)) * s.y +
                        field->GetPosition().y;
        const auto delay = static_cast<uint32_t>(StateQuickRandom(randomState, kMeltDelays));
        new IceGumoMeltEff(field, MeltPiece({x, y}, {vx, vy}, delay));
    }
}

void ShowNextNotices(const Gumo::P2P::NextGumo2P& next, bool good) {
    Gumo::Effect::Base* effect = Gumo::Effect::Base::GetCurrent();
    const Gumo::P2P::GumoField2P* field = next.GetField();
    if (effect == nullptr || field == nullptr) return;
    // The first piece is the one coming into the field; an item acts on the ones after it.
    for (uint32_t i = 1; i < next.GetPieceCount(); ++i) {
        const Gumo::Vec2 point = next.GetPiecePoint(i);
        const Gumo::Vec2 at{field->GetPosition().x + point.x + next.GetOffset().x,
                      field->GetPosition().y + point.y + next.GetOffset().y};
        if (good) {
            effect->RequestGood(field->GetDisplaySlot(), at);
        } else {
            effect->RequestBad(field->GetDisplaySlot(), at);
        }
    }
}

namespace Field2P {

void GumoField2P::CreateParts(int32_t gameKind) {
    Gumo::P2P::GumoField2P::CreateParts(gameKind);
    if (next_ != nullptr) {
        DeleteNext();
        next_ = new NextObj::NextGumo2P(this);
    }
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
