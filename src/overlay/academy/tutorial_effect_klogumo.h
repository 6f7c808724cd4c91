#pragma once

#include "src/overlay/klogumo2p/klogumo2p_effect.h"
#include "src/system/task_ref.h"

namespace Gumo::P2P {

class cGumo2P;

// The mixed lesson scene's effect manager: the mixed one, except that every game opens on the
// lesson's call instead of the match's, and the match waits for that call before play starts.
class TutorialEffectKlogumo final : public KloGumo::P2P::Effect2P {
public:
    explicit TutorialEffectKlogumo(cGumo2P* scene);

    // One call under the scene while none stands; the mixed manager's preparation of the
    // players' kept effects runs as in a match.
    void RequestGameStart() override;
    // True once the call has ended.
    bool IsIdle() override { return startTask_.IsEmpty(); }

    [[nodiscard]] TaskBase* GetStartTask() const { return startTask_.Get(); }

protected:
    // The match's own call is never made.
    [[nodiscard]] TaskBase* MakeGameStartTask(TaskBase* /*scene*/, rk::game::GameManager* /*game*/) override {
        return nullptr;
    }

private:
    cGumo2P* scene_;
    TaskRef startTask_;
};

}  // namespace Gumo::P2P
