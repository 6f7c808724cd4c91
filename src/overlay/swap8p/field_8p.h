#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo8p/gumo8p_field.h"
#include "src/overlay/klotan8p/klotan8p_field.h"
#include "src/overlay/swap2p/field_2p.h"

class TaskBase;

namespace Gumo::P2P {
class Field2PBase;
}

namespace Swap::P8P::Field8P {

using Gumo::Vec2;

// The swap field of a four-field slot: the pair's two displays, the one in play at 0.83 in the
// slot's place and the other at 0.37 at its small corner.
class Field8P final : public P2P::Field2P::Field2P {
public:
    Field8P();
    // The slot's place: the blob display position.
    [[nodiscard]] Vec2 GetPosition() const;

protected:
    // Both displays move to the slot's places, whatever the plain four-field ones.
    void PlaceDisplays(Gumo::P2P::Field2PBase* blob, Gumo::P2P::Field2PBase* klotan) override;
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
