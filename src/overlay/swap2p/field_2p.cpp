#include "src/overlay/swap2p/field_2p.h"

#include "src/overlay/gumo2p/field/gumo2p_field.h"

namespace Swap::P2P::Field2P {
namespace {

Gumo::P2P::Field2PBase* DisplayOf(const TaskRef& ref) { return static_cast<Gumo::P2P::Field2PBase*>(ref.Get()); }

}  // namespace

void Field2P::Setup(Gumo::P2P::Field2PBase* blob, Gumo::P2P::Field2PBase* klotan, uint8_t displaySlot) {
    blob_.Set(blob);
    klotan_.Set(klotan);
    displaySlot_ = displaySlot;
    PlaceDisplays(blob, klotan);
    blobSmallOrigin_ = layout_->BlobSmallOrigin(displaySlot);
    klotanSmallOrigin_ = layout_->KlotanSmallOrigin(displaySlot);
    ApplyActiveSide(true);
}

void Field2P::PlaceDisplays(Gumo::P2P::Field2PBase* /*blob*/, Gumo::P2P::Field2PBase* klotan) {
    if (klotan != nullptr) klotan->MoveTo(layout_->klotanBase[SwapLayout::SlotOf(displaySlot_)]);
}

void Field2P::ApplyActiveSide(bool blobInPlay) {
    Gumo::P2P::Field2PBase* large = blobInPlay ? GetBlobDisplay() : GetKlotanDisplay();
    Gumo::P2P::Field2PBase* small = blobInPlay ? GetKlotanDisplay() : GetBlobDisplay();
    smallOrigin_ = blobInPlay ? klotanSmallOrigin_ : blobSmallOrigin_;
    smallScale_ = blobInPlay ? layout_->klotanSmallScale : layout_->blobSmallScale;
    MakeLarge(large);
    MakeSmall(small);
    ClearOrigin(large);
    SetSmallOrigin(small);
}

void Field2P::MakeLarge(Gumo::P2P::Field2PBase* display) {
    if (display == nullptr) return;
    display->GetInnerRect().origin = GetLargeOrigin();
    display->SetScale({layout_->largeScale, layout_->largeScale});
    RaiseField(display);
}

// The small field drops to its place's height first; `SetSmallOrigin` moves it across.
void Field2P::MakeSmall(Gumo::P2P::Field2PBase* display) {
    if (display == nullptr) return;
    display->GetInnerRect().origin = {0.0f, smallOrigin_.y};
    display->SetScale({smallScale_, smallScale_});
    LowerField(display);
}

void Field2P::RaiseField(Gumo::P2P::Field2PBase* display) { RankSideField(display, true); }

void Field2P::LowerField(Gumo::P2P::Field2PBase* display) { RankSideField(display, false); }

void Field2P::ClearOrigin(Gumo::P2P::Field2PBase* display) {
    if (display != nullptr) display->GetInnerRect().origin = {};
}

void Field2P::SetSmallOrigin(Gumo::P2P::Field2PBase* display) const {
    if (display != nullptr) display->GetInnerRect().origin = smallOrigin_;
}

Vec2 Field2P::GetSmallOrigin() const { return IsActiveFieldLarger() ? blobSmallOrigin_ : klotanSmallOrigin_; }

bool Field2P::IsActiveFieldLarger() const {
    const Gumo::P2P::Field2PBase* blob = GetBlobDisplay();
    const Gumo::P2P::Field2PBase* klotan = GetKlotanDisplay();
    return blob != nullptr && (klotan == nullptr || klotan->GetScale().x < blob->GetScale().x);
}

bool Field2P::IsInactiveFieldLarger() const {
    const Gumo::P2P::Field2PBase* blob = GetBlobDisplay();
    const Gumo::P2P::Field2PBase* klotan = GetKlotanDisplay();
    return klotan != nullptr && (blob == nullptr || blob->GetScale().x < klotan->GetScale().x);
}

Gumo::P2P::Field2PBase* Field2P::GetBlobDisplay() const { return DisplayOf(blob_); }

Gumo::P2P::Field2PBase* Field2P::GetKlotanDisplay() const { return DisplayOf(klotan_); }

}  // namespace Swap::P2P::Field2P
