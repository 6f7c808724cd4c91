#include "src/overlay/klotan8p/klotan8p_field.h"

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/overlay/klotan2p/klotan2p_hint.h"
#include "src/overlay/klotan2p/klotan2p_spot.h"
#include "src/overlay/klotan2p/klotan2p_warning.h"

namespace Klotan::P8P {
namespace {

using Gumo::Vec2;

constexpr Vec2 kSeatPositions[Field8P::kSeatsPerScreen] = {{160, 244}, {578, 244}, {998, 244}, {1416, 244}};
constexpr Vec2 kOuterOrigin = {-1.0f, -8.0f};
constexpr Vec2 kPreviewOffsets[P2P::NextKlotan2P::kPreviews] = {
    {280, -66}, {196, -104}, {125, -122}, {0, -999}, {0, -999}};
constexpr Vec2 kHoldBoxOffset = {2, -109};
constexpr Vec2 kHoldAnchor = {41, -65};
constexpr Vec2 kPreviewCell = {18.0f, 18.0f};
constexpr Vec2 kWarningPosition = {0.0f, -8.0f};
constexpr uint8_t kWarningPriority = 64;

}  // namespace

Field8P::Field8P(TaskBase* parent, uint32_t playerIndex, uint8_t seat, int32_t frameColour)
    : P2P::Field2P(parent, playerIndex, seat, frameColour) {
    position_ = kSeatPositions[seat % kSeatsPerScreen];
    screen_ = static_cast<uint8_t>((DualScreen::GetCurrentScreen() + seat / kSeatsPerScreen) % 2);
    frame_.fieldSize = {kFieldWidth, kFieldHeight};
    outerOrigin_ = kOuterOrigin;
}

bool Field8P::DecideMixBackground() const { return P2P::AnyBlobPlayer(); }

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
    blockLayer_ = new P2P::FieldBlock2P(this, {kCellSize, kCellSize});
    klotanBackground_ = new FieldBg8P(this, plateTexture_, nullptr);
    if (kind == kKindGumoVersusKlotan || marathon) chainHint_ = new P2P::ChainHintKlotan(this);
    if (kind == kKindParty) spot_ = new P2P::FieldSpot2P(this);
    klotanNext_ = new NextKlotan8P(this);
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

NextKlotan8P::NextKlotan8P(Field8P* display) : P2P::NextKlotan2P(display, &kPercentages8P, &kPreviewCell) {
    SetPriority(kPriority);
    const Vec2& at = display->GetPosition();
    for (uint32_t i = 0; i < kPreviews; ++i) anchors_[i] = {at.x + kPreviewOffsets[i].x, at.y + kPreviewOffsets[i].y};
    holdBoxOffset_ = {at.x + kHoldBoxOffset.x, at.y + kHoldBoxOffset.y};
    holdAnchor_ = {at.x + kHoldAnchor.x, at.y + kHoldAnchor.y};
}

bool NextKlotan8P::BeginDraw() {
    Graphic* g = Graphic::GetInstance();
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
