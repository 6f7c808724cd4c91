#include "src/overlay/swap8p/field_8p.h"

#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/swap8p/swap_field_parts_8p.h"
#include "src/overlay/swap8p/swap_mode_8p.h"

namespace Swap::P8P::Field8P {

Field8P::Field8P() : P2P::Field2P::Field2P(FourPlayerLayout()) {}

void Field8P::PlaceDisplays(Gumo::P2P::Field2PBase* blob, Gumo::P2P::Field2PBase* klotan) {
    const uint32_t s = P2P::SwapLayout::SlotOf(GetDisplaySlot());
    if (blob != nullptr) blob->MoveTo(GetLayout().blobBase[s]);
    if (klotan != nullptr) klotan->MoveTo(GetLayout().klotanBase[s]);
}

Vec2 Field8P::GetPosition() const { return GetLayout().blobBase[P2P::SwapLayout::SlotOf(GetDisplaySlot())]; }

void GumoField8P::CreateParts(int32_t gameKind) {
    Gumo::P8P::Field8P::CreateParts(gameKind);
    if (blobLayer_ == nullptr) return;
    DeleteNext();
    next_ = new NextObj::NextGumo8P(this);
    delete warnings_[0];
    warnings_[0] = new WarningOjama::GumoWarningOjama8P(this);
}

bool KlotanField8P::CreateKlotanParts(int32_t gameKind) {
    if (!Klotan::P8P::Field8P::CreateKlotanParts(gameKind)) return false;
    delete klotanNext_;
    klotanNext_ = new NextObj::NextKlotan8P(this);
    return true;
}

void KlotanField8P::CreateWarning(int32_t /*gameKind*/) { klotanWarning_ = new WarningOjama::KlotanWarningOjama8P(this); }

}  // namespace Swap::P8P::Field8P

namespace Swap::P8P {

Gumo::P2P::Field2PBase* MakeSwapBlobField8P(TaskBase* parent, uint32_t player, uint8_t seat, int32_t frameColour) {
    auto* field = new Field8P::GumoField8P(parent, player, seat, frameColour);
    field->Setup();
    return field;
}

Klotan::P2P::Field2P* MakeSwapKlotanField8P(TaskBase* parent, uint32_t player, uint8_t seat, int32_t frameColour) {
    return new Field8P::KlotanField8P(parent, player, seat, frameColour);
}

}  // namespace Swap::P8P
