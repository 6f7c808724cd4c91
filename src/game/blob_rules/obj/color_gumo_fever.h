#pragma once
#include "src/game/gumo/obj/color_gumo.h"

namespace Gumo::Obj {

// The coloured blob of the fever and rush fields: a softer landing sound.
class ColorGumoFever : public ColorGumo {
public:
    using ColorGumo::ColorGumo;
    void OnLand() override;
};

}  // namespace Gumo::Obj
