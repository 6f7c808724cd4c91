#include "src/overlay/main_menu/online_menu_state.h"

#include "src/ui/outgame_context.h"

void OnlineMenuState::SetRatingMode(int32_t mode) { app::ui::OutgameContext::Current().ratingMode = mode; }
int32_t OnlineMenuState::GetRatingMode() { return app::ui::OutgameContext::Current().ratingMode; }
void OnlineMenuState::SetScoreRankingWord(int32_t word) { app::ui::OutgameContext::Current().scoreRankingWord = word; }
int32_t OnlineMenuState::GetScoreRankingWord() { return app::ui::OutgameContext::Current().scoreRankingWord; }
void OnlineMenuState::Reset() {
    app::ui::OutgameContext::Current().ratingMode = kNoRatingMode;
    app::ui::OutgameContext::Current().scoreRankingWord = kDefaultScoreRankingWord;
}
