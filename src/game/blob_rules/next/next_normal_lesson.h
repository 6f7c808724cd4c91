#pragma once
#include <cstdint>

#include "src/game/blob_rules/next/next_normal.h"

namespace Gumo::Next {

// The next queue of the lessons. With scripted shapes on, the lesson's preset list goes on
// from where it stands (the word 9 stands for the ring's first shape); once it is used up, or
// when there is none, the queue goes round its own ring from the ring's first shape.
class NormalLesson : public Normal {
public:
    static constexpr uint32_t kRingShapeWord = 9;

    explicit NormalLesson(Player::GumoPlayerBase* owner) : Normal(owner) {}

    uint32_t PopShape() override;
    void SetScriptedShapes(bool on) { scriptedShapes_ = on ? 1 : 0; }
    bool HasScriptedShapes() const { return scriptedShapes_ != 0; }

private:
    uint8_t scriptedShapes_ = 0;
};

}  // namespace Gumo::Next
