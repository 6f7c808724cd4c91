#pragma once

#include "src/system/task_base.h"
#include "src/system/task_ref.h"
#include "src/game/gumo/obj/ojama_base.h"

namespace Gumo::Obj {

// An item blob of the party rules, with its glitter effect.
class GumoItem : public OjamaBase {
public:
    GumoItem(Field::GumoFieldBase* field, int32_t column, int32_t row, uint32_t kind);
    ~GumoItem() override;

    bool IsItem() const override { return true; }
    bool Update() override;
    void ReleaseParts() override { ReleaseGlitter(); }
    void StepLanding() override;
    void OnLand() override;
    void OnErase() override;
    void OnFlyOff() override;
    void StepErase() override;
    void OnEnterIdle() override { stepFn_ = &GumoObjBase::StepIdle; }
    virtual void ReleaseGlitter();

    bool HasGlitter() const { return !glitter_.IsEmpty(); }
    // The glitter effect's name of an item kind (good or bad item).
    static const char* GlitterName(uint32_t kind);

protected:
    // Held weakly: the glitter is a child of the field, which may delete it before the item
    // (its children go first when a field is deleted), and a held pointer would then dangle.
    TaskRef glitter_;
    uint8_t playerIndex_ = 0;
};

}  // namespace Gumo::Obj
