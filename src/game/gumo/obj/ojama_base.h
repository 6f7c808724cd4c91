#pragma once
#include "src/game/gumo/obj/gumo_obj_base.h"

namespace Gumo::Obj {

// Base of the garbage-like kinds: they never link, vanish beside an erased blob, and a
// heavy drop shakes the field when they land.
class OjamaBase : public GumoObjBase {
public:
    OjamaBase(Field::GumoFieldBase* field, int32_t column, int32_t row);

    bool IsOjamaKind() const override { return true; }
    void SetFallPower(int32_t power) override { fallPower_ = power; }
    void OnLand() override;
    void StepFall() override;

    int32_t GetFallPower() const { return fallPower_; }
    void SetCountErase(uint8_t on) { countErase_ = on; }
    uint8_t GetCountErase() const { return countErase_; }
    void SetReportErase(uint8_t on) { reportErase_ = on; }
    // Position of the object among its column's units of one garbage drop.
    void SetDropIndex(uint32_t index) { dropIndex_ = index; }
    uint32_t GetDropIndex() const { return dropIndex_; }
    // The garbage kinds' update: counted, then the base update, with neither called out of line.
    // A kind whose Update only runs it names itself as `CountedUpdateOf`: the field's scan
    // then runs it without the virtual call.
    bool RunCountedUpdate();
    // The same with the field's GetFloatCheckRow already read: the field's scan reads it once
    // for all the garbage it walks.
    bool RunCountedUpdate(int32_t floatCheckRow);
    // What the counted update adds to the base update's step of an object at rest
    // (GumoObjBase::IsAtUpdateRest), run by the scan of the field that owns the object (see
    // StepAtRestIn).
    void CountActiveOjamaIn(Field::GumoFieldBase& field, int32_t floatCheckRow);

protected:
    // Counts the object as active garbage unless it rests in the hidden rows (defined with the
    // field, so that the garbage kinds' updates inline it).
    void CountActiveOjama(int32_t floatCheckRow);
    // The shake of a heavy landing: vertical, the column, and the seat's pad feedback.
    void ShakeOnLanding(bool padFeedback);
    // Leaves the cell and puts a new object of the kind there (the erase of hard kinds).
    GumoObjBase* ReplaceSelf(uint32_t kind, uint32_t state);

    int32_t fallPower_ = 0;
    uint8_t countErase_ = 0;
    uint8_t reportErase_ = 0;
    bool fallTrailStarted_ = false;
    uint32_t dropIndex_ = 0;
};

}  // namespace Gumo::Obj
