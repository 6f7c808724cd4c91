#pragma once
#include <cstdint>

#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/tiny_fsm.h"
#include "engine/core/object/referenced_object.h"
#include "src/system/game/game_modes.h"

namespace rk::game {
class GameManager;
}

namespace app::game {

class GameMode;

// The application's top level ("app-sequence"): runs the boot, initialize and
// legacy-framework modes one after the other, switching when a mode posts
// MsgAdvanceSequence. A "shutdown" from the legacy framework leads back to initialize.
class GameSequence final : public rk::fnd::ReferencedObject, public rk::game::GameManagerListener {
public:
    static constexpr const char* kName = "app-sequence";

    explicit GameSequence(qel::fnd::IAllocator* allocator);
    ~GameSequence() override;

    void Start(rk::game::GameManager* manager);
    void Stop();
    // Once a frame, before the engine's messages are delivered.
    void Tick(float frameTime);
    void OnMessage(rk::game::GameManager* manager, rk::fnd::Message& message) override;

    [[nodiscard]] GameMode* GetCurrentMode() const { return currentMode_; }
    // 0 boot, 1 initialize, 2 legacy framework, 3 restart, -1 stopped.
    [[nodiscard]] int32_t GetStateIndex() const;

    // Runs at the start of every tick (the rules clear their once-per-frame cues there);
    // registered by the rules.
    using FrameStartHook = void (*)();
    static void SetFrameStartHook(FrameStartHook hook);

    // What each legacy framework this sequence makes starts up with (by default nothing).
    void SetStartupTaskMaker(const StartupTaskMaker& maker) { startupMaker_ = maker; }

private:
    using State = rk::game::TinyFsmState;
    using Event = rk::game::TinyFsmEvent;
    State SeqBoot(const Event& event);
    State SeqInitialize(const Event& event);
    State SeqLegacy(const Event& event);
    State SeqRestart(const Event& event);
    // Makes the mode current (releasing the previous one) and begins it.
    void MakeCurrent(GameMode* mode);
    void StopAndReleaseCurrent();
    [[nodiscard]] static bool AdvanceId(const Event& event, uint32_t* id);

    rk::game::TinyFsm fsm_;
    rk::game::GameManager* gameManager_ = nullptr;
    GameMode* currentMode_ = nullptr;
    State pendingState_;
    StartupTaskMaker startupMaker_;
};

}  // namespace app::game
