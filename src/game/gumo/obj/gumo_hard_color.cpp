#include "src/game/gumo/obj/gumo_hard_color.h"

#include "src/game/gumo/gumo_sprite_table.h"

namespace Gumo::Obj {

GumoHardColor::GumoHardColor(Field::GumoFieldBase* field, int32_t column, int32_t row, uint32_t kind)
    : OjamaBase(field, column, row), color_(static_cast<int32_t>(kind) - 8) {
    SetKind(kind);
    spriteCell_ = GetObjSpriteCell(static_cast<int32_t>(kind));
    ChooseStepFunctions(true);
}

void GumoHardColor::OnErase() {
    timer_ = 0.0f;
    animCounter_ = 0.0f;
    phase_ = 0;
}

void GumoHardColor::StepErase() {
    const float s = NormalSpeed() * eraseSpeedRatio_;
    animCounter_ += 1.0f;
    const bool hardLook = (static_cast<int32_t>(animCounter_) & 2) != 0;
    spriteCell_ = static_cast<uint16_t>(GetObjSpriteCell(color_) + (hardLook ? 30 : 0));
    timer_ += s;
    if (timer_ >= 36.0f) ReplaceSelf(static_cast<uint32_t>(color_), 0);
}

}  // namespace Gumo::Obj
