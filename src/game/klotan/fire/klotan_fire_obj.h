#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_fire_obj.h"

namespace Klotan::Fire {

// A four-block attack projectile. Only its launch differs from the blob projectile: between
// teams it announces lines to a four-block target; on its own team it offsets or fills the
// four-block gauge in lines.
class Obj : public Gumo::Fire::Obj {
public:
    Obj(Gumo::Player::GumoPlayerBase* source, Gumo::Player::GumoPlayerBase* target,
        const Gumo::ChainAttackRecord& record, uint32_t startFrame, uint32_t flight, uint8_t gaugeIndex,
        uint8_t flag, uint8_t isOffset, bool madeByCreateObj);

    void Launch() override;
    bool IsMadeByCreateObj() const { return madeByCreateObj_ != 0; }

    // What a marked projectile on the source's own team leaves of its attack after the
    // four-block target's own garbage is offset by the alternative lines (done at launch).
    static Gumo::ChainAttackRecord OffsetOwnGarbage(Gumo::Player::GumoPlayerBase* target,
                                                    const Gumo::ChainAttackRecord& record);

private:
    uint8_t madeByCreateObj_;
};

}  // namespace Klotan::Fire
