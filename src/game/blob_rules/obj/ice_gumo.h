#pragma once
#include "src/game/gumo/obj/ojama_base.h"

namespace Gumo::Obj {

// A coloured blob frozen in ice: hits crack the ice, and the last one frees the blob.
class IceGumo : public OjamaBase {
public:
    IceGumo(Field::GumoFieldBase* field, int32_t column, int32_t row, uint32_t kind, int32_t strength);

    virtual bool Crack();
    void OnErase() override;
    void StepLanding() override;
    void StepErase() override;
    int32_t GetCrackStage() const { return crackStage_; }
    int32_t GetIceHp() const { return iceHp_; }

private:
    int32_t color_;
    int32_t iceHp_;
    int32_t iceHpMax_;
    int32_t crackStage_ = 3;
};

// Crack stage 0..3 of an ice of hp out of maxHp (3 = intact).
int32_t IceCrackStage(int32_t hp, int32_t maxHp);
// Breaking ice: the cue, the party display and the freed object in the cell.
void BreakIce(OjamaBase* ice, uint32_t freedKind, uint32_t freedState);

}  // namespace Gumo::Obj
