#pragma once
#include <cstdint>

#include "engine/core/dev/viewer_base.h"
#include "engine/devtools/sound/sound_viewer_context.h"
#include "engine/framework/dev/viewer_contexts.h"
#include "engine/framework/game/game_listeners.h"

namespace rk::dbg {

class DebugDrawer;

// The "SoundSource" debug display: after every game step it writes each shown sound's cue
// name where the sound plays, in the viewer's colour, or in yellow while the sound is out
// of reach of its nearest listener. It draws only while switched on and given a drawer.
class SoundSourceDisplay final : public dev::ViewerBase,
                                 public game::GameUpdateListener,
                                 public game::GameViewerContextListener,
                                 public SoundViewerContextListener {
public:
    static constexpr const char* kName = "SoundSource";
    static constexpr uint32_t kOutOfReachColor = 0xFFFF00FFu;
    static constexpr float kTextSize = 24.0f;

    // Null when the allocator gives no memory.
    [[nodiscard]] static dev::ViewerBase* Create(qel::fnd::IAllocator* allocator);
    ~SoundSourceDisplay() override;

    void SetOn(bool on) { on_ = on; }
    [[nodiscard]] bool IsOn() const { return on_; }
    void SetDrawer(DebugDrawer* drawer) { drawer_ = drawer; }

    void Draw(float deltaTime);

    void PostUpdate(game::GameManager* manager, const game::StepTiming& timing) override;
    void OnGameManagerAdded(game::GameManager* manager) override;
    void OnGameManagerRemoved(game::GameManager* manager) override;

private:
    explicit SoundSourceDisplay(qel::fnd::IAllocator* allocator) noexcept;

    bool on_ = false;
    DebugDrawer* drawer_ = nullptr;
    SoundViewerContext* sounds_ = nullptr;
    game::GameViewerContext* games_ = nullptr;
};

}  // namespace rk::dbg
