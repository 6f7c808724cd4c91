#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/gumo2p/hud/win_star_view.h"

namespace Gumo::P2P {

// The games each side has won in the current set of a two-player match, the sets won and the
// match-point banner. The match scene makes it for set matches and resets it when a game
// begins; the manager and the effect interface report wins and set ends to it.
class WinStar2p {
public:
    enum Layer : uint32_t {
        kSetLeft = 0,
        kSetRight = 1,
        kSet = 2,
        kBoostLeft = 3,
        kBoostRight = 4,
        kWinBase = 5,
        kMatchBase = 6,
        kMatch = 7,
        kStarsOneLeft = 8,
        kStarsTwoLeft = 10,
        kStarsManyLeft = 12,
        kLayerCount = 14,
    };

    // `view` may be null (nothing is drawn); the counts are kept all the same.
    WinStar2p(WinStarView* view, uint32_t setsToWin, uint32_t gamesToWinSet);

    // The display's layers for the set-up: the set layers in set mode, the star layers of the
    // games per set. `leftNumber` and `rightNumber` are the sides' player numbers (0 to 7) and
    // the set wins those saved.
    void Setup(uint32_t leftNumber, uint32_t rightNumber, uint32_t leftSets, uint32_t rightSets);
    void AddWin(uint32_t side);
    void UpdateCountText(uint32_t side, uint32_t* setWins);
    bool ShowMatchPoint();
    void HideMatchPoint();
    void Reset();
    void ResetForRound();
    void SetIconPattern(uint32_t side, bool blob);
    void SetIconVisible(uint32_t side, bool visible);

    [[nodiscard]] uint32_t GetGamesWon(uint32_t side) const { return side < 2 ? gamesWon_[side] : 0; }
    [[nodiscard]] bool IsSetMode() const { return setMode_; }
    // Whether the match-point banner shows (never without a view).
    [[nodiscard]] bool IsMatchPointShown() const { return view_ != nullptr && view_->IsVisible(kMatch); }
    // The star layer of a side (left 0, right 1).
    [[nodiscard]] uint32_t GetStarLayer(uint32_t side) const { return starLayers_[side < 2 ? side : 1]; }

private:
    WinStarView* view_;
    uint32_t setsToWin_;
    uint32_t gamesToWinSet_;
    bool setMode_;
    std::array<uint32_t, 2> gamesWon_{};
    std::array<uint32_t, 2> starLayers_{};
};

}  // namespace Gumo::P2P
