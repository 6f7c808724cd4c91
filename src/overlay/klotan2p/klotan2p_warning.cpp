#include "src/overlay/klotan2p/klotan2p_warning.h"

#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/gumo_sprite.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan2p/klotan2p_field.h"

namespace Klotan::P2P {
namespace {
constexpr float kFullLevel = 31.0f;
}  // namespace

WarningOjama2P::WarningOjama2P(Field2P* display, int32_t gaugeIndex, float scale)
    : Gumo::P2P::WarningOjama2P(display, gaugeIndex, scale), display_(display), gauge_(gaugeIndex) {
    if (KlotanDisplays* displays = KlotanDisplays::GetCurrent()) displays->GetTables().SetupOjamaWarningRenders(scale);
}

bool WarningOjama2P::UsesBlockIcons() const {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager != nullptr && manager->GetGameKind() == Gumo::kKindBigBang) return true;
    if (GetGameState()->playContext == Gumo::kContextSpecialRules && display_->GetPlayerIndex() == 1) {
        return PlaysKlotan(0);
    }
    return !AnyBlobPlayer();
}

Gumo::OjamaGauge::GumoOjamaGaugeBase* WarningOjama2P::FindGauge() const {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const Gumo::Player::GumoPlayerBase* player =
        manager != nullptr ? manager->GetPlayer(display_->GetPlayerIndex(), kSelectorRules) : nullptr;
    return player != nullptr ? player->GetOjamaGauge(gauge_) : nullptr;
}

void WarningOjama2P::DrawBlockIcons(const uint32_t* slots, uint32_t count, const Gumo::Vec2* at) {
    KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    if (displays == nullptr) return;
    Graphic& g = *Graphic::GetInstance();
    g.BindTexture(displays->GetTexture(KlotanDisplays::kTextureBlockSkin));
    const BlockSpriteTables& tables = displays->GetTables();
    const float scale = tables.GetWarningScale();
    for (uint32_t n = 0; n < count; ++n) {
        const uint32_t kind = slots[n];
        if (kind < 1 || kind > kKinds) continue;
        const BlockCellRect& icon = tables.GetWarningIcon(BlockIconOf(kind));
        const float w = icon.width * scale;
        const float h = icon.height * scale;
        // The largest icon stands half its height higher than the row.
        const float lift = kind == 1 ? h * 0.5f : 0.0f;
        tables.DrawOjamaWarningIcon(g, at[n].x - w * 0.5f, at[n].y - h - lift, BlockIconOf(kind));
    }
}

void WarningOjama2P::Draw(void* /*context*/) {
    const Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = FindGauge();
    if (gauge == nullptr) return;
    const uint32_t* slots = gauge->GetIcons();
    if (slots[0] == 0) return;
    const RowLook look = ComputeRow(gauge->GetDisplayScale(), gauge->GetAppearRatio());
    if (!Gumo::P2P::BeginFieldDraw(*display_, look.start)) return;
    Graphic& g = *Graphic::GetInstance();
    const float grey = static_cast<float>(look.greyLevel) / kFullLevel;
    g.SetColor(grey, grey, grey);
    const int32_t kind = GetGameState()->gameKind;
    Gumo::Vec2 at[kIcons];
    const uint32_t count =
        PlaceIcons(slots, look.step, kind == Gumo::kKindSkillBattle || kind == Gumo::kKindSkillBattleBoss, at);
    if (UsesBlockIcons()) {
        DrawBlockIcons(slots, count, at);
    } else {
        const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
        g.BindTexture(scene != nullptr ? scene->GetSkinTexture() : nullptr);
        Gumo::P2P::ImmediateSpriteSink sink(g);
        for (uint32_t n = 0; n < count; ++n) DrawIcon(sink, slots[n], at[n], look.depth);
    }
    g.BindTexture(nullptr);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.PopMatrix(1);
}

}  // namespace Klotan::P2P
