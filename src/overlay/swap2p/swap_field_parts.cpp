#include "src/overlay/swap2p/swap_field_parts.h"

#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/match/operate/operation_byte.h"
#include "src/game/mode/swap_player.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/swap2p/swap_mode_2p.h"
#include "src/ui/outgame_context.h"

namespace Swap::P2P {
namespace {

constexpr uint32_t kPartsBlobSide = Gumo::GameMode::Swap::SwapPlayers::kBlobSide;
constexpr uint32_t kPartsKlotanSide = Gumo::GameMode::Swap::SwapPlayers::kKlotanSide;
// The cover sheet holds the even slots' border in its left half and the odd slots' in its
// right half.
constexpr float kCoverEvenU = 4.0f;
constexpr float kCoverOddU = 260.0f;
constexpr float kCoverWidth = 248.0f;
constexpr float kCoverLeft = -10.0f;
constexpr float kCoverTop = -22.0f;
constexpr float kCoverMiddleTop = 10.0f;
constexpr float kCoverTopTexels = 32.0f;
constexpr float kCoverMiddleTexels = 4.0f;
// By side: the middle's bottom, where the bottom piece starts, and the pieces' texel rows.
struct CoverSide {
    float middleBottom;
    float topV;
    float bottomHeight;
};
constexpr CoverSide kCoverSides[2] = {{290.0f, 208.0f, 152.0f}, {322.0f, 4.0f, 160.0f}};

constexpr SwapBoxes kKlotanSwapFrameEven = {{{-158, -51, 386, 157, 0, 0, 544, 208},
                                             {-50, 157, 386, 502, 0, 217, 436, 6},
                                             {-50, 502, 386, 790, 0, 224, 436, 288}}};
constexpr SwapBoxes kKlotanSwapFrameOdd = {{{-157, -51, 386, 157, 480, 304, 544, 208},
                                            {-49, 157, 386, 502, 588, 1, 436, 6},
                                            {-49, 502, 386, 790, 588, 8, 436, 288}}};

// The four-block swap next box: one well for the three previews.
constexpr Vec2 kSwapNextBoxAt{392.0f, -34.0f};
constexpr float kSwapNextBoxTexels[4] = {2.0f, 2.0f, 104.0f, 398.0f};

void PartsDrawBox(Graphic& g, const SwapTexBox& box) {
    g.DrawTexBox(box.x1, box.y1, box.x2, box.y2, 0.0f, box.u, box.v, box.w, box.h);
}

ResTex* PartsCoverTexture() {
    const SwapMode2P* mode = SwapMode2P::GetCurrent();
    return mode != nullptr ? mode->GetCoverTexture() : nullptr;
}

ResTex* PartsKlotanFrameTexture() {
    const SwapMode2P* mode = SwapMode2P::GetCurrent();
    return mode != nullptr ? mode->GetKlotanFrameTexture() : nullptr;
}

bool PartsHasPicture(const ResTex* texture) { return texture != nullptr && texture->GetNativeTexture() != nullptr; }

}  // namespace

bool IsFieldDrawnLarger(const Gumo::P2P::Field2PBase* field, const Gumo::P2P::Field2PBase* other) {
    if (field == nullptr) return false;
    return other == nullptr || other->GetScale().x < field->GetScale().x;
}

bool IsLargeField(const Gumo::P2P::Field2PBase& display, uint32_t side) {
    const SwapMode2P* mode = SwapMode2P::GetCurrent();
    if (mode == nullptr) return true;
    const uint32_t otherSide = side == kPartsBlobSide ? kPartsKlotanSide : kPartsBlobSide;
    return IsFieldDrawnLarger(&display, mode->GetSideDisplay(display.GetPlayerIndex(), otherSide));
}

SwapBoxes CoverBorder(uint32_t side, uint8_t displaySlot) {
    const CoverSide& c = kCoverSides[side == kPartsBlobSide ? 0 : 1];
    const float u = (displaySlot & 1u) != 0 ? kCoverOddU : kCoverEvenU;
    const float right = kCoverLeft + kCoverWidth;
    const float middleV = c.topV + kCoverTopTexels;
    const float bottomV = middleV + kCoverMiddleTexels;
    return {{{kCoverLeft, kCoverTop, right, kCoverMiddleTop, u, c.topV, kCoverWidth, kCoverTopTexels},
             {kCoverLeft, kCoverMiddleTop, right, c.middleBottom, u, middleV, kCoverWidth, kCoverMiddleTexels},
             {kCoverLeft, c.middleBottom, right, c.middleBottom + c.bottomHeight, u, bottomV, kCoverWidth,
              c.bottomHeight}}};
}

SwapBoxes KlotanSwapFrame(uint8_t displaySlot) {
    return (displaySlot & 1u) != 0 ? kKlotanSwapFrameOdd : kKlotanSwapFrameEven;
}

bool DrawCoverBorder(const Gumo::P2P::Field2PBase& display, uint32_t side) {
    ResTex* cover = PartsCoverTexture();
    if (!PartsHasPicture(cover)) return false;
    // The border hugs the small field at the screen's scale, from its draw-frame origin.
    if (!Gumo::P2P::BeginFieldDraw(display, display.GetInnerRect().origin)) return false;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.BindTexture(cover);
    for (const SwapTexBox& box : CoverBorder(side, display.GetDisplaySlot())) PartsDrawBox(g, box);
    g.BindTexture(nullptr);
    g.PopMatrix(1);
    return true;
}

FieldBgGumo2P::FieldBgGumo2P(Gumo::P2P::GumoField2P* field, ResTex* plate) : FieldBg2P(field, plate, nullptr) {
    // The swap fields have no field layout around them: their backgrounds frame them.
    SetFrameVisible(true);
}

void FieldBgGumo2P::DrawOverlay() {
    if (IsLargeField(*GetFieldDisplay(), kPartsBlobSide)) FieldBg2P::DrawOverlay();
}

void FieldBgGumo2P::DrawAfter() {
    if (!IsFrameVisible() || IsLargeField(*GetFieldDisplay(), kPartsBlobSide)) return;
    if (DrawCoverBorder(*GetFieldDisplay(), kPartsBlobSide)) ++coverDraws_;
}

// The four-block fields keep their grid hidden, as in every kind: the plate shows the player's
// field picture. The large one is framed by the swap frame, the small one by its border.
FieldBgKlo2P::FieldBgKlo2P(Klotan::P2P::Field2P* display, ResTex* plate, ResTex* frame)
    : FieldBg2P(display, plate, frame) {
    SetFrameVisible(false);
}

void FieldBgKlo2P::DrawFrame() {
    if (!PartsHasPicture(frame_) || !IsLargeField(*display_, kPartsKlotanSide)) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.BindTexture(frame_);
    for (const SwapTexBox& box : KlotanSwapFrame(display_->GetDisplaySlot())) PartsDrawBox(g, box);
    g.BindTexture(nullptr);
    ++frameDraws_;
}

void FieldBgKlo2P::DrawAfter() {
    if (IsLargeField(*display_, kPartsKlotanSide)) return;
    if (DrawCoverBorder(*display_, kPartsKlotanSide)) ++coverDraws_;
}

FieldGumo2P::FieldGumo2P(Gumo::P2P::GumoField2P* field) : Gumo::P2P::FieldGumo2P(field) { SetShadowVisible(false); }

void FieldGumo2P::EmitPiece(Gumo::P2P::SpriteSink& sink, Gumo::Operate::GumoOperateBase& operate) {
    const Gumo::Player::GumoPlayerBase* player = field_->GetPlayer();
    const Gumo::RuleBlock* block = player != nullptr ? player->GetRuleBlock() : nullptr;
    if (block != nullptr && (block->flags & Gumo::Operate::kRuleWholeRows) != 0) EmitPair(sink, operate);
}

namespace NextObj {

NextGumo2P::NextGumo2P(Gumo::P2P::GumoField2P* field) : Gumo::P2P::NextGumo2P(field), display_(field) {}

void NextGumo2P::Draw(void* context) {
    if (IsLargeField(*display_, kPartsBlobSide)) Gumo::P2P::NextGumo2P::Draw(context);
}

NextKlotan2P::NextKlotan2P(Klotan::P2P::Field2P* display) : Klotan::P2P::NextKlotan2P(display) {
    shown_ = kSwapPreviews;
}

void NextKlotan2P::Draw(void* context) {
    if (IsLargeField(*display_, kPartsKlotanSide)) Klotan::P2P::NextKlotan2P::Draw(context);
}

void NextKlotan2P::DrawNextMask() {
    const Klotan::P2P::KlotanDisplays* displays = Klotan::P2P::KlotanDisplays::GetCurrent();
    ResTex* sheet = displays != nullptr ? displays->GetTexture(Klotan::P2P::KlotanDisplays::kTextureNextBox) : nullptr;
    if (sheet == nullptr) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetBlendMode(Klotan::P2P::kBlendNormal);
    g.BindTexture(sheet);
    g.SetColor(Klotan::P2P::kNextWellColour[0], Klotan::P2P::kNextWellColour[1], Klotan::P2P::kNextWellColour[2]);
    g.SetAlpha(Klotan::P2P::kNextWellAlpha);
    const Vec2 origin = PieceOrigin();
    const float x = origin.x + kSwapNextBoxAt.x;
    const float y = origin.y + kSwapNextBoxAt.y;
    g.DrawTexBox(x, y, x + kNextBoxSize.x, y + kNextBoxSize.y, 0.0f, kSwapNextBoxTexels[0], kSwapNextBoxTexels[1],
                 kSwapNextBoxTexels[2], kSwapNextBoxTexels[3]);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.SetAlpha(1.0f);
    g.BindTexture(nullptr);
}

void NextKlotan2P::DrawHoldBox() {
    if (IsLargeField(*display_, kPartsKlotanSide)) Klotan::P2P::NextKlotan2P::DrawHoldBox();
}

// The queue of the pair's four-block player, whichever side the manager answers for the slot.
void NextKlotan2P::DrawNextQueue() {
    const Klotan::P2P::KlotanDisplays* displays = Klotan::P2P::KlotanDisplays::GetCurrent();
    SwapMode2P* mode = SwapMode2P::GetCurrent();
    const Gumo::Player::GumoPlayerBase* player =
        mode != nullptr ? mode->GetSidePlayer(display_->GetPlayerIndex(), kPartsKlotanSide) : nullptr;
    const auto* queue = player != nullptr ? dynamic_cast<const Klotan::Next::Normal*>(player->GetNext()) : nullptr;
    if (displays == nullptr || queue == nullptr) return;
    app::ui::OutgameContext::CurrentGraphic()->BindTexture(
        displays->GetTexture(Klotan::P2P::KlotanDisplays::kTextureBlockSkin));
    for (uint32_t i = 0; i < kSwapPreviews; ++i) {
        const int32_t type = queue->GetUpcomingType(static_cast<int32_t>(i));
        if (type < 0) break;
        DrawPiece(type, anchors_[i].x, anchors_[i].y, i);
    }
}

// The held piece shows whatever the hold rule: a swap pair's four-block player may hold one
// from before the rule was read.
void NextKlotan2P::DrawHoldPiece() {
    if (!IsLargeField(*display_, kPartsKlotanSide)) return;
    const Klotan::P2P::KlotanDisplays* displays = Klotan::P2P::KlotanDisplays::GetCurrent();
    const Klotan::Field::KlotanFieldClassic* rules = Klotan::P2P::GetKlotanField(*display_, Klotan::P2P::kSelectorRules);
    if (displays == nullptr || rules == nullptr || rules->GetHeldPiece() == nullptr) return;
    app::ui::OutgameContext::CurrentGraphic()->BindTexture(
        displays->GetTexture(Klotan::P2P::KlotanDisplays::kTextureBlockSkin));
    DrawPiece(rules->GetHeldPiece()->GetType(), holdAnchor_.x, holdAnchor_.y, kHoldLayout);
}

}  // namespace NextObj

namespace WarningOjama {

GumoWarningOjama2P::GumoWarningOjama2P(Gumo::P2P::GumoField2P* field, int32_t gaugeIndex, float displayScale)
    : Gumo::P2P::WarningOjama2P(field, gaugeIndex, displayScale), gaugeIndex_(gaugeIndex) {}

void GumoWarningOjama2P::Draw(void* context) {
    if (IsGumoFieldLarge()) Gumo::P2P::WarningOjama2P::Draw(context);
}

Gumo::OjamaGauge::GumoOjamaGaugeBase* GumoWarningOjama2P::GetOjamaGauge() const {
    SwapMode2P* mode = SwapMode2P::GetCurrent();
    const Gumo::Player::GumoPlayerBase* blob =
        mode != nullptr ? mode->GetSidePlayer(GetField()->GetPlayerIndex(), kPartsBlobSide) : nullptr;
    return blob != nullptr ? blob->GetOjamaGauge(gaugeIndex_) : nullptr;
}

bool GumoWarningOjama2P::IsGumoFieldLarge() const { return IsLargeField(*GetField(), kPartsBlobSide); }

KlotanWarningOjama2P::KlotanWarningOjama2P(Klotan::P2P::Field2P* display, int32_t gaugeIndex, float displayScale)
    : Klotan::P2P::WarningOjama2P(display, gaugeIndex, displayScale), display_(display) {
    MoveBy(0.0f, kSwapDrop);
}

void KlotanWarningOjama2P::Draw(void* context) {
    if (IsLargeField(*display_, kPartsKlotanSide)) Klotan::P2P::WarningOjama2P::Draw(context);
}

}  // namespace WarningOjama

namespace Field2P {

void GumoField2P::CreateParts(int32_t gameKind) {
    Gumo::P2P::GumoField2P::CreateParts(gameKind);
    if (blobLayer_ == nullptr) return;
    delete blobLayer_;
    blobLayer_ = new Swap::P2P::FieldGumo2P(this);
    delete background_;
    background_ = new FieldBgGumo2P(this, plateTexture_);
    DeleteNext();
    next_ = new NextObj::NextGumo2P(this);
    delete warnings_[0];
    warnings_[0] = new WarningOjama::GumoWarningOjama2P(this, 0, 1.0f);
}

bool KlotanField2P::CreateKlotanParts(int32_t gameKind) {
    if (!Klotan::P2P::Field2P::CreateKlotanParts(gameKind)) return false;
    delete klotanBackground_;
    klotanBackground_ = new FieldBgKlo2P(this, plateTexture_, PartsKlotanFrameTexture());
    delete klotanNext_;
    klotanNext_ = new NextObj::NextKlotan2P(this);
    return true;
}

// The set-up makes the warning through this hook once the parts are made.
void KlotanField2P::CreateWarning(int32_t /*gameKind*/) {
    klotanWarning_ = new WarningOjama::KlotanWarningOjama2P(this, 0, 1.0f);
}

}  // namespace Field2P

Gumo::P2P::Field2PBase* MakeSwapBlobField(TaskBase* parent, uint32_t player, uint8_t seat, int32_t frameColour) {
    auto* field = new Field2P::GumoField2P(parent, player, seat, frameColour);
    field->Setup();
    return field;
}

Klotan::P2P::Field2P* MakeSwapKlotanField(TaskBase* parent, uint32_t player, uint8_t seat, int32_t frameColour) {
    return new Field2P::KlotanField2P(parent, player, seat, frameColour);
}

}  // namespace Swap::P2P
