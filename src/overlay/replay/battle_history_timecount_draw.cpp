#include "src/overlay/replay/battle_history_timecount_draw.h"

#include "src/graphic/graphic.h"

namespace Gumo::P2P {
namespace {

constexpr uint8_t kTimecountFullAlpha = 255;
constexpr uint32_t kTimecountDrawWhite = 0xFFFFFF;

}  // namespace

BattleHistoryTimecountDraw::BattleHistoryTimecountDraw(TaskBase* owner)
    : DrawList::Obj(owner, static_cast<uint8_t>(DualScreen::GetCurrentScreen())) {
    SetPriority(kDrawPriority);
    SetMode(kModeTime);
}

void BattleHistoryTimecountDraw::Follow(bool playing, uint32_t localFrames) {
    if (playing) SetValue(localFrames);
}

void BattleHistoryTimecountDraw::Draw(void* /*context*/) {
    if (GetTexture() == nullptr) return;
    GfxSetAlpha8(kTimecountFullAlpha);
    GfxColorRgb888(kTimecountDrawWhite);
    GfxBindTexture(GetTexture());
    GfxPushMatrix();
    GfxTranslate2D(kOriginX, kOriginY);
    DrawValue();
    GfxPopMatrix(1);
}

}  // namespace Gumo::P2P
