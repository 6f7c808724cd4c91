#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace Gumo {

// What a lesson's script manager offers the tutorial: running its script from the phase bound
// to a match event. The script layer sits above the game modes and fills this in.
class TutorialScriptOwner {
public:
    virtual void RunPhaseFrom(uint32_t phase, uint8_t value) = 0;

protected:
    ~TutorialScriptOwner() = default;
};

// Connects a running lesson match to its lesson script: the match core reports events, the
// tutorial hands each one to the script manager the lesson screens set as its owner. It is
// attached to the tutorial scene task and is the match's current tutorial while it lives.
class Tutorial : public TaskBase::WorkClass {
public:
    explicit Tutorial(TaskBase* owner);
    ~Tutorial() override;

    // The current match's tutorial, or null.
    [[nodiscard]] static Tutorial* GetCurrent();

    // Null clears the owner; events then are dropped until a new one is set.
    void SetOwner(TutorialScriptOwner* owner) { owner_ = owner; }
    [[nodiscard]] TutorialScriptOwner* GetOwner() const { return owner_; }

    void OnEvent(uint32_t code, uint8_t value);

private:
    TutorialScriptOwner* owner_ = nullptr;
};

// Hands a match event to the current tutorial, when there is one.
void PassEventToTutorial(uint32_t code, uint32_t value);

}  // namespace Gumo
