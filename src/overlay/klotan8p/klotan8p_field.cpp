#include "src/overlay/klotan8p/klotan8p_field.h"

#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/mode/big_bang_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo8p/gumo8p_field.h"
#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan2p/klotan2p_hint.h"
#include "src/overlay/klotan2p/klotan2p_spot.h"
#include "src/overlay/klotan2p/klotan2p_warning.h"
#include "src/ui/outgame_context.h"

namespace Klotan::P8P {
namespace {

using Gumo::Vec2;

constexpr Vec2 kSeatPositions[Field8P::kSeatsPerScreen] = {{160, 244}, {578, 244}, {998, 244}, {1416, 244}};
constexpr Vec2 kOuterOrigin = {-1.0f, -8.0f};
constexpr Vec2 kPreviewOffsets[P2P::NextKlotan2P::kPreviews] = {
    {280, -66}, {196, -104}, {125, -122}, {0, -999}, {0, -999}};
constexpr Vec2 kHoldBoxOffset = {2, -109};
constexpr Vec2 kHoldAnchor = {41, -65};
// The big-bang kind's next panel stands lower and further right: its pieces and hold follow it.
constexpr Vec2 kBigBangPreviewOffsets[P2P::NextKlotan2P::kPreviews] = {
    {288, -46}, {204, -84}, {133, -102}, {0, -999}, {0, -999}};
constexpr Vec2 kBigBangHoldBoxOffset = {12, -89};
constexpr Vec2 kBigBangHoldAnchor = {40, -65};
constexpr Vec2 kPreviewCell = NextKlotan8P::kPreviewCell8P;
constexpr Vec2 kWarningPosition = {0.0f, -8.0f};
constexpr uint8_t kWarningPriority = 64;
// The band above the field top the block layer marks in depth (y up from the field's top).
constexpr float kMaskLeft = -8.0f;
constexpr float kMaskRight = 352.0f;
constexpr float kMaskLow = 36.0f;
constexpr float kMaskHigh = 180.0f;
constexpr float kMaskDepth = -1.0f;

struct GaugeBox {
    float x0, y0, x1, y1;
    float u, v, w, h;
};
constexpr GaugeBox kGaugeBoxes[3] = {{-41, 0, -5, 16, 0, 0, 36, 16},
                                     {-41, 16, -5, 476, 0, 16, 36, 32},
                                     {-41, 476, -5, 686, 0, 48, 36, 208}};
constexpr float kGaugeCellX = -25.0f;
constexpr float kGaugeCellBottom = 640.0f;
constexpr float kGaugeCellPitch = 33.0f;
constexpr float kLitU = 37.0f;
constexpr float kLitV[4] = {0.0f, 28.0f, 56.0f, 84.0f};
constexpr float kLitWidth = 12.0f;
constexpr float kLitHeight = 27.0f;
constexpr float kEmptyU = 50.0f;
constexpr float kEmptyV = 0.0f;
constexpr float kEmptyWidth = 12.0f;
constexpr float kEmptyHeight = 32.0f;

}  // namespace

Field8P::Field8P(TaskBase* parent, uint32_t playerIndex, uint8_t seat, int32_t frameColour)
    : P2P::Field2P(parent, playerIndex, seat, frameColour) {
    position_ = kSeatPositions[seat % kSeatsPerScreen];
    screen_ = static_cast<uint8_t>((DualScreen::GetCurrentScreen() + seat / kSeatsPerScreen) % 2);
    frame_.fieldSize = {kFieldWidth, kFieldHeight};
    outerOrigin_ = kOuterOrigin;
}

bool Field8P::UseMixBackground() const { return P2P::AnyBlobPlayer(); }

void Field8P::Setup() {
    if (DualScreen::IsSwappedFrom(screen_)) {
        const float* offset = DualScreen::GetScreenOffset();
        position_.x += offset[0];
        position_.y += offset[1];
    }
    BuildParts(kCellSize, playerIndex_ > 1);
}

bool Field8P::CreateKlotanParts(int32_t kind) {
    using namespace Gumo;
    const bool marathon = kind == kKindMarathon || kind == kKindLineRace || kind == kKindTimeAttack;
    const bool known = kind == kKindGumoVersusKlotan || kind == kKindSwap || kind == kKindBigBang ||
                       kind == kKindParty || marathon;
    if (!known) return false;
    blockLayer_ = new FieldBlock8P(this);
    const bool mix = mixBackground_ && (kind == kKindGumoVersusKlotan || kind == kKindParty);
    const Gumo::P2P::KlotanFieldBgMaker bigBangBg =
        kind == kKindBigBang ? Gumo::P2P::CurrentMatchPartMakers().bigBangKlotanFieldBg8P : nullptr;
    klotanBackground_ = mix         ? new FieldBg8P_Mix(this, plateTexture_, nullptr)
                        : bigBangBg ? bigBangBg(this, plateTexture_)
                                    : nullptr;
    if (klotanBackground_ == nullptr) klotanBackground_ = new FieldBg8P(this, plateTexture_, nullptr);
    if (kind == kKindGumoVersusKlotan || marathon) chainHint_ = new P2P::ChainHintKlotan(this);
    if (kind == kKindParty) spot_ = new FieldSpot8P(this);
    const Gumo::P2P::KlotanNextMaker partyNext =
        kind == kKindParty ? Gumo::P2P::CurrentMatchPartMakers().partyKlotanNext8P : nullptr;
    klotanNext_ = partyNext != nullptr ? partyNext(this) : nullptr;
    if (klotanNext_ == nullptr) klotanNext_ = new NextKlotan8P(this, kind == kKindBigBang);
    return true;
}

void Field8P::CreateWarning(int32_t kind) {
    auto* warning = new P2P::WarningOjama2P(this, 0, 1.0f);
    klotanWarning_ = warning;
    if (warning == nullptr) return;
    warning->SetPosition(kWarningPosition.x, kWarningPosition.y);
    warning->SetPriority(kWarningPriority);
    if (kind == Gumo::kKindBigBang) warning->SetVisible(false);
}

bool BeginFieldDraw8P(const Gumo::P2P::Field2PBase& display, Vec2 centre) {
    return Gumo::P8P::BeginFieldDraw8P(display, centre);
}

FieldBlock8P::FieldBlock8P(Field8P* display) : P2P::FieldBlock2P(display, {kCellSize, kCellSize}) {}

bool FieldBlock8P::BeginDraw() {
    if (P2P::PauseHidesField() || !BeginFieldDraw8P(*display_, {1.0f, 0.0f})) return false;
    DrawFieldMask8P();
    return true;
}

void FieldBlock8P::DrawFieldMask8P() {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    P2P::BeginDepthMask(g);
    g.Begin(Graphic::kTriangleList);
    const float corners[6][2] = {{kMaskLeft, kMaskHigh},  {kMaskLeft, kMaskLow},  {kMaskRight, kMaskHigh},
                                 {kMaskLeft, kMaskLow},   {kMaskRight, kMaskHigh}, {kMaskRight, kMaskLow}};
    for (const auto& c : corners) g.Vertex3(c[0], c[1], kMaskDepth);
    g.End();
    P2P::EndDepthMask(g);
}

FieldBg8P_Mix::FieldBg8P_Mix(Field8P* display, ResTex* plate, ResTex* frame) : FieldBg8P(display, plate, frame) {
    if (const P2P::KlotanDisplays* displays = P2P::KlotanDisplays::GetCurrent()) {
        gauge_ = displays->GetTexture(P2P::KlotanDisplays::kTextureMixGauge);
    }
    display->GetInnerRect().shift.x += kFieldShiftX;
}

FieldBg8P_Mix::GaugeCell FieldBg8P_Mix::GaugeCell8P(uint32_t count, uint32_t cell, bool anyBlobPlayer) {
    const float y = kGaugeCellBottom - kGaugeCellPitch * static_cast<float>(cell);
    const uint32_t level = anyBlobPlayer ? P2P::FieldBg2P_Mix::GaugeCellLevel8P(count, cell) : 0;
    if (level == 0) return {kGaugeCellX, y, kEmptyU, kEmptyV, kEmptyWidth, kEmptyHeight};
    return {kGaugeCellX, y, kLitU, kLitV[level], kLitWidth, kLitHeight};
}

void FieldBg8P_Mix::DrawMixGauge8P() {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.BindTexture(gauge_);
    for (const GaugeBox& b : kGaugeBoxes) g.DrawTexBox(b.x0, b.y0, b.x1, b.y1, 0.0f, b.u, b.v, b.w, b.h);
    const Field::KlotanFieldClassic* rules = P2P::GetKlotanField(*display_, P2P::kSelectorTask);
    const uint32_t count = rules != nullptr ? rules->GetTotalLines() : 0;
    const bool anyBlob = P2P::AnyBlobPlayer();
    for (uint32_t i = 0; i < P2P::FieldBg2P::kGaugeCells; ++i) {
        const GaugeCell c = GaugeCell8P(count, i, anyBlob);
        g.DrawTexRect(c.x, c.y, 0.0f, c.u, c.v, c.w, c.h);
    }
    g.BindTexture(nullptr);
}

NextKlotan8P::NextKlotan8P(Field8P* display, bool bigBang)
    : P2P::NextKlotan2P(display, bigBang ? &kPercentagesBigBang8P : &kPercentages8P, &kPreviewCell), bigBang_(bigBang) {
    SetPriority(kPriority);
    const Vec2& at = display->GetPosition();
    const Vec2* previews = bigBang ? kBigBangPreviewOffsets : kPreviewOffsets;
    for (uint32_t i = 0; i < kPreviews; ++i) anchors_[i] = {at.x + previews[i].x, at.y + previews[i].y};
    const Vec2& holdBox = bigBang ? kBigBangHoldBoxOffset : kHoldBoxOffset;
    const Vec2& holdAnchor = bigBang ? kBigBangHoldAnchor : kHoldAnchor;
    holdBoxOffset_ = {at.x + holdBox.x, at.y + holdBox.y};
    holdAnchor_ = {at.x + holdAnchor.x, at.y + holdAnchor.y};
}

void NextKlotan8P::DrawNextQueue() {
    piecesDrawn_ = 0;
    if (!bigBang_) {
        P2P::NextKlotan2P::DrawNextQueue();
        return;
    }
    const Gumo::GameMode::BigBangMode* mode = Gumo::GameMode::BigBangMode::GetCurrent();
    if (mode == nullptr || !mode->WasTurnEnded(display_->GetDisplaySlot())) return;
    const P2P::KlotanDisplays* displays = P2P::KlotanDisplays::GetCurrent();
    const Gumo::Player::GumoPlayerBase* player = display_->GetPlayer();
    const auto* queue = player != nullptr ? dynamic_cast<const Next::Normal*>(player->GetNext()) : nullptr;
    if (displays == nullptr || queue == nullptr) return;
    app::ui::OutgameContext::CurrentGraphic()->BindTexture(displays->GetTexture(P2P::KlotanDisplays::kTextureBlockSkin));
    for (uint32_t i = 0; i < shown_ && i < kPreviews; ++i) {
        const int32_t type = queue->GetUpcomingType(static_cast<int32_t>(i));
        if (type >= 0 && DrawPiece(type, anchors_[i].x, anchors_[i].y, i)) ++piecesDrawn_;
    }
}

NextKlotan8P::NextKlotan8P(Field8P* display, const Percentages& percentages, Gumo::Vec2 cellSize)
    : P2P::NextKlotan2P(display, &percentages, &cellSize), bigBang_(false) {
    SetPriority(kPriority);
    const Vec2& at = display->GetPosition();
    for (uint32_t i = 0; i < kPreviews; ++i) anchors_[i] = {at.x + kPreviewOffsets[i].x, at.y + kPreviewOffsets[i].y};
    holdBoxOffset_ = {at.x + kHoldBoxOffset.x, at.y + kHoldBoxOffset.y};
    holdAnchor_ = {at.x + kHoldAnchor.x, at.y + kHoldAnchor.y};
}

bool NextKlotan8P::BeginDraw() {
    Graphic* g = app::ui::OutgameContext::CurrentGraphic();
    if (g == nullptr) return false;
    Vec2 offset;
    if (DualScreen::IsSwappedFrom(display_->GetScreen())) {
        const float* screenOffset = DualScreen::GetScreenOffset();
        offset = {screenOffset[0], screenOffset[1]};
    }
    g->SetBlendMode(P2P::kBlendNormal);
    g->SetColor(1.0f, 1.0f, 1.0f);
    g->SetAlpha(1.0f);
    g->PushMatrix();
    g->Translate(offset.x, -offset.y, 0.0f);
    return true;
}

}  // namespace Klotan::P8P
