#include "src/overlay/gumo2p/field/warning_ojama_2p.h"

#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"
#include "src/overlay/gumo2p/field/klotan_scene_displays.h"
#include "src/overlay/gumo2p/field/mixed_kind.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {
namespace {

// Rest and raised points of a gauge's row, by seat parity: the second gauge of a fever
// player slides the other way.
constexpr Vec2 kSlide[2][2] = {{{0, 0}, {-32, -30}}, {{0, 0}, {32, -30}}};
constexpr float kSkillBattleLift = 60.0f;
constexpr float kGreyRange = 15.0f;
constexpr float kGreyBase = 16.0f;
constexpr float kFullLevel = 31.0f;
constexpr uint16_t kSetupKlotanBit = 0x4000;

bool PlaysKlotan(Manager& manager, uint32_t player) {
    const GameState::PlayerSetup* setup = manager.GetPlayerSetup(player);
    return setup != nullptr && (setup->klotLevel & kSetupKlotanBit) != 0;
}

}  // namespace

WarningOjama2P::WarningOjama2P(GumoField2P* field, int32_t gaugeIndex, float displayScale)
    : WarningOjama2PBase(field, field->GetScreen()),
      field_(field),
      gaugeIndex_(gaugeIndex),
      displayScale_(displayScale == 0.0f ? 1.0f : displayScale) {
    SetPriority(kPriority);
    // The block icons are set up whatever this row draws: the first row decides their scale.
    if (KlotanSceneDisplays* displays = BlockIconDisplays()) displays->SetupWarningBlocks(displayScale_);
}

KlotanSceneDisplays* WarningOjama2P::BlockIconDisplays() {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    return scene != nullptr ? scene->GetKlotanDisplays() : nullptr;
}

bool WarningOjama2P::UsesBlockIcons() const {
    Manager* manager = Manager::GetCurrent();
    if (manager == nullptr || manager->GetGameKind() == kKindBigBang) return false;
    // Mixed fields draw their own row, whose icons follow the mixed rules.
    if (IsMixedKind(manager->GetGameKind())) return false;
    const GameState::MatchSettings* state = GetGameState();
    if (state->playContext == kContextSpecialRules && field_->GetPlayerIndex() == 1) {
        return PlaysKlotan(*manager, 0);
    }
    for (uint32_t p = 0; p < static_cast<uint32_t>(state->playerCount); ++p) {
        if (PlaysKlotan(*manager, p)) return true;
    }
    return false;
}

void WarningOjama2P::SetIconSize(float width, float height) {
    iconWidth_ = width;
    iconHeight_ = height;
    rowWidth_ = width * kIcons;
}

OjamaGauge::GumoOjamaGaugeBase* WarningOjama2P::GetOjamaGauge() const {
    const Player::GumoPlayerBase* player = field_->GetPlayer();
    return player != nullptr ? player->GetOjamaGauge(gaugeIndex_) : nullptr;
}

WarningOjama2P::RowLook WarningOjama2P::ComputeRow(float g, float r) const {
    RowLook look;
    const Vec2& fieldSize = field_->GetInnerRect().fieldSize;
    look.start.x = (fieldSize.x * field_->GetScale().x + iconWidth_) * 0.5f - rowWidth_ * 0.5f * g;
    const Vec2* slide = GetIconTable();
    const Vec2 from = slide[gaugeIndex_ == 0 ? 0 : 1];
    const Vec2 to = slide[gaugeIndex_ == 0 ? 1 : 0];
    look.start.x += from.x + (to.x - from.x) * r;
    look.start.y += from.y + (to.y - from.y) * r;
    look.step = g * iconWidth_;
    const float shown = gaugeIndex_ == 0 ? r : 1.0f - r;
    look.greyLevel = static_cast<uint32_t>((1.0f - shown) * kGreyRange + kGreyBase);
    look.depth = kRaisedDepth * shown;
    return look;
}

const Vec2* WarningOjama2P::GetIconTable() const { return kSlide[field_->GetDisplaySlot() & 1u]; }

void WarningOjama2P::BindIconTexture() {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    app::ui::OutgameContext::CurrentGraphic()->BindTexture(scene != nullptr ? scene->GetSkinTexture() : nullptr);
}

uint32_t WarningOjama2P::PlaceIcons(const uint32_t* slots, float step, bool skillBattle, Vec2 out[kIcons]) const {
    uint32_t n = 0;
    for (; n < kIcons && slots[n] != 0; ++n) {
        if (slots[n] == kUnitKind) {
            out[n] = {(step + unitSpacing_) * static_cast<float>(n) + unitOrigin_.x, unitOrigin_.y};
        } else {
            out[n] = {step * static_cast<float>(n) + position_.x, position_.y};
        }
        if (skillBattle) out[n].y -= kSkillBattleLift;
    }
    return n;
}

void WarningOjama2P::DrawIcon(SpriteSink& sink, uint32_t kind, Vec2 at, float depth) const {
    if (kind < 1 || kind > kKinds) return;
    const CellRect& rect = GetWarningIconTable()[kind - 1];
    float width = iconWidth_;
    float height = iconHeight_;
    if (kind == 1) {
        width = iconWidth_ / kAuthoredCellWidth * rect.width;
        height = iconHeight_ / kAuthoredCellHeight * rect.height;
    }
    DrawCellQuad(sink, rect, at.x - iconWidth_ * 0.5f, at.y - height, depth, width, height);
}

bool WarningOjama2P::GetIconPosition(Vec2* out, uint32_t index) const {
    const OjamaGauge::GumoOjamaGaugeBase* gauge = GetOjamaGauge();
    if (out == nullptr || gauge == nullptr || index >= kIcons) return false;
    const uint32_t* slots = gauge->GetIcons();
    const RowLook look = ComputeRow(gauge->GetDisplayScale(), gauge->GetAppearRatio());
    if (!BeginFieldDraw(*field_, look.start)) return false;
    Vec2 at[kIcons];
    const uint32_t count = PlaceIcons(slots, look.step, IsSkillBattleKind(), at);
    app::ui::OutgameContext::CurrentGraphic()->PopMatrix(1);
    if (index >= count) return false;
    *out = at[index];
    return true;
}

bool WarningOjama2P::IsSkillBattleKind() {
    const int32_t kind = GetGameState()->gameKind;
    return kind == kKindSkillBattle || kind == kKindSkillBattleBoss;
}

void WarningOjama2P::Draw(void* /*context*/) {
    const OjamaGauge::GumoOjamaGaugeBase* gauge = GetOjamaGauge();
    if (gauge == nullptr) return;
    const uint32_t* slots = gauge->GetIcons();
    if (slots[0] == 0) return;
    const RowLook look = ComputeRow(gauge->GetDisplayScale(), gauge->GetAppearRatio());
    if (!BeginFieldDraw(*field_, look.start)) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    const float grey = static_cast<float>(look.greyLevel) / kFullLevel;
    g.SetColor(grey, grey, grey);
    Vec2 at[kIcons];
    const uint32_t count = PlaceIcons(slots, look.step, IsSkillBattleKind(), at);
    KlotanSceneDisplays* blocks = UsesBlockIcons() ? BlockIconDisplays() : nullptr;
    if (blocks != nullptr) {
        blocks->DrawWarningBlocks(slots, count, at);
    } else {
        BindIconTexture();
        ImmediateSpriteSink sink(g);
        for (uint32_t n = 0; n < count; ++n) DrawIcon(sink, slots[n], at[n], look.depth);
    }
    g.BindTexture(nullptr);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.PopMatrix(1);
}

}  // namespace Gumo::P2P
