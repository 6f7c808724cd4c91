#pragma once
#include <cstdint>

#include "engine/anim/asm/asm_instance.h"
#include "engine/devtools/panekol/control.h"

namespace rk::anim {

class AnimatorDebugView;
class GOCAnimator;

// The inspector page of an animator: its state machine's layers and states, rebuilt when a
// layer changes state and refreshed after every update.
class AnimatorLayerPage final : public panekol::Panel, public AsmStateListener, public AsmUpdateListener {
public:
    AnimatorLayerPage();
    ~AnimatorLayerPage() override;

    void Attach(GOCAnimator* component);
    void Detach();
    // Writes the current values of every layer; the tools call it once a frame, since the
    // state machine tells its update listeners only of updates that delivered something.
    void Refresh();

    void OnStateChangeStarted(AsmInstance* instance, int32_t layer) override;
    void OnStateChangeEnded(AsmInstance* instance, int32_t layer) override;
    void OnTeardown(AsmInstance* instance) override;
    void OnLayerUpdated(AsmInstance* instance, int32_t layer) override;

    [[nodiscard]] AnimatorDebugView* GetView() const { return view_; }

private:
    AnimatorDebugView* view_;
    AsmInstance* instance_ = nullptr;
};

}  // namespace rk::anim
