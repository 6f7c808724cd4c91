#pragma once
#include <cstdint>
#include <memory>

#include "engine/framework/game/game_object_handle.h"
#include "src/game/match/replay/save_dialog.h"

namespace rk::game {
class GameManager;
}

namespace app::ui::ReplayDlg {

class ReplaySaveDialog;

// The replay save sequence's questions and notices on the system message window: a question
// asks Yes or No, a notice waits for OK, the writing and deleting notices show the busy
// indicator until the sequence closes them. A request made while the window is still leaving
// is shown once it has left. Without its window (it was killed) the port agrees, as a match
// without a screen does.
class ReplaySaveDialogPort final : public Gumo::Replay::SaveDialog {
public:
    // Makes the window in the match's game (none without one: the port then agrees, as a
    // match with no screen does); the window goes with the port.
    explicit ReplaySaveDialogPort(rk::game::GameManager* manager);
    ~ReplaySaveDialogPort() override;
    ReplaySaveDialogPort(const ReplaySaveDialogPort&) = delete;
    ReplaySaveDialogPort& operator=(const ReplaySaveDialogPort&) = delete;

    // The maker a drawn match takes its replay dialog from.
    [[nodiscard]] static std::unique_ptr<Gumo::Replay::SaveDialog> Make(rk::game::GameManager* game);
    // The window's button mode for a kind of request.
    [[nodiscard]] static uint32_t ModeOf(Kind kind);

    void Open(Kind kind, uint32_t count, uint32_t limit) override;
    void Close() override;
    // No window enters or leaves, and no request waits to be shown.
    [[nodiscard]] bool IsIdle() const override;
    // The button that closed the shown request (Yes, No or OK); none until it has closed.
    [[nodiscard]] Answer GetAnswer() const override;

    [[nodiscard]] ReplaySaveDialog* GetWindow() const;

private:
    // Shows the waiting request once the window is ready and has left; the sequence polls
    // the port once a frame, which is when this runs.
    void ShowPending() const;

    rk::game::GameObjectHandle window_;
    Gumo::Replay::AgreeingSaveDialog agreeing_;
    struct Request {
        Kind kind = Kind::kSaved;
        uint32_t count = 0;
        uint32_t limit = 0;
    };
    mutable Request pending_;
    mutable bool hasPending_ = false;
    mutable bool shown_ = false;  // a request of ours is on the window
};

}  // namespace app::ui::ReplayDlg
