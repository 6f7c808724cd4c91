#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/swap2p/field_2p_swap.h"
#include "src/system/task_ref.h"

namespace Gumo::P2P {
class Field2PBase;
}

namespace Swap::P2P::Field2P {

using Gumo::Vec2;

// The swap field of a slot: the pair's blob and four-block displays, the one in play large in
// the slot's place and the other small at its corner by the screen shape's layout. It knows
// which of the two is drawn larger, which the slot's parts and the exchange go by.
class Field2P {
public:
    explicit Field2P(const SwapLayout& layout = SwapLayout::TwoPlayer()) : layout_(&layout) {}
    virtual ~Field2P() = default;
    Field2P(const Field2P&) = delete;
    Field2P& operator=(const Field2P&) = delete;

    // Takes a new game's two displays of a slot (either may be null), puts them at their
    // places and lays them out with the blob field large.
    void Setup(Gumo::P2P::Field2PBase* blob, Gumo::P2P::Field2PBase* klotan, uint8_t displaySlot);
    // Lays the two displays out for the side in play, without an exchange.
    void ApplyActiveSide(bool blobInPlay);

    void MakeLarge(Gumo::P2P::Field2PBase* display);
    void MakeSmall(Gumo::P2P::Field2PBase* display);
    // Only the drawing order and the parts of play of the large or the small field.
    static void RaiseField(Gumo::P2P::Field2PBase* display);
    static void LowerField(Gumo::P2P::Field2PBase* display);
    static void ClearOrigin(Gumo::P2P::Field2PBase* display);
    void SetSmallOrigin(Gumo::P2P::Field2PBase* display) const;

    // The draw-frame origin of the field that is small once the larger one shrinks: the blob
    // field's small place while the blob field is the larger.
    [[nodiscard]] Vec2 GetSmallOrigin() const;
    [[nodiscard]] static Vec2 GetLargeOrigin() { return {}; }
    // Whether the blob field is drawn larger than the four-block one (false without a blob
    // display), and the other way round (false without a four-block display).
    [[nodiscard]] bool IsActiveFieldLarger() const;
    [[nodiscard]] bool IsInactiveFieldLarger() const;

    [[nodiscard]] Gumo::P2P::Field2PBase* GetBlobDisplay() const;
    [[nodiscard]] Gumo::P2P::Field2PBase* GetKlotanDisplay() const;
    [[nodiscard]] uint8_t GetDisplaySlot() const { return displaySlot_; }
    [[nodiscard]] const SwapLayout& GetLayout() const { return *layout_; }

protected:
    // Puts a new game's displays in the slot's place: the four-block display at its base, the
    // blob display where the scene put it.
    virtual void PlaceDisplays(Gumo::P2P::Field2PBase* blob, Gumo::P2P::Field2PBase* klotan);

private:
    const SwapLayout* layout_;
    TaskRef blob_;
    TaskRef klotan_;
    uint8_t displaySlot_ = 0;
    Vec2 smallOrigin_;
    float smallScale_ = 1.0f;
    Vec2 blobSmallOrigin_;
    Vec2 klotanSmallOrigin_;
};

}  // namespace Swap::P2P::Field2P
