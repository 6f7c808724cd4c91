#include "src/overlay/klogumo2p/klogumo2p_warning.h"

#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/klogumo2p/klogumo2p_displays.h"
#include "src/overlay/klogumo2p/klogumo2p_field.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/ui/outgame_context.h"

namespace KloGumo::P2P {
namespace {

using Gumo::Vec2;

// The mixed row stays where it is whatever the gauge's appear ratio.
constexpr Vec2 kNoSlide[2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
constexpr float kFullLevel = 31.0f;

}  // namespace

WarningOjama2P::WarningOjama2P(KloGumoField2P* field, int32_t gaugeIndex)
    : Gumo::P2P::WarningOjama2P(field, gaugeIndex, 1.0f) {
    SetIconSize(kIconWidth, kIconHeight);
}

void WarningOjama2P::SetIconSize(float width, float height) {
    Gumo::P2P::WarningOjama2P::SetIconSize(width, height);
    iconSize_ = {width, height};
}

void WarningOjama2P::SetPosition(float x, float y) {
    Gumo::P2P::WarningOjama2P::SetPosition(x, y);
    position_ = {x, y};
}

void WarningOjama2P::SetDisplayScale(float scale) {
    SetIconSize(kIconWidth * scale, kIconHeight * scale);
    displayScale_ = scale;
}

bool WarningOjama2P::GetIconPosition(Vec2* /*out*/, uint32_t /*index*/) const { return false; }

const Vec2* WarningOjama2P::GetIconTable() const { return kNoSlide; }

bool WarningOjama2P::UsesBlockIcons() const {
    const uint32_t count = GetGameState()->playerCount;
    for (uint32_t p = 0; p < count; ++p) {
        if (Klotan::P2P::PlaysKlotan(p)) return true;
    }
    return false;
}

void WarningOjama2P::BindIconTexture() {
    app::ui::OutgameContext::CurrentGraphic()->BindTexture(GetBlockSkinTexture());
}

uint32_t WarningOjama2P::PlaceRow(const uint32_t* slots, float step, Vec2 out[kIcons]) const {
    uint32_t n = 0;
    for (; n < kIcons && slots[n] != 0; ++n) out[n] = {step * static_cast<float>(n) + position_.x, position_.y};
    return n;
}

// The rectangles come from the sheet that is bound: the block sheet's own warning icons.
void WarningOjama2P::DrawIcon(uint32_t kind, Vec2 at, float depth) const {
    const KloGumoDisplays* displays = KloGumoDisplays::GetCurrent();
    if (displays == nullptr || kind < 1 || kind > kKinds) return;
    const Klotan::P2P::BlockCellRect& icon = displays->GetTables().GetWarningIcon(SheetIconOf(kind));
    const float left = at.x - iconSize_.x * 0.5f;
    const float top = at.y - iconSize_.y;
    app::ui::OutgameContext::CurrentGraphic()->DrawTexBox(left, top, left + iconSize_.x, top + iconSize_.y, depth,
                                                          icon.x, icon.y, icon.width, icon.height);
}

void WarningOjama2P::Draw(void* /*context*/) {
    const Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = GetOjamaGauge();
    if (gauge == nullptr) return;
    const uint32_t* slots = gauge->GetIcons();
    const RowLook look = ComputeRow(gauge->GetDisplayScale(), gauge->GetAppearRatio());
    if (!Gumo::P2P::BeginFieldDraw(*GetField(), look.start)) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    const float grey = static_cast<float>(look.greyLevel) / kFullLevel;
    g.SetColor(grey, grey, grey);
    if (blockStyleFixed_ == 0) blockStyle_ = UsesBlockIcons() ? 1 : 0;
    BindIconTexture();
    Vec2 at[kIcons];
    const uint32_t count = PlaceRow(slots, look.step, at);
    for (uint32_t n = 0; n < count; ++n) DrawIcon(slots[n], at[n], look.depth);
    g.BindTexture(nullptr);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.PopMatrix(1);
}

}  // namespace KloGumo::P2P
