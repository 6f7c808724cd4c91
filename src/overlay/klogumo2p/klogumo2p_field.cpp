#include "src/overlay/klogumo2p/klogumo2p_field.h"

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/klogumo2p/klogumo2p_field_bg.h"
#include "src/overlay/klogumo2p/klogumo2p_field_layer.h"
#include "src/overlay/klogumo2p/klogumo2p_next.h"
#include "src/overlay/klogumo2p/klogumo2p_warning.h"

namespace KloGumo::P2P {
namespace {

using Gumo::Vec2;

constexpr Vec2 kSlotPositions[4] = {{288.0f, 172.0f}, {1248.0f, 172.0f}, {288.0f, 172.0f}, {1248.0f, 172.0f}};
constexpr int32_t kMixedFrameColour = -1;
constexpr float kPixelLeft = 1.0f;

struct StyleCells {
    Vec2 cell;
    bool large;
};
constexpr StyleCells kStyleCells[4] = {
    {{63.0f, 59.0f}, false}, {{128.0f, 120.0f}, true}, {{37.0f, 35.0f}, false}, {{48.0f, 44.0f}, false}};

}  // namespace

KloGumoField2P::KloGumoField2P(TaskBase* parent, uint32_t playerIndex, uint8_t displaySlot)
    : GumoField2P(parent, playerIndex, displaySlot, kMixedFrameColour) {
    position_ = kSlotPositions[displaySlot % 4];
    frame_.fieldSize = {kFieldWidth, kFieldHeight};
    frame_.cellSize = {0.0f, 0.0f};
    pivot_ = {kFieldWidth * 0.5f, kFieldHeight};
    bgRect_[2] = kFieldWidth;
    bgRect_[3] = kFieldHeight;
}

KloGumoField2P::~KloGumoField2P() = default;

bool KloGumoField2P::StyleOfGameKind(int32_t gameKind, uint32_t* style) {
    switch (gameKind) {
        case Gumo::kKindMixed7:
            *style = kStyleSmall;
            return true;
        case Gumo::kKindMixed8:
            *style = kStyleNormal;
            return true;
        case Gumo::kKindMixedActive:
            *style = kStyleMiddle;
            return true;
        default:
            return false;
    }
}

void KloGumoField2P::Setup() {
    Field2PBase::Setup();
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    plateTexture_ = scene != nullptr ? scene->GetFieldPlate(playerIndex_) : nullptr;
    uint32_t style = kStyleNormal;
    // Another kind keeps no parts and a zero cell size: every cell maps to the field's corner.
    if (StyleOfGameKind(GetGameState()->gameKind, &style)) {
        SetMixedDrawStyle(style);
        CreateMixedParts();
    }
    ArrangeBackground();
    UpdateAnchor();
}

void KloGumoField2P::ResetParts() {
    delete mixedBackground_;
    mixedBackground_ = nullptr;
}

DrawList::Obj* KloGumoField2P::GetPart() const { return mixedBackground_; }

WarningOjama2P* KloGumoField2P::GetMixedWarning() const { return dynamic_cast<WarningOjama2P*>(warnings_[0]); }

void KloGumoField2P::CreateMixedParts() {
    fieldLayer_ = new FieldGumo2P(this);
    blobLayer_ = fieldLayer_;
    mixedBackground_ = new FieldBg2P(this, plateTexture_, nullptr);
    warnings_[0] = new WarningOjama2P(this, 0);
    mixedNext_ = new NextGumo2P(this, NextGumo2P::TwoPlayerLayout());
}

void KloGumoField2P::ArrangeBackground() {
    if (mixedBackground_ == nullptr) return;
    if ((displaySlot_ & 1u) != 0) mixedBackground_->SetFlipX(true);
    mixedBackground_->SetFrameVisible(false);
}

void KloGumoField2P::ApplyStyleSizes(uint32_t style) {
    frame_.cellSize = kStyleCells[style].cell;
    spriteCellSize_ = kStyleCells[style].cell;
}

void KloGumoField2P::SetMixedDrawStyle(uint32_t style) {
    if (style > kStyleMiddle) return;
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    const int32_t skin = scene != nullptr ? scene->GetSkinState().GetSkin() : 0;
    drawStyle_ = style;
    ApplyStyleSizes(style);
    const bool large = kStyleCells[style].large;
    cellTable_ = large ? Gumo::P2P::GetCellTableLarge(skin) : Gumo::P2P::GetCellTableNormal(skin);
    cellTable2_ = large ? Gumo::P2P::GetCellTableLarge2(skin) : Gumo::P2P::GetCellTableNormal2(skin);
}

float KloGumoField2P::ColumnToScreenX(float column) const {
    const Gumo::P2P::FieldDrawFrame& f = frame_;
    return f.cellScale.x * f.origin.x + position_.x + f.shift.x - kPixelLeft +
           column * f.cellSize.x * (scale_.x * f.cellScale.x);
}

float KloGumoField2P::RowToScreenY(float row) const {
    const Gumo::P2P::FieldDrawFrame& f = frame_;
    return f.cellScale.y * f.origin.y + position_.y + f.shift.y + row * f.cellSize.y * (scale_.y * f.cellScale.y);
}

}  // namespace KloGumo::P2P
