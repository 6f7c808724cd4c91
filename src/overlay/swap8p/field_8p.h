#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo8p/gumo8p_field.h"
#include "src/overlay/klotan8p/klotan8p_field.h"
#include "src/system/task_ref.h"

class TaskBase;

namespace Gumo::P2P {
class Field2PBase;
}

namespace Swap::P8P::Field8P {

using Gumo::Vec2;

// The swap field of a four-field slot: the pair's blob and four-block displays, the one in play
// at 0.83 in the slot's place and the other at 0.37 at its small corner. It knows which of the
// two is drawn larger, which the slot's parts and the exchange go by.
class Field8P {
public:
    static constexpr float kLargeScale = 0.83f;
    static constexpr float kSmallScale = 0.37f;

    // Takes a new game's two displays of a slot (either may be null), puts each at its place and
    // lays them out with the blob field large.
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
    // The slot's place: the blob display position.
    [[nodiscard]] Vec2 GetPosition() const;

private:
    TaskRef blob_;
    TaskRef klotan_;
    uint8_t displaySlot_ = 0;
    Vec2 smallOrigin_;
    Vec2 blobSmallOrigin_;
    Vec2 klotanSmallOrigin_;
};

// The blob display of a four-field swap slot, with the swap next display and warning.
class GumoField8P final : public Gumo::P8P::Field8P {
public:
    using Gumo::P8P::Field8P::Field8P;

protected:
    void CreateParts(int32_t gameKind) override;
};

// The four-block display of a four-field swap slot, with the swap next display and warning.
class KlotanField8P final : public Klotan::P8P::Field8P {
public:
    using Klotan::P8P::Field8P::Field8P;

protected:
    bool CreateKlotanParts(int32_t gameKind) override;
    void CreateWarning(int32_t gameKind) override;
};

}  // namespace Swap::P8P::Field8P

namespace Swap::P8P {

// The makers the four-field swap match builds its slots' displays with.
[[nodiscard]] Gumo::P2P::Field2PBase* MakeSwapBlobField8P(TaskBase* parent, uint32_t player, uint8_t seat,
                                                          int32_t frameColour);
[[nodiscard]] Klotan::P2P::Field2P* MakeSwapKlotanField8P(TaskBase* parent, uint32_t player, uint8_t seat,
                                                          int32_t frameColour);

}  // namespace Swap::P8P
