#pragma once
#include <cstdint>

#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}

namespace app::game {

// Runs the application's legacy per-frame work inside the engine's game step: a game object
// of layer 1 (the "PreSim1" group) updated in phases 0 and 2, and a step listener that
// deletes the tasks killed anywhere in the step before the next one begins.
class FrameworkBridge final : public rk::game::GameObject, public rk::game::GameStepListener {
public:
    static constexpr int32_t kLayer = 1;
    static constexpr uint32_t kLinkLossLimit = 900;  // 15 seconds of failing link checks

    // The services of phase 0, in the order they run. Tests replace them to watch the order.
    struct Services {
        bool (*platformExists)();
        void (*platformUpdate)();
        void (*frameMonitorUpdate)();
        void (*inputUpdate)();
        void (*soundUpdate)();
        void (*fileUpdate)();
        void (*storageUpdate)();
        bool (*networkIsActive)();
        void (*networkUpdate)();
        bool (*networkHasPendingResult)();
        bool (*networkIsLocalSession)();
        bool (*networkIsLinkAlive)();
        void (*networkNotifyTimeout)();
        void (*networkPostUpdate)();
        void (*loadingUpdate)();
        void (*systemServices)();
        bool (*colorManagerExists)();
        void (*colorManagerUpdate)();
        void (*sceneSequenceUpdate)(rk::game::GameManager* manager, void* context);
        void* sceneSequenceContext;
    };
    [[nodiscard]] static const Services& DefaultServices();
    // Null restores the defaults.
    static void SetServices(const Services* services);

    [[nodiscard]] static const rk::game::GameObjectClass* GetClassRecordStatic();
    [[nodiscard]] static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);

    explicit FrameworkBridge(qel::fnd::IAllocator* allocator);
    ~FrameworkBridge() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void PostGameStep(rk::game::GameManager* manager, const rk::game::GameStepContext& context) override;

    // The per-phase work: phase 0 the legacy frame, phase 2 the end-of-step work.
    void OnStep(uint32_t phase);

    // Process-wide count of failing link checks in a local session.
    [[nodiscard]] static uint32_t GetLinkLossCount();
    static void SetLinkLossCount(uint32_t count);

private:
    void WatchNetworkSession();

    rk::game::GameManager* gameManager_ = nullptr;
};

// Both legacy screens are always displayed.
[[nodiscard]] bool IsScreenDisplayed(int32_t screen, bool result);
void ShowBothScreensUnless(bool keep);

}  // namespace app::game
