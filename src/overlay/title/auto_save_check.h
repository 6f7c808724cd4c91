#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/game/game_object_handle.h"
#include "src/system/sub_thread_main_loop.h"
#include "src/system/task_base.h"

namespace rk::game {
class GameManager;
}
namespace app::ui {
class UIAutoSaveCheckDialog;
}

// The autosave notice, once a run, between the logo and the title: the note on saving grows
// in over white, holds about two seconds and goes; then a lobby the command line asks to join
// is handed on as an accepted invitation, and the title follows. An invitation being accepted
// meanwhile fades to black and ends the notice (the invitation leads on).
class AutoSaveCheck final : public TaskBase {
public:
    static constexpr uint16_t kGroup = 1;
    static constexpr uint16_t kFadeFrames = 16;
    static constexpr uint32_t kHoldFrames = 121;

    enum State : uint32_t {
        kStateFadeIn = 0,
        kStateOpening = 2,
        kStateHold = 3,
        kStateClose = 4,
        kStateClosing = 5,
        kStateFadeOut = 6,
        kStateLeave = 7,
        kStateLobby = 8,
    };

    // Where a lobby join asked for on the command line goes ("+connect_lobby <id>"): the
    // platform's join-request handler, as an invitation the player accepted would.
    struct LobbyArgument {
        std::string commandLine;
        bool (*join)(uint64_t lobby, uint64_t friendId, void* context) = nullptr;
        void* context = nullptr;
    };
    // A null lobby argument (the program's today) reads no command line; the argument must
    // outlive the task.
    AutoSaveCheck(TaskBase* parent, rk::game::GameManager* manager, const LobbyArgument* lobby = nullptr);
    void Update() override;

    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint32_t GetNextScene() const { return nextScene_; }
    [[nodiscard]] app::ui::UIAutoSaveCheckDialog* GetDialog() const;

private:
    void HandLobbyOn();

    uint32_t state_ = kStateFadeIn;
    uint32_t frame_ = 0;
    const LobbyArgument* lobby_;
    rk::game::GameObjectHandle dialog_;
    uint32_t nextScene_ = 3;
    SubThreadMainLoop::ScopedState loading_{true, false, false};
};

[[nodiscard]] TaskBase* CreateAutoSaveCheck(TaskBase* parent, rk::game::GameManager* manager);
