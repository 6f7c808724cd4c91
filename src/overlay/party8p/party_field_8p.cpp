#include "src/overlay/party8p/party_field_8p.h"

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/graphic/graphic.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/ui/outgame_context.h"

namespace Party::P8P {
namespace {

using Gumo::Vec2;

// The party places against the field display's position: the plain four-field ones but for
// the first piece and the held one, a unit further left; previews 3 and 4 stand off the screen.
constexpr Vec2 kPartyPreviews[Klotan::P2P::NextKlotan2P::kPreviews] = {
    {278, -66}, {196, -104}, {125, -122}, {0, -999}, {0, -999}};
constexpr Vec2 kPartyFurtherAnchor{94, -146};
constexpr Vec2 kPartyHoldBoxOffset{2, -109};
constexpr Vec2 kPartyHoldAnchor{40, -65};

Vec2 Add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }

}  // namespace

void FieldGumo8P::DrawOverCells() {
    iceCount_ = 0;
    if (rules_ == nullptr) return;
    iceCount_ =
        P2P::DrawPartyIce(*rules_, cellSize_, columns_, rows_, field_->GetColumnInset(), field_->GetSkinTexture(), kIceLook8P);
}

void Field8P::CreateParts(int32_t gameKind) {
    Gumo::P8P::Field8P::CreateParts(gameKind);
    if (next_ != nullptr) {
        DeleteNext();
        next_ = new NextObj::NextGumo8P(this);
    }
    if (blobLayer_ == nullptr) return;
    // The plain layer goes before its draws are ever registered; the party one takes its place.
    delete blobLayer_;
    blobLayer_ = new FieldGumo8P(this);
}

namespace NextObj {

// The places are taken once, from where the display stands when it is built.
NextKlotan8P::NextKlotan8P(Klotan::P8P::Field8P* display)
    : Klotan::P8P::NextKlotan8P(display, kPartyPercentages, kPreviewCell8P) {
    const Vec2 at = display->GetPosition();
    for (uint32_t i = 0; i < kPreviews; ++i) anchors_[i] = Add(at, kPartyPreviews[i]);
    furtherAnchor_ = Add(at, kPartyFurtherAnchor);
    holdBoxOffset_ = Add(at, kPartyHoldBoxOffset);
    holdAnchor_ = Add(at, kPartyHoldAnchor);
}

void NextKlotan8P::ShowNotices(bool good) {
    Gumo::Effect::Base* effect = Gumo::Effect::Base::GetCurrent();
    if (effect == nullptr) return;
    const uint8_t slot = display_->GetDisplaySlot();
    for (uint32_t i = 0; i < shown_ && i < kPreviews; ++i) {
        if (good) {
            effect->RequestGood(slot, anchors_[i]);
        } else {
            effect->RequestBad(slot, anchors_[i]);
        }
    }
}

void NextKlotan8P::DrawNextQueue() {
    piecesDrawn_ = 0;
    const Klotan::P2P::KlotanDisplays* displays = Klotan::P2P::KlotanDisplays::GetCurrent();
    const Gumo::Player::GumoPlayerBase* player = display_->GetPlayer();
    const auto* queue = player != nullptr ? dynamic_cast<const Klotan::Next::Normal*>(player->GetNext()) : nullptr;
    if (displays == nullptr || queue == nullptr) return;
    app::ui::OutgameContext::CurrentGraphic()->BindTexture(
        displays->GetTexture(Klotan::P2P::KlotanDisplays::kTextureBlockSkin));
    for (uint32_t i = 0; i < shown_ && i < kPreviews; ++i) {
        const int32_t type = queue->GetUpcomingType(static_cast<int32_t>(i));
        if (DrawPiece(type, anchors_[i].x, anchors_[i].y, i)) ++piecesDrawn_;
    }
}

}  // namespace NextObj

Klotan::P2P::NextKlotan2P* MakePartyKlotanNext8P(Klotan::P2P::Field2P* display) {
    auto* field = dynamic_cast<Klotan::P8P::Field8P*>(display);
    return field != nullptr ? new NextObj::NextKlotan8P(field) : nullptr;
}

Gumo::P2P::Field2PBase* MakePartyBlobField8P(TaskBase* parent, uint32_t player, uint8_t seat, int32_t frameColour) {
    auto* field = new Field8P(parent, player, seat, frameColour);
    field->Setup();
    return field;
}

}  // namespace Party::P8P
