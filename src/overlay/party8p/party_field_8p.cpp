#include "src/overlay/party8p/party_field_8p.h"

namespace Party::P8P {

void FieldGumo8P::DrawOverCells() {
    iceCount_ = 0;
    if (rules_ == nullptr) return;
    iceCount_ =
        P2P::DrawPartyIce(*rules_, cellSize_, columns_, rows_, field_->GetColumnInset(), field_->GetSkinTexture(), kIceLook8P);
}

void Field8P::CreateParts(int32_t gameKind) {
    Gumo::P8P::Field8P::CreateParts(gameKind);
    if (blobLayer_ == nullptr) return;
    // The plain layer goes before its draws are ever registered; the party one takes its place.
    delete blobLayer_;
    blobLayer_ = new FieldGumo8P(this);
}

Gumo::P2P::Field2PBase* MakePartyBlobField8P(TaskBase* parent, uint32_t player, uint8_t seat, int32_t frameColour) {
    auto* field = new Field8P(parent, player, seat, frameColour);
    field->Setup();
    return field;
}

}  // namespace Party::P8P
