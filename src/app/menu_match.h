#pragma once
#include <cstdint>
#include <memory>

#include "src/game/match/replay/replay_match_link.h"
#include "src/overlay/gumo2p/menu_match_host.h"
#include "src/overlay/gumo8p/menu_match_player.h"

namespace app {
namespace ui {
class MenuReplayStore;
}

class OpenReplayStore;
class PlayRecordSaver;

// The program's side of the versus matches the menus set up: while it lives, the match scenes
// play them (Gumo::P2P::MenuMatchPlayer), and it lends each match what only the program has:
// the people's keyboard and pads as the input layer reads them, the replay store the people's
// save writes into (opened for each match, and for the menu screens that list the replays),
// and the play records, written into the save as
// soon as the match counts them. It says where a saved replay went and whether the records
// were written.
// The keyboard and pads of the people at the screen as the input layer reads them, for a match
// they play or watch.
[[nodiscard]] std::unique_ptr<Gumo::P2P::ScreenInput> MakeInputLayerPeople();

class MenuMatch final : public Gumo::P2P::MenuMatchHost {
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

    // Every match stops stepping once it has been in play for `frames` frames (0: never).
    void HoldPlayAt(uint32_t frames) { player_.HoldPlayAt(frames); }
    // The replays the matches record are stamped from `first` on, each match's a minute and a
    // clock tick after the one before, instead of from the clock: for a run that must show the
    // same saved replays in the same order every time (the screen tour).
    void StampReplaysFrom(const Gumo::Replay::ReplayStamp& first);
    // The frame kHoldVariable names: 0 when it is unset, and when it is not a frame count
    // (said on standard error).
    [[nodiscard]] static uint32_t HoldFrameFromEnvironment();

    [[nodiscard]] bool IsRunning() const { return player_.IsRunning(); }
    [[nodiscard]] uint32_t GetMatchesPlayed() const { return player_.GetMatchesPlayed(); }
    [[nodiscard]] bool IsInPlay() const { return player_.IsInPlay(); }
    [[nodiscard]] bool IsDemo() const { return player_.IsDemo(); }
    [[nodiscard]] bool IsGameDecided() const { return player_.IsGameDecided(); }
    // The match plays back a replay the menus handed over.
    [[nodiscard]] bool IsWatchingReplay() const;
    using ShownMenu = Gumo::P2P::MenuMatchPlayer::ShownMenu;
    [[nodiscard]] ShownMenu GetShownMenu() const { return player_.GetShownMenu(); }
    // What the match's replay save window asks while it takes the people's keys: nothing, a
    // question (Yes or No) or a notice to be read (OK).
    enum class ReplayWindowAsk : uint8_t { kNone, kQuestion, kNotice };
    [[nodiscard]] ReplayWindowAsk GetReplayWindowAsk() const;

    // What the program lends each match.
    [[nodiscard]] std::unique_ptr<Gumo::P2P::ScreenInput> MakePeople() override;
    [[nodiscard]] Gumo::P2P::MatchPartMakers GetPartMakers() override;
    [[nodiscard]] MatchRecorder* OpenMatchRecords() override;
    void StepReplayStore() override;
    void OnReplaySaved() override;
    void SaveResults(bool retryFailed) override;
    void RunOutReplayStore() override;
    void CloseMatchRecords() override;

private:
    void StampReplay();
    // What opened the menus' replay store before this one made the program's the menus open.
    std::unique_ptr<ui::MenuReplayStore> (*previousStoreOpener_)() = nullptr;
    std::unique_ptr<OpenReplayStore> store_;
    std::unique_ptr<PlayRecordSaver> records_;
    bool fixedStamps_ = false;
    Gumo::Replay::ReplayStamp nextStamp_{};
    const void* stampedRecord_ = nullptr;
    // Last: a match still running goes before what it was lent.
    Gumo::P2P::MenuMatchPlayer player_;
};

}  // namespace app
