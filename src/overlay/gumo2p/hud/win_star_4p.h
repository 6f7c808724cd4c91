#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/gumo2p/hud/win_star_view.h"

namespace Gumo::P2P {

// The win counts of up to four players by display position: stars for the games won in the
// set, the sets won, and a match-point banner for each player one game short of the match.
class WinStar4p {
public:
    static constexpr uint32_t kPositions = 4;
    // Each position's layers, at position x kLayersPerPosition + one of these.
    enum Layer : uint32_t {
        kPlayer = 0,
        kSetBase = 1,
        kWinBase = 2,
        kStarsOne = 3,
        kStarsTwo = 4,
        kStarsMany = 5,
        kBoostBase = 6,
        kMatchBase = 7,
        kMatch = 8,
        kMask = 9,
        kLayersPerPosition = 10,
    };

    WinStar4p(WinStarView* view, uint32_t setsToWin, uint32_t gamesToWinSet);

    // The layers for the set-up; each player's layer takes the set pattern of the game kind.
    void Setup(uint32_t playerCount, int32_t gameKind);
    void AddWin(uint32_t position);
    void UpdateCountText(uint32_t position, uint32_t* setWins);
    void ShowMatchPoint();
    void Reset();
    void ResetForRound();
    void SetPlayerValue(uint32_t position, uint32_t setsWon);
    // The boost icons of a position: the blob or the four-block pattern, shown or hidden.
    void SetIconPattern(uint32_t position, bool blob);
    void SetIconVisible(uint32_t position, bool visible);

    [[nodiscard]] uint32_t GetGamesWon(uint32_t position) const {
        return position < kPositions ? gamesWon_[position] : 0;
    }
    // The set pattern a game kind gives the players' layers; null for a kind without one.
    [[nodiscard]] static const char* SetPatternOf(int32_t gameKind);
    [[nodiscard]] static uint32_t LayerOf(uint32_t position, Layer layer) { return position * kLayersPerPosition + layer; }

private:
    [[nodiscard]] uint32_t StarLayer(uint32_t position) const;
    void WriteSets(uint32_t position, uint32_t sets);

    WinStarView* view_;
    uint32_t setsToWin_;
    uint32_t gamesToWinSet_;
    bool setMode_;
    std::array<uint32_t, kPositions> gamesWon_{};
    std::array<uint32_t, kPositions> setsWon_{};
};

}  // namespace Gumo::P2P
