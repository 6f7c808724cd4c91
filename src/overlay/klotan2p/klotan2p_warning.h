#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/warning_ojama_2p.h"

namespace Klotan::P2P {

class Field2P;

// The pending-garbage warning above a four-block field: the blob warning's row, drawn with the
// four-block icons when no blob player takes part (and always in the big-bang kind), else with
// the blob icons.
class WarningOjama2P : public Gumo::P2P::WarningOjama2P {
public:
    WarningOjama2P(Field2P* display, int32_t gaugeIndex, float scale);

    void Draw(void* context) override;
    [[nodiscard]] bool UsesBlockIcons() const;
    // The block icon of a warning kind 1 (largest) to 7, counted from the last icon.
    [[nodiscard]] static uint32_t BlockIconOf(uint32_t kind) { return 7 - kind; }

private:
    [[nodiscard]] Gumo::OjamaGauge::GumoOjamaGaugeBase* FindGauge() const;
    void DrawBlockIcons(const uint32_t* slots, uint32_t count, const Gumo::Vec2* at);

    Field2P* display_;
    int32_t gauge_;
};

}  // namespace Klotan::P2P
