#include "src/overlay/swap8p/swap_field_parts_8p.h"

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/mode/swap_player.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/overlay/swap2p/swap_mode_2p.h"
#include "src/overlay/swap8p/swap_mode_8p.h"
#include "src/ui/outgame_context.h"

namespace Swap::P8P {
namespace {

constexpr uint32_t kParts8PBlobSide = Gumo::GameMode::Swap::SwapPlayers::kBlobSide;
constexpr uint32_t kParts8PKlotanSide = Gumo::GameMode::Swap::SwapPlayers::kKlotanSide;

// The blob next pieces stand a little off the plain four-field places, at their own sizes:
// the first two pieces at 95 percent and the rest at 75.
constexpr Gumo::P2P::NextLayout kSwapNext8P{
    {{{327, -228}, {327, -140}, {366, -97}, {366, -10}}},
    {{{-9, -228}, {-9, -140}, {-48, -97}, {-48, -10}}},
    {95, 95, 75, 75, 75},
    {45, 41},
    {293, -204},
    {-77, -204},
    {2, 2, 128, 160},
    NextObj::NextGumo8P::kPriority,
};
// The swap box is narrower than the plain four-field one: the plain mask's shape is drawn
// into it.
constexpr Vec2 kSwapMaskSize{98.0f, 160.0f};
// The well's colour and alpha, as the plain next display's.
constexpr float kSwapWellColour[3] = {0.078f, 0.102f, 0.188f};
constexpr float kSwapWellAlpha = 0.9f;
constexpr float kSwapMaskDepth = -5.0f;

// The four-block previews and hold against the slot's blob display position: slot 0's last
// two previews stand two units lower than the other slots'.
constexpr Vec2 kSwapPreviewsSlot0[NextObj::NextKlotan8P::kSwapPreviews] = {{239, -85}, {219, -168}, {141, -172}};
constexpr Vec2 kSwapPreviewsOther[NextObj::NextKlotan8P::kSwapPreviews] = {{239, -85}, {219, -170}, {141, -170}};
constexpr Vec2 kSwapFurtherAnchor{106, -201};
constexpr Vec2 kSwapHoldBoxOffset{31, -122};
constexpr Vec2 kSwapHoldAnchor{65, -79};
constexpr uint32_t kSwapHoldLayout = Klotan::P2P::NextKlotan2P::kHoldLayout;

constexpr Vec2 kGumoWarningAt{4, -12};
constexpr Vec2 kGumoWarningUnitOrigin{0, -16};
constexpr float kGumoWarningUnitSpacing = 1.0f;
constexpr Vec2 kKlotanWarningAt{6, -8};
constexpr Vec2 kKlotanWarningUnitOrigin{8, -12};

Vec2 Add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }

bool Parts8PPaused() {
    const Gumo::P2P::ScenePort2P* scene = Gumo::P2P::ScenePort2P::GetCurrent();
    return scene != nullptr && scene->IsPauseMenuShown() && !scene->IsReplayViewing();
}

const Gumo::Player::GumoPlayerBase* KlotanSidePlayer(const Gumo::P2P::Field2PBase& display) {
    P2P::SwapMode2P* mode = P2P::SwapMode2P::GetCurrent();
    return mode != nullptr ? mode->GetSidePlayer(display.GetPlayerIndex(), kParts8PKlotanSide) : nullptr;
}

// Whether a side's field is the large one of its slot, as the slot's swap field tells.
bool Parts8PIsLarge(const Gumo::P2P::Field2PBase& display, uint32_t side) {
    const auto* mode = dynamic_cast<const SwapMode8P*>(P2P::SwapMode2P::GetCurrent());
    const Field8P::Field8P* field = mode != nullptr ? mode->GetSwapField(display.GetPlayerIndex()) : nullptr;
    if (field == nullptr || (field->GetBlobDisplay() == nullptr && field->GetKlotanDisplay() == nullptr)) {
        return P2P::IsLargeField(display, side);
    }
    return side == kParts8PBlobSide ? field->IsActiveFieldLarger() : field->IsInactiveFieldLarger();
}

ResTex* BlockSkin() {
    const Klotan::P2P::KlotanDisplays* displays = Klotan::P2P::KlotanDisplays::GetCurrent();
    return displays != nullptr ? displays->GetTexture(Klotan::P2P::KlotanDisplays::kTextureBlockSkin) : nullptr;
}

}  // namespace

namespace NextObj {

NextGumo8P::NextGumo8P(Gumo::P2P::GumoField2P* field) : Gumo::P2P::NextGumo2P(field, kSwapNext8P), display_(field) {
    SetDrawOrder(DrawOrder::kLastToFirst);
}

const Gumo::P2P::NextLayout& NextGumo8P::Layout() { return kSwapNext8P; }

void NextGumo8P::Draw(void* /*context*/) {
    const bool large = Parts8PIsLarge(*display_, kParts8PBlobSide);
    drewPieces_ = false;
    if (display_->GetPlayer() == nullptr || !Gumo::P2P::BeginFieldDrawOffset(*display_, {})) return;
    faint_ = !large;
    DrawNextMask();
    if (large && !Parts8PPaused()) {
        DrawNextPieces(display_->GetPlayerIndex());
        drewPieces_ = true;
    }
    app::ui::OutgameContext::CurrentGraphic()->PopMatrix(1);
}

// Unlike the plain four-field box it stands whether or not the four-field background does.
void NextGumo8P::DrawNextMask() {
    Gumo::P2P::ScenePort2P* scene = Gumo::P2P::ScenePort2P::GetCurrent();
    ResTex* mask = scene != nullptr ? scene->GetNextMaskTexture() : nullptr;
    if (mask == nullptr || mask->GetNativeTexture() == nullptr) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetColor(kSwapWellColour[0], kSwapWellColour[1], kSwapWellColour[2]);
    g.SetAlpha(faint_ ? kFaintAlpha : kSwapWellAlpha);
    g.BindTexture(mask);
    const bool left = (display_->GetDisplaySlot() & 1u) != 0;
    const Vec2 at = Add(display_->GetOuterRect(), left ? kSwapNext8P.maskLeft : kSwapNext8P.maskRight);
    const Gumo::P2P::CellRect& m = kSwapNext8P.mask;
    // The odd slots' box is the even one mirrored.
    const float x1 = left ? at.x + kSwapMaskSize.x : at.x;
    const float x2 = left ? at.x : at.x + kSwapMaskSize.x;
    g.DrawTexBox(x1, at.y, x2, at.y + kSwapMaskSize.y, kSwapMaskDepth, m.u, m.v, m.width, m.height);
    g.BindTexture(nullptr);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.SetAlpha(1.0f);
}

NextKlotan8P::NextKlotan8P(Klotan::P8P::Field8P* display)
    : Klotan::P8P::NextKlotan8P(display, kSwapPercentages, kSwapCellSize) {
    // Fixed points beside the slot's place, whatever the four-block display's own position.
    const uint8_t slot = display->GetDisplaySlot();
    const Vec2 place = FourPlayerLayout().blobBase[P2P::SwapLayout::SlotOf(slot)];
    const Vec2* previews = P2P::SwapLayout::SlotOf(slot) == 0 ? kSwapPreviewsSlot0 : kSwapPreviewsOther;
    for (uint32_t i = 0; i < kSwapPreviews; ++i) anchors_[i] = Add(place, previews[i]);
    holdBoxOffset_ = Add(place, kSwapHoldBoxOffset);
    holdAnchor_ = Add(place, kSwapHoldAnchor);
    furtherAnchor_ = Add(place, kSwapFurtherAnchor);
    shown_ = kSwapPreviews;
}

bool NextKlotan8P::IsDrawnThisFrame() const { return Parts8PIsLarge(*display_, kParts8PKlotanSide); }

void NextKlotan8P::Draw(void* context) {
    previewsDrawn_ = 0;
    Klotan::P8P::NextKlotan8P::Draw(context);
}

void NextKlotan8P::DrawNextQueue() {
    const Gumo::Player::GumoPlayerBase* player = KlotanSidePlayer(*display_);
    const auto* queue = player != nullptr ? dynamic_cast<const Klotan::Next::Normal*>(player->GetNext()) : nullptr;
    if (!IsDrawnThisFrame() || queue == nullptr) return;
    app::ui::OutgameContext::CurrentGraphic()->BindTexture(BlockSkin());
    for (uint32_t i = 0; i < kSwapPreviews; ++i) {
        const int32_t type = queue->GetUpcomingType(static_cast<int32_t>(i));
        if (type < 0) break;
        if (DrawPiece(type, anchors_[i].x, anchors_[i].y, i)) ++previewsDrawn_;
    }
}

void NextKlotan8P::DrawHoldPiece() {
    const Gumo::Player::GumoPlayerBase* player = KlotanSidePlayer(*display_);
    const auto* rules = player != nullptr ? dynamic_cast<const Klotan::Field::KlotanFieldClassic*>(player->GetField())
                                          : nullptr;
    if (!IsDrawnThisFrame() || holdDisabled_ || rules == nullptr || rules->GetHeldPiece() == nullptr) return;
    app::ui::OutgameContext::CurrentGraphic()->BindTexture(BlockSkin());
    DrawPiece(rules->GetHeldPiece()->GetType(), holdAnchor_.x, holdAnchor_.y, kSwapHoldLayout);
}

}  // namespace NextObj

namespace WarningOjama {

GumoWarningOjama8P::GumoWarningOjama8P(Gumo::P2P::GumoField2P* field) : GumoWarningOjama2P(field, 0, kScale) {
    SetIconSize(Gumo::P2P::kAuthoredCellWidth * kScale, Gumo::P2P::kAuthoredCellHeight * kScale);
    SetPosition(kGumoWarningAt.x, kGumoWarningAt.y);
    SetOffset(kGumoWarningUnitOrigin.x, kGumoWarningUnitOrigin.y);
    SetUnitIconSpacing(kGumoWarningUnitSpacing);
}

KlotanWarningOjama8P::KlotanWarningOjama8P(Klotan::P8P::Field8P* display) : KlotanWarningOjama2P(display, 0, kScale) {
    SetIconSize(Gumo::P2P::kAuthoredCellWidth * kScale, Gumo::P2P::kAuthoredCellHeight * kScale);
    // Its own place replaces the two-field swap row's drop.
    SetPosition(kKlotanWarningAt.x, kKlotanWarningAt.y);
    SetOffset(kKlotanWarningUnitOrigin.x, kKlotanWarningUnitOrigin.y);
    // Over the four-field layers, as the plain four-field row.
    SetPriority(kPriority);
}

}  // namespace WarningOjama

}  // namespace Swap::P8P
