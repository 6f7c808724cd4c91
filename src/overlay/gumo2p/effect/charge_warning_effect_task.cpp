#include "src/overlay/gumo2p/effect/charge_warning_effect_task.h"

#include <array>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/ui/outgameobject/layout_cast_helpers.h"

namespace Gumo::P2P {
namespace {

constexpr const char* kPhaseAnimations[] = {"in", "loop", "out"};
constexpr uint32_t kFieldsOnScreen = 2;

}  // namespace

ChargeWarningEffectTask::Placing ChargeWarningEffectTask::PlacingOf(int32_t gameKind, uint32_t side) {
    const char* family = "classic";
    if (gameKind == kKindParty) family = "party";
    if (gameKind == kKindSkillBattle || gameKind == kKindSkillBattleBoss) family = "ability_duel";
    const std::string fields = std::to_string(kFieldsOnScreen) + "p";
    return {"Layout_" + std::string(family) + "_" + fields,
            std::string(family) + "_" + fields + "_" + std::to_string(side) + "p"};
}

ChargeWarningEffectTask::ChargeWarningEffectTask(Field2PBase* display, rk::game::GameManager* game)
    : BaseChargeWarningEffTask(kTaskGroup, display) {
    if (display == nullptr || !layout_.Create(this, game, kProject, kScene)) return;
    const GameState::MatchSettings* settings = GetGameState();
    const int32_t kind = settings != nullptr ? settings->gameKind : kKindNormal;
    const uint32_t side = (display->GetPlayerIndex() & 1u) + 1u;
    const Placing placing = PlacingOf(kind, side);
    const Vec2 at = FindPlacingPoint(layout_.GetProject(), placing.scene, placing.layer, kPlacingCast);
    const Vec2& scale = display->GetInnerRect().cellScale;
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    // Where the full-sized layout puts it, scaled with the fields about the screen's centre.
    PlaceLayoutScene(player, at.x * scale.x, -at.y * scale.y, scale.x, scale.y);
    player->SetPriority(kDrawPriority);
    // This task advances the scene, so that a phase change sees the frame its animation ended.
    player->flags |= OrvanitePlayerBase::kPaused;
    player->SetVisible(false);
}

ChargeWarningEffectTask::~ChargeWarningEffectTask() { layout_.Release(); }

void ChargeWarningEffectTask::Start(uint32_t kind) {
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    if (player == nullptr || kind > kOut) return;
    player->SetVisible(true);
    phase_ = kind;
    player->PlayAnimationAllByName(kPhaseAnimations[kind], true);
    active_ = true;
}

void ChargeWarningEffectTask::Update() {
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    if (!active_ || player == nullptr || player->IsHidden()) return;
    if (!player->AreAnimationsEnded()) {
        player->Update();
        return;
    }
    if (phase_ == kIn) {
        phase_ = kLoop;
        player->PlayAnimationAllByName(kPhaseAnimations[kLoop], true);
    } else if (phase_ == kOut) {
        player->SetVisible(false);
        active_ = false;
    }
}

}  // namespace Gumo::P2P
