#include "src/overlay/gumo2p/hud/win_star_2p.h"

#include <cstdio>

namespace Gumo::P2P {
namespace {

constexpr uint32_t kSides = 2;

}  // namespace

WinStar2p::WinStar2p(WinStarView* view, uint32_t setsToWin, uint32_t gamesToWinSet)
    : view_(view), setsToWin_(setsToWin), gamesToWinSet_(gamesToWinSet), setMode_(setsToWin >= 2) {
    const uint32_t first = gamesToWinSet == 1 ? kStarsOneLeft : gamesToWinSet == 2 ? kStarsTwoLeft : kStarsManyLeft;
    starLayers_ = {first, first + 1};
}

void WinStar2p::Setup(uint32_t leftNumber, uint32_t rightNumber, uint32_t leftSets, uint32_t rightSets) {
    if (view_ == nullptr) return;
    view_->SetVisible(kWinBase, true);
    if (!setMode_) {
        for (uint32_t layer : {kSetLeft, kSetRight, kSet}) view_->SetVisible(layer, false);
    } else {
        const uint32_t numbers[kSides] = {leftNumber, rightNumber};
        for (uint32_t side = 0; side < kSides; ++side) {
            const uint32_t layer = side == 0 ? kSetLeft : kSetRight;
            std::array<char, 16> pattern{};
            std::snprintf(pattern.data(), pattern.size(), "PRM_%up", numbers[side] + 1);
            view_->Play(layer, "loop");
            view_->ApplyPattern(layer, pattern.data());
            view_->SetVisible(layer, true);
        }
        view_->SetVisible(kSet, true);
        view_->SetCastText(kSet, "set_l", TwoDigitCount(leftSets).data());
        view_->SetCastText(kSet, "set_r", TwoDigitCount(rightSets).data());
    }
    for (uint32_t side = 0; side < kSides; ++side) {
        if (gamesToWinSet_ >= kManyGamesPerSet) view_->SetCastText(starLayers_[side], kWinCountCast, "0");
        view_->SetVisible(starLayers_[side], true);
        view_->Play(starLayers_[side], "loop01");
    }
}

// With few games a set, each win lights its own star ("in01", "in02"); past the stars the
// layer has there is nothing more to light. With many, one star counts the wins.
void WinStar2p::AddWin(uint32_t side) {
    if (side >= kSides) return;
    const uint32_t won = ++gamesWon_[side];
    if (view_ == nullptr) return;
    if (gamesToWinSet_ >= kManyGamesPerSet) {
        view_->Play(starLayers_[side], "in01");
        view_->SetCastText(starLayers_[side], kWinCountCast, PlainCount(won).data());
        return;
    }
    if (won > gamesToWinSet_) return;
    std::array<char, 16> animation{};
    std::snprintf(animation.data(), animation.size(), "in%02u", won);
    view_->Play(starLayers_[side], animation.data());
}

void WinStar2p::UpdateCountText(uint32_t side, uint32_t* setWins) {
    if (setWins == nullptr) return;
    *setWins = *setWins + 1 > setsToWin_ ? setsToWin_ : *setWins + 1;
    if (view_ != nullptr) view_->SetCastText(kSet, side == 0 ? "set_l" : "set_r", TwoDigitCount(*setWins).data());
}

bool WinStar2p::ShowMatchPoint() {
    if (view_ == nullptr) return true;
    if (view_->IsVisible(kMatch) || view_->IsVisible(kMatchBase)) return true;
    for (uint32_t layer : {kMatchBase, kMatch}) ShowInThenLoop(*view_, layer);
    for (uint32_t side = 0; side < kSides; ++side) {
        const bool wonOne = gamesToWinSet_ == 2 && gamesWon_[side] > 0;
        view_->Play(starLayers_[side], wonOne ? "match_point02" : "match_point01");
    }
    return true;
}

void WinStar2p::HideMatchPoint() {
    if (view_ == nullptr) return;
    view_->SetVisible(kMatch, false);
    view_->SetVisible(kMatchBase, false);
}

void WinStar2p::Reset() {
    gamesWon_ = {};
    if (view_ == nullptr) return;
    view_->SetVisible(kWinBase, true);
    HideMatchPoint();
    for (uint32_t side = 0; side < kSides; ++side) {
        view_->Play(starLayers_[side], "loop01");
        if (gamesToWinSet_ >= kManyGamesPerSet) view_->SetCastText(starLayers_[side], kWinCountCast, "0");
    }
}

void WinStar2p::ResetForRound() {
    Reset();
    if (view_ == nullptr || !setMode_) return;
    view_->SetCastText(kSet, "set_l", "00");
    view_->SetCastText(kSet, "set_r", "00");
}

void WinStar2p::SetIconPattern(uint32_t side, bool blob) {
    if (view_ == nullptr) return;
    const uint32_t layer = side == 1 ? kBoostRight : kBoostLeft;
    const int32_t crop = blob ? 0 : 1;
    view_->SetCastCrop(layer, "icon01", crop);
    view_->SetCastCrop(layer, "icon02", crop);
}

void WinStar2p::SetIconVisible(uint32_t side, bool visible) {
    if (view_ != nullptr) view_->SetVisible(side == 1 ? kBoostRight : kBoostLeft, visible);
}

}  // namespace Gumo::P2P
