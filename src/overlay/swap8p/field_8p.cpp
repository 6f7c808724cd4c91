#include "src/overlay/swap8p/field_8p.h"

#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/swap2p/field_2p_swap.h"
#include "src/overlay/swap8p/swap_field_parts_8p.h"
#include "src/overlay/swap8p/swap_mode_8p.h"

namespace Swap::P8P::Field8P {
namespace {

Gumo::P2P::Field2PBase* DisplayOf(const TaskRef& ref) { return static_cast<Gumo::P2P::Field2PBase*>(ref.Get()); }

}  // namespace

void Field8P::Setup(Gumo::P2P::Field2PBase* blob, Gumo::P2P::Field2PBase* klotan, uint8_t displaySlot) {
    blob_.Set(blob);
    klotan_.Set(klotan);
    displaySlot_ = displaySlot;
    const P2P::SwapLayout& layout = FourPlayerLayout();
    const uint32_t s = P2P::SwapLayout::SlotOf(displaySlot);
    if (blob != nullptr) blob->MoveTo(layout.blobBase[s]);
    if (klotan != nullptr) klotan->MoveTo(layout.klotanBase[s]);
    blobSmallOrigin_ = layout.BlobSmallOrigin(displaySlot);
    klotanSmallOrigin_ = layout.KlotanSmallOrigin(displaySlot);
    ApplyActiveSide(true);
}

void Field8P::ApplyActiveSide(bool blobInPlay) {
    Gumo::P2P::Field2PBase* large = blobInPlay ? GetBlobDisplay() : GetKlotanDisplay();
    Gumo::P2P::Field2PBase* small = blobInPlay ? GetKlotanDisplay() : GetBlobDisplay();
    smallOrigin_ = blobInPlay ? klotanSmallOrigin_ : blobSmallOrigin_;
    MakeLarge(large);
    MakeSmall(small);
    ClearOrigin(large);
    SetSmallOrigin(small);
}

void Field8P::MakeLarge(Gumo::P2P::Field2PBase* display) {
    if (display == nullptr) return;
    display->GetInnerRect().origin = GetLargeOrigin();
    display->SetScale({kLargeScale, kLargeScale});
    RaiseField(display);
}

// The small field drops to its place's height first; `SetSmallOrigin` moves it across.
void Field8P::MakeSmall(Gumo::P2P::Field2PBase* display) {
    if (display == nullptr) return;
    display->GetInnerRect().origin = {0.0f, smallOrigin_.y};
    display->SetScale({kSmallScale, kSmallScale});
    LowerField(display);
}

void Field8P::RaiseField(Gumo::P2P::Field2PBase* display) { P2P::RankSideField(display, true); }

void Field8P::LowerField(Gumo::P2P::Field2PBase* display) { P2P::RankSideField(display, false); }

void Field8P::ClearOrigin(Gumo::P2P::Field2PBase* display) {
    if (display != nullptr) display->GetInnerRect().origin = {};
}

void Field8P::SetSmallOrigin(Gumo::P2P::Field2PBase* display) const {
    if (display != nullptr) display->GetInnerRect().origin = smallOrigin_;
}

Vec2 Field8P::GetSmallOrigin() const { return IsActiveFieldLarger() ? blobSmallOrigin_ : klotanSmallOrigin_; }

bool Field8P::IsActiveFieldLarger() const {
    const Gumo::P2P::Field2PBase* blob = GetBlobDisplay();
    const Gumo::P2P::Field2PBase* klotan = GetKlotanDisplay();
    return blob != nullptr && (klotan == nullptr || klotan->GetScale().x < blob->GetScale().x);
}

bool Field8P::IsInactiveFieldLarger() const {
    const Gumo::P2P::Field2PBase* blob = GetBlobDisplay();
    const Gumo::P2P::Field2PBase* klotan = GetKlotanDisplay();
    return klotan != nullptr && (blob == nullptr || blob->GetScale().x < klotan->GetScale().x);
}

Gumo::P2P::Field2PBase* Field8P::GetBlobDisplay() const { return DisplayOf(blob_); }

Gumo::P2P::Field2PBase* Field8P::GetKlotanDisplay() const { return DisplayOf(klotan_); }

Vec2 Field8P::GetPosition() const { return FourPlayerLayout().blobBase[P2P::SwapLayout::SlotOf(displaySlot_)]; }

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
