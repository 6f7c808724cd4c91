#include "src/game/blob_rules/obj/color_gumo_fever.h"

#include "src/game/gumo/field/gumo_field_base.h"

namespace Gumo::Obj {

void ColorGumoFever::OnLand() {
    if (row_ < field_->GetFloatCheckRow() || !IsVisible()) {
        SetState(kObjGone);
        return;
    }
    field_->LinkWithNeighbours(this);
    y_ = static_cast<float>(row_ - 3);
    if (NormalSpeed() > 0.0f) {
        field_->PlayCueOnce(column_, row_, 0.25f, landingCue_);
        timer_ = 0.0f;
    } else {
        timer_ = 16.0f;
    }
}

}  // namespace Gumo::Obj
