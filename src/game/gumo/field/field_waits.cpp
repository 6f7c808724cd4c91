#include "src/game/gumo/field/field_waits.h"

#include "src/system/tunable_hash.h"

namespace Gumo::Field {

void FieldWaits::Refresh(ParamEdit::ParameterEditor* list) {
    if (!list) return;
    static constexpr uint32_t kHashes[kTunableCount] = {
        HashTunableName("SeWaitFrame"), HashTunableName("FireWaitFrame"), HashTunableName("EffectWaitFrame"),
        HashTunableName("ControllWaitFrame"), HashTunableName("OjamaFallPowerRatio")};
    if (!tunables_.Resolve(list, kHashes)) return;
    uint32_t* const waits[4] = {&sound_, &projectile_, &effect_, &control_};
    for (size_t i = 0; i < 4; ++i) {
        if (const ParamEdit::Entry* e = tunables_.Get(i)) *waits[i] = static_cast<uint32_t>(e->value->integer);
    }
    if (const ParamEdit::Entry* e = tunables_.Get(4)) ojamaFallPower_ = e->value->real;
}

}  // namespace Gumo::Field
