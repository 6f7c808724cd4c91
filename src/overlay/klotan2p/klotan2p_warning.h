#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/field/warning_ojama_2p.h"

namespace Klotan::P2P {

class Field2P;

// The pending-garbage warning above a four-block field: the blob warning's row of the
// four-block rules player's gauge, drawn with the four-block icons when no blob player takes
// part (and always in the big-bang kind), else with the blob icons.
class WarningOjama2P : public Gumo::P2P::WarningOjama2P {
public:
    WarningOjama2P(Field2P* display, int32_t gaugeIndex, float scale);

    [[nodiscard]] bool UsesBlockIcons() const override;
    [[nodiscard]] Gumo::OjamaGauge::GumoOjamaGaugeBase* GetOjamaGauge() const override;

private:
    Field2P* display_;
    int32_t gauge_;
};

}  // namespace Klotan::P2P
