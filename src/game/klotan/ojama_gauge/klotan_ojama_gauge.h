#pragma once
#include <cstdint>

#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"

namespace Klotan::OjamaGauge {

// The garbage gauge of a four-block player: garbage arrives in blob units or in lines and
// is counted in lines.
class Base : public Gumo::OjamaGauge::GumoOjamaGaugeBase {
public:
    explicit Base(Gumo::Player::GumoPlayerBase* owner);

    // Waiting and due garbage of a sender, in lines.
    uint32_t GetSourceTotal(uint32_t sender) const override;
    // Merges the other gauge, then counts every sender in lines.
    void MergeFrom(GumoOjamaGaugeBase* other) override;
    // The warning icons always start at the largest denomination: they are never spelled from
    // another, so a resting gauge's icons need nothing.
    void UpdateIcons() override;
    void OnOtherUnitAnnounced(uint32_t sender) override { MarkSourceInLines(sender); }
    virtual void MarkSourceInLines(uint32_t sender) { SetSourceOtherUnit(sender, true); }

    // An amount of a sender in lines.
    uint32_t ToLines(uint32_t amount) const;
};

}  // namespace Klotan::OjamaGauge
