#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/app/computer_match_options.h"
#include "src/app/frame_pacer.h"
#include "src/game/state/game_state.h"
#include "src/game/state/match_records.h"
#include "src/system/stats.h"

namespace Gumo {
class Manager;
class NetPlayPort;
}
namespace Gumo::P2P {
class HeadlessMatch;
class MatchPackSource;
class ScreenInput;
class StagePackSource;
class cGumo2P;
}
namespace app::net {
class MatchingInet_Win;
}

namespace app {

class ReplaySaveThread;

// Makes a seat a computer player of `level` (0..9) with the computer of id seat + 1, on the
// four-block rules when `fourBlock` (the versus kind's four-block seat), else on the blob rules.
void SetComputerSeat(GameState::PlayerSetup* setup, uint32_t seat, int32_t level, bool fourBlock);

// How the program names a seat from its setup: the rules it plays ("mixed" in the mixed game,
// else "four-block" or "blob") and its computer level, or "player" for a person's seat.
[[nodiscard]] std::string SeatLabelOfSetup(const GameState::PlayerSetup& setup, bool mixedGame);

// Closes the scene's recorded match when the scene has not, and starts putting its replay
// into the replay store file: the save says where it went (or why it did not) once finished.
// Null when nothing was recorded, which is said at once.
[[nodiscard]] std::unique_ptr<ReplaySaveThread> SaveMatchReplay(Gumo::P2P::cGumo2P* scene, const char* storeFile);

// The program's main job for now: one match between two computer players on the match
// scene, run by the legacy task frame. It prints a progress line every few seconds of game
// time, prints the result, puts the replay into the replay store and asks the application to
// end with 0 (or 1 when the match could not be played).
class ComputerMatch {
public:
    // Game time between two progress lines.
    static constexpr uint32_t kProgressTicks = 600;
    // A game still running after this much game time is stopped and decided by the rules.
    static constexpr uint32_t kMaxGameTicks = 60 * 60 * 20;
    // Frames the scene gets to finish its end sequence once the game is decided.
    static constexpr uint32_t kEndGraceFrames = 60 * 10;
    // Frames the whole match may take, whatever the speed: past it the match is given up
    // with a message and exit status 1 (a game is stopped at kMaxGameTicks long before).
    static constexpr uint32_t kMaxMatchFrames = kMaxGameTicks + 60 * 60;
    // Logic ticks per frame without a display, so that the headless run ends soon.
    static constexpr float kHeadlessSpeed = 32.0f;
    // Without a display, offline and with no capture: the most task frames of a wait after
    // play that one program frame steps.
    static constexpr uint32_t kSequenceStepsPerFrame = 32;
    // Online, the time-outs that cut a silent machine (the match sequence held at a step
    // barrier, a player held waiting for the other seat, records left unacknowledged) are
    // counted in game frames and meant as real time. A headless machine therefore plays one
    // game frame per 60th of a second while its sequence waits at a barrier, once a seat has
    // not moved for this many game frames, or while more than kOnlineRunAheadRecords of its
    // own records are not yet acknowledged; otherwise it runs at the headless speed.
    static constexpr uint32_t kOnlineStuckTicks = 60;
    static constexpr uint32_t kOnlineRunAheadRecords = 60;

    ComputerMatch(const ComputerMatchOptions& options, bool headless);
    ~ComputerMatch();
    ComputerMatch(const ComputerMatch&) = delete;
    ComputerMatch& operator=(const ComputerMatch&) = delete;

    // Plays a blob match against another machine instead: this machine's computer plays
    // `localSeat`, the other seat's operations arrive through the port (which must outlive
    // the match), and the host's seed counts. The room's member records name the seats (the
    // room must outlive the match). Call before the first frame.
    void SetOnline(Gumo::NetPlayPort* port, uint8_t localSeat, const net::MatchingInet_Win* room);
    // The match's stage backgrounds bring their packs in through `source` (it must outlive the
    // match), for a program that left them on disk; without one they are all loaded. Call
    // before the first frame.
    void SetStagePacks(Gumo::P2P::StagePackSource* source) { stagePacks_ = source; }
    // The same for the packs of some game kinds only, which the match holds while it runs.
    void SetGameKindPacks(Gumo::P2P::MatchPackSource* source) { gameKindPacks_ = source; }

    // Once a frame, before the legacy task frame runs: one task frame of the match, or
    // several of a wait after play when nobody watches or hears it (StepsSequenceAhead).
    void Frame();
    [[nodiscard]] bool HasBegun() const { return begun_; }
    [[nodiscard]] bool IsDone() const { return done_; }
    // The manager decided the game or play was stopped; the end sequence may still be running.
    [[nodiscard]] bool IsGameOver() const { return decided_ || stopped_; }
    [[nodiscard]] int32_t GetExitCode() const { return exitCode_; }
    // The replay's save, still running once the match is done: whoever ends the program
    // finishes it (its line is the match's last). Null when there is none; the match finishes
    // one nobody took when it goes.
    [[nodiscard]] std::unique_ptr<ReplaySaveThread> TakeReplaySave();

private:
    void Begin();
    void Watch();
    void StepMatchTasks();
    [[nodiscard]] bool StepsSequenceAhead() const;
    [[nodiscard]] static bool IsVoiceHeard();
    // Without a display: the game's speed for this frame, and the real time it takes.
    void PaceHeadless(Gumo::Manager* manager);
    [[nodiscard]] bool IsWaitingForOtherMachine(Gumo::Manager* manager, bool playing);
    void PrintProgress(uint32_t tick);
    // Online, once the host's seed has arrived: the seats by their players' names, the seed.
    void PrintOnlineStart();
    [[nodiscard]] static uint32_t MatchFrame(const Gumo::Manager* manager);
    [[nodiscard]] static uint32_t LastLossFrame(const Gumo::Manager* manager);
    void NoteDecision(Gumo::Manager* manager);
    void GiveUp();
    void Finish();
    void SaveReplay();
    // The command line asked to view a saved replay instead of playing a match.
    [[nodiscard]] bool IsReplayView() const { return !options_.replayFile.empty(); }
    // Reads the replay to view into replayImage_; false with a message when there is none.
    [[nodiscard]] bool LoadReplay();
    [[nodiscard]] std::string SeatName(uint32_t seat) const;

    ComputerMatchOptions options_;
    bool headless_;
    bool stepsAhead_;  // nobody watches or hears the match: see StepsSequenceAhead
    Gumo::NetPlayPort* online_ = nullptr;
    const net::MatchingInet_Win* room_ = nullptr;
    Gumo::P2P::StagePackSource* stagePacks_ = nullptr;
    Gumo::P2P::MatchPackSource* gameKindPacks_ = nullptr;
    uint8_t localSeat_ = 0;
    bool startPrinted_ = false;
    // The match's statistics sessions and the primary user's trophies; declared before the
    // match, which reports to them until it ends.
    std::unique_ptr<Stats> stats_;
    std::unique_ptr<SaveMatchRecorder> recorder_;
    // The person watching a replay in the window: the playback controls and the battle history
    // take their keys and pads (declared before the match, which reads them until it ends).
    std::unique_ptr<Gumo::P2P::ScreenInput> viewer_;
    std::unique_ptr<Gumo::P2P::HeadlessMatch> match_;
    bool begun_ = false;
    bool done_ = false;
    int32_t exitCode_ = 0;
    bool decided_ = false;    // the manager ended the game
    int32_t winnerSeat_ = -1;  // the seat of the manager's winner; -1 a draw
    bool stopped_ = false;  // stopped at the game-time limit
    uint32_t endFrames_ = 0;
    uint32_t framesRun_ = 0;
    uint32_t lastTick_ = 0;
    uint32_t endTick_ = 0;  // the match's frame at which the game was decided or stopped
    uint32_t nextProgress_ = kProgressTicks;
    uint32_t scores_[2] = {0, 0};
    uint32_t seatFrames_[2] = {0, 0};
    uint32_t stuckTicks_[2] = {0, 0};  // game frames each seat has not moved for
    FramePacer waitPacer_;
    std::vector<uint8_t> replayImage_;
    uint32_t replaySlot_ = 0;
    std::unique_ptr<ReplaySaveThread> replaySave_;
};

}  // namespace app
