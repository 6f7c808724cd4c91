#pragma once
#include "src/game/gumo/obj/ojama_base.h"

namespace Gumo::Obj {

// A hard coloured blob: an erase beside it turns it into a plain blob of its colour.
class GumoHardColor : public OjamaBase {
public:
    GumoHardColor(Field::GumoFieldBase* field, int32_t column, int32_t row, uint32_t kind);

    void OnErase() override;
    void StepErase() override;
    void StepLanding() override { SetState(kObjIdle); }
    int32_t GetColor() const { return color_; }

private:
    int32_t color_;
};

}  // namespace Gumo::Obj
