#include "src/overlay/gumo2p/hud/win_star_4p.h"

#include "src/game/rules/game_kind.h"

namespace Gumo::P2P {
WinStar4p::WinStar4p(WinStarView* view, uint32_t setsToWin, uint32_t gamesToWinSet)
    : view_(view), setsToWin_(setsToWin), gamesToWinSet_(gamesToWinSet), setMode_(setsToWin > 1) {}

uint32_t WinStar4p::StarLayer(uint32_t position) const {
    const Layer stars = gamesToWinSet_ == 1 ? kStarsOne : gamesToWinSet_ == 2 ? kStarsTwo : kStarsMany;
    return LayerOf(position, stars);
}

const char* WinStar4p::SetPatternOf(int32_t gameKind) {
    if (gameKind == kKindGumoVersusKlotan) return "PRM_classic";
    if (gameKind == kKindSwap) return "PRM_swap";
    if (gameKind == kKindMixed7 || gameKind == kKindMixed8 || gameKind == kKindMixedActive) return "PRM_mix";
    return nullptr;
}

void WinStar4p::Setup(uint32_t playerCount, int32_t gameKind) {
    if (view_ == nullptr) return;
    const char* pattern = SetPatternOf(gameKind);
    for (uint32_t p = 0; p < kPositions; ++p) {
        if (pattern != nullptr) view_->ApplyPattern(LayerOf(p, kPlayer), pattern);
        for (Layer stars : {kStarsOne, kStarsTwo, kStarsMany}) view_->SetVisible(LayerOf(p, stars), false);
        view_->SetVisible(StarLayer(p), true);
        view_->SetVisible(LayerOf(p, kSetBase), setMode_);
        view_->SetVisible(LayerOf(p, kBoostBase), false);
        view_->SetVisible(LayerOf(p, kPlayer), p < playerCount);
        WriteSets(p, setsWon_[p]);
    }
    Reset();
}

// One game a set lights its star; two light the first and then the second; a third win in
// such a set has no star left to light. Three or more count the wins on one star.
void WinStar4p::AddWin(uint32_t position) {
    if (position >= kPositions) return;
    const uint32_t before = gamesWon_[position]++;
    if (view_ == nullptr) return;
    const uint32_t layer = StarLayer(position);
    if (gamesToWinSet_ == 1) {
        view_->Play(layer, "in01");
    } else if (gamesToWinSet_ == 2) {
        if (before == 0) {
            view_->ClearQueue(layer);
            view_->Queue(layer, "in01");
            view_->Queue(layer, "loop02");
        } else if (before == 1) {
            view_->ClearQueue(layer);
            view_->Play(layer, "in02");
        }
    } else {
        view_->ClearQueue(layer);
        view_->Queue(layer, "in01");
        view_->Queue(layer, "loop01");
        view_->SetCastText(layer, kWinCountCast, PlainCount(gamesWon_[position]).data());
    }
}

void WinStar4p::WriteSets(uint32_t position, uint32_t sets) {
    if (view_ == nullptr) return;
    view_->SetCastText(LayerOf(position, kPlayer), "sysf_set", TwoDigitCount(sets).data());
}

void WinStar4p::UpdateCountText(uint32_t position, uint32_t* setWins) {
    if (setWins == nullptr || position >= kPositions) return;
    *setWins = *setWins + 1 > setsToWin_ ? setsToWin_ : *setWins + 1;
    WriteSets(position, *setWins);
}

void WinStar4p::ShowMatchPoint() {
    if (view_ == nullptr) return;
    for (uint32_t p = 0; p < kPositions; ++p) {
        if (gamesWon_[p] + 1 != gamesToWinSet_ || setsWon_[p] + 1 != setsToWin_) continue;
        const uint32_t layers[] = {LayerOf(p, kMatchBase), LayerOf(p, kMatch), LayerOf(p, kMask)};
        bool hidden = true;
        for (uint32_t layer : layers) hidden = hidden && !view_->IsVisible(layer);
        if (!hidden) continue;
        for (uint32_t layer : layers) ShowInThenLoop(*view_, layer);
    }
}

void WinStar4p::Reset() {
    gamesWon_ = {};
    if (view_ == nullptr) return;
    for (uint32_t p = 0; p < kPositions; ++p) {
        view_->Play(StarLayer(p), "loop01");
        if (gamesToWinSet_ >= kManyGamesPerSet) view_->SetCastText(StarLayer(p), kWinCountCast, "0");
        for (Layer layer : {kMatchBase, kMatch, kMask}) view_->SetVisible(LayerOf(p, layer), false);
    }
}

void WinStar4p::ResetForRound() {
    Reset();
    for (uint32_t p = 0; p < kPositions; ++p) WriteSets(p, 0);
}

void WinStar4p::SetPlayerValue(uint32_t position, uint32_t setsWon) {
    if (position < kPositions) setsWon_[position] = setsWon;
}

void WinStar4p::SetIconPattern(uint32_t position, bool blob) {
    if (view_ == nullptr || position >= kPositions) return;
    const int32_t crop = blob ? 0 : 1;
    view_->SetCastCrop(LayerOf(position, kBoostBase), "icon01", crop);
    view_->SetCastCrop(LayerOf(position, kBoostBase), "icon02", crop);
}

void WinStar4p::SetIconVisible(uint32_t position, bool visible) {
    if (view_ != nullptr && position < kPositions) view_->SetVisible(LayerOf(position, kBoostBase), visible);
}

}  // namespace Gumo::P2P
