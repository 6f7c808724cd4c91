#include "src/overlay/main_menu/online_menu_state.h"

namespace {

int32_t g_ratingMode = OnlineMenuState::kNoRatingMode;

}  // namespace

void OnlineMenuState::SetRatingMode(int32_t mode) { g_ratingMode = mode; }
int32_t OnlineMenuState::GetRatingMode() { return g_ratingMode; }
void OnlineMenuState::Reset() { g_ratingMode = kNoRatingMode; }
