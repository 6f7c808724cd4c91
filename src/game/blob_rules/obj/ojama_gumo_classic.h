#pragma once
#include "src/game/gumo/obj/ojama_base.h"

namespace Gumo::Obj {

// The garbage blob of the classic rules: it settles at once and follows the idle blink.
class OjamaGumoClassic : public OjamaBase {
public:
    OjamaGumoClassic(Field::GumoFieldBase* field, int32_t column, int32_t row);

    // Update only runs the counted update.
    using CountedUpdateOf = OjamaGumoClassic;
    bool Update() override;
    void OnLand() override;
    void OnErase() override;
    void StepErase() override;
    int32_t GetEraseFramesLeft() override;
    int32_t GetLandingFrames() override { return 1; }
    void StepLanding() override { SetState(kObjIdle); }
    // The blink (what StepIdle does) as the plain step the base update runs in place.
    void OnEnterIdle() override { stepFn_ = &OjamaGumoClassic::StepIdleBlink; }
    void StepIdle() override;
};

}  // namespace Gumo::Obj
