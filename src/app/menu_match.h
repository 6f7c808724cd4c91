#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Gumo {
class Manager;
}

namespace Gumo::P2P {
class HeadlessMatch;
class ScreenInput;
}

namespace app {

class OpenReplayStore;
class PlayRecordSaver;

// The versus match the menus set up, played on the scene they asked for: when one of the
// match scenes runs, the match is built from the game state as character select and the
// settings left it (the people's seats read their pads, the computers think), its displays
// drawn; it runs beside the scene and prints its start and its result. The people pause it
// with their pause key and answer its pause and result menus themselves: the replay goes into
// the replay store when they save it there (through the match's replay save window), and
// once the match is left the scene sequence goes where their choice leads, but for a retry,
// which begins the same match again on its scene. It prints each game's result and the games
// each seat has won so far. The results the match counts into the play records are written
// into the save as soon as they are counted.
class MenuMatch {
public:
    // Names the frame of play at which every match stops stepping, so that whoever watches the
    // window (a test reading it back) sees one picture of play, the same for the same keys and
    // seed; unset or 0, matches are played out.
    static constexpr const char* kHoldVariable = "FALLBLOCK_MATCH_HOLD_FRAME";

    // `firstSeed` is the first match's generator word; every later match of the run takes the
    // next one, so a run plays the same matches for the same keys.
    explicit MenuMatch(uint32_t firstSeed);
    ~MenuMatch();
    MenuMatch(const MenuMatch&) = delete;
    MenuMatch& operator=(const MenuMatch&) = delete;

    // Once a frame after the scene sequence's update, outside the legacy task frame.
    void Frame();

    // Every match stops stepping once it has been in play for `frames` frames (0: never) and
    // says so once ("match: held in play at frame N"); its screen stays as it stood.
    void HoldPlayAt(uint32_t frames) { holdAt_ = frames; }
    // The frame kHoldVariable names: 0 when it is unset, and when it is not a frame count
    // (said on standard error).
    [[nodiscard]] static uint32_t HoldFrameFromEnvironment();

    // The scenes a versus match of the menus plays on.
    [[nodiscard]] static bool IsMatchScene(uint32_t scene);
    [[nodiscard]] bool IsRunning() const { return match_ != nullptr; }
    [[nodiscard]] uint32_t GetMatchesPlayed() const { return played_; }
    // The running match's play has begun and goes on.
    [[nodiscard]] bool IsInPlay() const;
    // The running match is the title's demo, with a computer in every seat.
    [[nodiscard]] bool IsDemo() const;
    // The running match's game has been decided (false while none runs).
    [[nodiscard]] bool IsGameDecided() const { return match_ != nullptr && gameFinished_; }

    // The match's menu whose list takes the people's keys: none, the pause menu or a result menu.
    enum class ShownMenu : uint8_t { kNone, kPause, kResult };
    [[nodiscard]] ShownMenu GetShownMenu() const;
    // What the match's replay save window asks while it takes the people's keys: nothing, a
    // question (Yes or No) or a notice to be read (OK).
    enum class ReplayWindowAsk : uint8_t { kNone, kQuestion, kNotice };
    [[nodiscard]] ReplayWindowAsk GetReplayWindowAsk() const;

private:
    void Begin(uint32_t scene);
    void Watch();
    void NoteResult();
    static void NoteGamesWon(const Gumo::Manager& manager);
    void Leave();
    void End();
    void NoteReplaySaved();
    void SaveRecords(bool retryFailed);
    void NoteMenus();
    [[nodiscard]] bool HoldsPlay();
    [[nodiscard]] std::string SeatName(uint32_t seat) const;

    uint32_t nextSeed_;
    uint32_t played_ = 0;
    uint32_t scene_ = 0;
    uint32_t returnScene_ = 0;
    bool gameFinished_ = false;  // the manager's game was decided at the last frame
    bool replaySaved_ = false;
    size_t menusOpened_ = 0;
    bool pauseOpen_ = false;
    int32_t menuCursor_ = -1;  // -1 while no menu is open
    uint32_t holdAt_ = 0;
    uint32_t playFrames_ = 0;  // the running match's frames in play
    std::unique_ptr<Gumo::P2P::ScreenInput> people_;
    std::unique_ptr<OpenReplayStore> store_;
    std::unique_ptr<PlayRecordSaver> records_;
    std::unique_ptr<Gumo::P2P::HeadlessMatch> match_;
};

}  // namespace app
