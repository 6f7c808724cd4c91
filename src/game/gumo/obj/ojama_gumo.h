#pragma once
#include "src/game/gumo/obj/ojama_base.h"

namespace Gumo::Obj {

// The garbage blob; four of them in a square can merge into one big block.
class OjamaGumo : public OjamaBase {
public:
    OjamaGumo(Field::GumoFieldBase* field, int32_t column, int32_t row);

    // Update only runs the counted update.
    using CountedUpdateOf = OjamaGumo;
    bool Update() override;
    void OnFall() override;
    void OnErase() override;
    void StepErase() override;
    void ReverseErase() override;
    int32_t GetEraseFramesLeft() override;
    void SetBigBlockCorner(int32_t corner) override;
    int32_t GetBigBlockCorner() const override { return bigBlockCorner_; }
    void BreakBigBlock() override;

private:
    void BecomePlain();
    int32_t bigBlockCorner_ = 0;
};

}  // namespace Gumo::Obj
