#pragma once
#include "src/game/gumo/obj/gumo_item.h"

namespace Gumo::Obj {

// An item frozen in ice (ice field only).
class IceItem : public GumoItem {
public:
    IceItem(Field::GumoFieldBase* field, int32_t column, int32_t row, uint32_t kind, int32_t strength);

    virtual bool Crack();
    int32_t GetCrackStage() const { return crackStage_; }
    void OnErase() override;
    void StepLanding() override;
    void StepErase() override;

private:
    int32_t itemKind_;
    int32_t iceHp_;
    int32_t iceHpMax_;
    int32_t crackStage_ = 3;
};

}  // namespace Gumo::Obj
