#pragma once
#include <cstdint>
#include <memory>

namespace rk::game {
class GameManager;
}

namespace Gumo::P2P {

// The in-match pause and result menu as the match scene reaches it: the HUD above the scene
// fills its maker into a match's part makers, and a match with displays makes one menu.
class MatchMenu {
public:
    virtual ~MatchMenu() = default;
    // Opens the menu of a kind for a player (a pause, or the end of a match).
    virtual void Open(uint32_t player, uint32_t kind, bool soundsPaused) = 0;
    // Opens a result menu in its closed pose (while the replay is saved).
    virtual void OpenClosed(uint32_t player, uint32_t kind) = 0;
    virtual void Reset() = 0;
    virtual void Close() = 0;
    [[nodiscard]] virtual bool IsOpen() const = 0;
    // The entry reported to the match; 0 while none.
    [[nodiscard]] virtual uint32_t GetResult() const = 0;
    // Takes an entry as if the player had chosen it (a match no one plays at the screen).
    virtual void ChooseEntry(uint32_t entry) = 0;
    // One frame, with the buttons the services report.
    virtual void Step() = 0;
    // Puts its state machine in a state; a state it does not have is ignored.
    virtual void SetState(uint32_t /*state*/) {}

    // What the people at the screen read of it. Whether a kind of menu is a result menu (else
    // a pause).
    [[nodiscard]] virtual bool IsResultKind(uint32_t /*kind*/) const { return false; }
    // The kind opened last.
    [[nodiscard]] virtual uint32_t GetKind() const { return 0; }
    // Its list takes their keys: open, grown in and not yet leaving.
    [[nodiscard]] virtual bool TakesKeys() const { return false; }
    // The position of the list's cursor, and the entry listed at a position (0 for none).
    [[nodiscard]] virtual int32_t GetCursor() const { return -1; }
    [[nodiscard]] virtual uint32_t GetEntry(uint32_t /*index*/) const { return 0; }
};

// Makes the menu of a match whose windows are drawn in `game` (none drawn when null). Null
// leaves a match with its headless answers.
using MatchMenuMaker = std::unique_ptr<MatchMenu> (*)(rk::game::GameManager* game);

}  // namespace Gumo::P2P
