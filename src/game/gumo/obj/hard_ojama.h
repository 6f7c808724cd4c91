#pragma once
#include "src/game/gumo/obj/ojama_base.h"

namespace Gumo::Obj {

// Hard garbage: the first erase turns it into plain garbage, a second hit breaks it.
class HardOjama : public OjamaBase {
public:
    HardOjama(Field::GumoFieldBase* field, int32_t column, int32_t row);

    // Update only runs the counted update.
    using CountedUpdateOf = HardOjama;
    bool Update() override;
    void SetState(uint32_t state) override;
    void OnErase() override;
    void StepErase() override;
    int32_t GetHitCount() const { return hitCount_; }

private:
    int32_t hitCount_ = 0;
};

}  // namespace Gumo::Obj
