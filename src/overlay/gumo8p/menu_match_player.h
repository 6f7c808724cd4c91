#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace Gumo::P2P {

class HeadlessMatch;
class MenuMatchHost;
class MenuMatchScene;

// Plays the versus matches the menus set up on the match scenes, for as long as it lives: each
// match scene that starts builds its match from the game state as character select and the
// settings left it (the people's seats read their pads, the computers think), its displays
// drawn, and ends it when the scene changes (MenuMatchScene). Without a player the match
// scenes stand empty. It keeps what outlasts one match: the generator words, the frame play is
// held at and the count of matches played; the program lends each match what only it has
// through the host. One player is installed at a time; a later one stands in for an earlier
// one until it goes.
class MenuMatchPlayer {
public:
    // `firstSeed` is the first match's generator word; every later match takes the next one,
    // so a run plays the same matches for the same keys. The host outlives the player.
    MenuMatchPlayer(MenuMatchHost& host, uint32_t firstSeed);
    // A match still running goes with the player, as it stood.
    ~MenuMatchPlayer();
    MenuMatchPlayer(const MenuMatchPlayer&) = delete;
    MenuMatchPlayer& operator=(const MenuMatchPlayer&) = delete;

    // The player the match scenes play for; null when none lives.
    [[nodiscard]] static MenuMatchPlayer* GetInstalled();

    // Every match stops stepping once it has been in play for `frames` frames (0: never) and
    // says so once ("match: held in play at frame N"); its screen stays as it stood.
    void HoldPlayAt(uint32_t frames) { holdAt_ = frames; }
    [[nodiscard]] uint32_t GetHoldFrame() const { return holdAt_; }

    [[nodiscard]] bool IsRunning() const { return GetMatch() != nullptr; }
    // The running match; null while none runs.
    [[nodiscard]] HeadlessMatch* GetMatch() const;
    [[nodiscard]] uint32_t GetMatchesPlayed() const { return played_; }
    // The running match's play has begun and goes on.
    [[nodiscard]] bool IsInPlay() const;
    // The running match is the title's demo, with a computer in every seat.
    [[nodiscard]] bool IsDemo() const;
    // The running match's game has been decided (false while none runs).
    [[nodiscard]] bool IsGameDecided() const;

    // The replay the menus chose to be watched (a copy is kept): the next match scene to begin
    // with the match settings set for replay viewing plays it back, once.
    void SetViewedReplay(std::span<const uint8_t> image) { viewedReplay_.assign(image.begin(), image.end()); }
    [[nodiscard]] bool HasViewedReplay() const { return !viewedReplay_.empty(); }

    // The match's menu whose list takes the people's keys: none, the pause menu or a result menu.
    enum class ShownMenu : uint8_t { kNone, kPause, kResult };
    [[nodiscard]] ShownMenu GetShownMenu() const;

private:
    friend class MenuMatchScene;

    MenuMatchHost& host_;
    MenuMatchPlayer* previous_;
    MenuMatchScene* scene_ = nullptr;  // the scene whose match runs
    uint32_t nextSeed_;
    uint32_t played_ = 0;
    uint32_t holdAt_ = 0;
    std::vector<uint8_t> viewedReplay_;
};

}  // namespace Gumo::P2P
