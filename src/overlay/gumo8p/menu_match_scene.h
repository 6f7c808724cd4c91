#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/overlay/gumo8p/headless_match.h"

#include "src/system/task_base.h"

namespace rk::game {
class GameManager;
}
class GameState;

namespace Gumo::P2P {

class HeadlessMatch;
class MenuMatchPlayer;
class ScreenInput;

// A match plays on a game-state record of its own. A tournament's match hands its result to
// the tournament's bracket through the program's record: the two seats' winner bits, games
// and sets won are copied into `program` (the rest of their setups stays as the bracket left
// it). A match of any other play context hands nothing back.
void HandBackTournamentResult(const GameState& match, GameState* program);

// The scene task of the match scenes the menus send players to (two players, three or more,
// and the mixed game's two). At its first frame with a player installed it builds the match
// the menus set up, then steps it once a frame and prints its start and its result; the
// people pause it with their pause key and answer its pause and result menus themselves. Once
// the match is left the scene sequence goes where their choice leads, but for a retry, which
// begins the same match again on this scene. It prints each game's result and the games each
// seat has won so far. When the scene changes under it (an error screen, the program's end)
// the match ends with the task.
class MenuMatchScene final : public TaskBase {
public:
    static constexpr uint16_t kGroup = 1;

    explicit MenuMatchScene(TaskBase* parent, bool endless = false);
    ~MenuMatchScene() override;
    void Update() override;

    // The scene sequence's creator of the match scenes.
    [[nodiscard]] static TaskBase* Create(TaskBase* parent, rk::game::GameManager* manager);
    // The creator of the endless scenes, whose matches play on the endless scene.
    [[nodiscard]] static TaskBase* CreateEndless(TaskBase* parent, rk::game::GameManager* manager);

    [[nodiscard]] HeadlessMatch* GetMatch() const { return match_.get(); }
    [[nodiscard]] bool IsGameDecided() const { return match_ != nullptr && gameFinished_; }

private:
    friend class MenuMatchPlayer;

    void Begin();
    [[nodiscard]] bool TakeViewedReplay(HeadlessMatch::Setup* setup);
    void Watch();
    [[nodiscard]] bool HoldsPlay();
    void KeepDrawLists(bool kept);
    [[nodiscard]] bool IsInPlay() const;
    void NoteResult();
    void NoteMenus();
    void NoteReplaySaved();
    void Leave();
    void End();
    // The player goes first: the match goes with it as it stands.
    void Drop();
    [[nodiscard]] std::string SeatName(uint32_t seat) const;

    MenuMatchPlayer* player_ = nullptr;
    bool endless_ = false;
    bool drawListsKept_ = false;  // the draw lists stay as the held frame of play left them
    bool lent_ = false;          // the host's records are open for the match
    uint32_t returnScene_ = 0;
    bool gameFinished_ = false;  // the manager's game was decided at the last frame
    bool replaySaved_ = false;
    size_t menusOpened_ = 0;
    bool pauseOpen_ = false;
    int32_t menuCursor_ = -1;    // -1 while no menu is open
    uint32_t playFrames_ = 0;    // the match's frames in play
    std::unique_ptr<ScreenInput> people_;
    std::vector<uint8_t> viewedReplay_;  // the replay being watched, kept while its match lives
    std::unique_ptr<HeadlessMatch> match_;
};

// The match scenes are made by MenuMatchScene.
void RegisterMenuMatchScenes();
// The endless scenes (the solo endless games, the winning streak, the endless games of three
// or four and the mixed endless scene) too.
void RegisterMenuEndlessScenes();

}  // namespace Gumo::P2P
