#include "src/overlay/klogumo8p/klogumo8p_field.h"

#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/klogumo2p/klogumo2p_field_bg.h"
#include "src/overlay/klogumo2p/klogumo2p_field_layer.h"
#include "src/overlay/klogumo2p/klogumo2p_next.h"
#include "src/overlay/klogumo2p/klogumo2p_warning.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/overlay/klotan8p/klotan8p_field.h"
#include "src/ui/outgame_context.h"

namespace KloGumo::P8P {
namespace {

using Gumo::Vec2;

constexpr Vec2 kSlotPositions[4] = {{150.0f, 244.0f}, {568.0f, 244.0f}, {988.0f, 244.0f}, {1406.0f, 244.0f}};
constexpr uint8_t kSlotsPerScreen = 4;
constexpr uint8_t kFirstMirroredSlot = 2;
// The overlay's drawn heights on the smaller field.
constexpr float kOverlayEdgeHeight = 41.0f;
constexpr float kOverlayMiddleHeight = 82.0f;
// Odd display slots mirror the reference point about 1896 here, about 1824 on the
// two-field screen the base set-up places it for.
constexpr float kReferenceMirrorShift = 1896.0f - 1824.0f;

struct StyleSizes {
    Vec2 cell;
    Vec2 sprite;
};
constexpr StyleSizes kStyleSizes[4] = {{{40.0f, 40.0f}, {22.0f, 20.0f}},
                                       {{128.0f, 120.0f}, {32.0f, 30.0f}},
                                       {{24.0f, 24.0f}, {6.0f, 6.0f}},
                                       {{45.0f, 41.0f}, {45.0f, 41.0f}}};

}  // namespace

Field8P::Field8P(TaskBase* parent, uint32_t playerIndex, uint8_t displaySlot)
    : KloGumoField2P(parent, playerIndex, displaySlot) {
    position_ = kSlotPositions[displaySlot % kSlotsPerScreen];
    screen_ = static_cast<uint8_t>((DualScreen::GetCurrentScreen() + displaySlot / kSlotsPerScreen) % 2);
    frame_.fieldSize = {kFieldWidth, kFieldHeight};
    pivot_ = {kFieldWidth * 0.5f, kFieldHeight};
    bgRect_[2] = kFieldWidth;
    bgRect_[3] = kFieldHeight;
}

void Field8P::Setup() {
    KloGumoField2P::Setup();
    if ((displaySlot_ & 1u) != 0) reference_.x += kReferenceMirrorShift;
}

void Field8P::CreateMixedParts() {
    fieldLayer_ = new FieldGumo8P(this);
    blobLayer_ = fieldLayer_;
    mixedBackground_ = new FieldBg8P(this, plateTexture_, nullptr);
    warnings_[0] = new WarningOjama8P(this, 0);
    mixedNext_ = new NextGumo8P(this);
}

bool FieldGumo8P::BeginDraw() {
    if (Klotan::P2P::PauseHidesField()) return false;
    return Klotan::P8P::BeginFieldDraw8P(*field_, {});
}

void Field8P::ApplyStyleSizes(uint32_t style) {
    frame_.cellSize = kStyleSizes[style].cell;
    spriteCellSize_ = kStyleSizes[style].sprite;
}

void Field8P::ArrangeBackground() {
    if (mixedBackground_ != nullptr && displaySlot_ >= kFirstMirroredSlot) mixedBackground_->SetFlipX(true);
}

void FieldBg8P::DrawBackPlate() {
    if (!HasPicture(plate_)) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    GfxColor555(plateColour_);
    g.BindTexture(plate_);
    const Vec2& size = field_->GetInnerRect().fieldSize;
    const float u0 = flipX_ != 0 ? 1.0f : 0.0f;
    const float v0 = flipY_ != 0 ? 1.0f : 0.0f;
    g.DrawTexBoxNormalized(0.0f, 0.0f, size.x, size.y, depth_, u0, v0, 1.0f - 2.0f * u0, 1.0f - 2.0f * v0);
    depth_ += 1.0f;
    g.BindTexture(nullptr);
    g.SetColor(1.0f, 1.0f, 1.0f);
}

void FieldBg8P::DrawOverlay() {
    if (!HasPicture(overlay_) || frameVisible_ == 0) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.BindTexture(overlay_);
    const Vec2& origin = field_->GetOuterRect();
    const float width = field_->GetInnerRect().fieldSize.x;
    const auto piece = [&](const Gumo::P2P::CellRect& r, float y, float height) {
        g.DrawTexBox(origin.x, origin.y + y, origin.x + width, origin.y + y + height, depth_, r.u, r.v, r.width, r.height);
    };
    piece(kOverlayTop, 0.0f, kOverlayEdgeHeight);
    for (uint32_t k = 0; k < kOverlayMiddles; ++k) {
        piece(kOverlayMiddle, kOverlayEdgeHeight + kOverlayMiddleHeight * static_cast<float>(k), kOverlayMiddleHeight);
    }
    piece(kOverlayBottom, kOverlayEdgeHeight + kOverlayMiddleHeight * kOverlayMiddles, kOverlayEdgeHeight);
}

}  // namespace KloGumo::P8P
