#include "src/overlay/gumo2p/effect/effect_2p.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "src/game/gumo/gumo_sprite_table.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/effect/all_clear_task.h"
#include "src/overlay/gumo2p/effect/blob_effect_task.h"
#include "src/overlay/gumo2p/effect/chain_font_task.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/effect/fire_effect_task.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"
#include "src/overlay/gumo2p/field/klotan_scene_displays.h"
#include "src/overlay/gumo2p/field/named_texture.h"
#include "src/overlay/gumo2p/effect/ojama_effect_task.h"
#include "src/overlay/gumo2p/effect/result_font_task.h"
#include "src/system/random.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kSmokePuffs = 4;

}  // namespace

Effect2P::Effect2P(TaskBase* owner) : Effect2PRequests(owner) {}

Effect2P* Effect2P::GetInstance() { return dynamic_cast<Effect2P*>(Effect::Base::GetCurrent()); }

// --- Four-block notices ----------------------------------------------------------------------

void Effect2P::RequestPerfectClear(uint8_t player) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestPerfectClear(player);
}

void Effect2P::RequestLevelUp(uint8_t player) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestLevelUp(player);
}

void Effect2P::RequestKlotanFall(uint8_t player, uint16_t piece, Vec2 position, uint32_t /*a*/, uint32_t /*b*/) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestKlotanFall(player, piece, position);
}

// --- Attacks --------------------------------------------------------------------------------

bool Effect2P::AimProjectile(uint8_t from, uint8_t to, TailLaunch* launch) const {
    const Field2PBase* sender = Display(from);
    const Field2PBase* receiver = Display(to);
    if (sender == nullptr || receiver == nullptr || RulesPlayer(from) == nullptr || RulesPlayer(to) == nullptr ||
        from >= kPlayers) {
        return false;
    }
    launch->start = sender->GetAnchor();
    launch->target = receiver->GetAnchor();
    launch->size = sender->GetOffset().x;
    return true;
}

void Effect2P::CreateGumoProjectile(uint8_t from, uint8_t to, const Vec2* cell, uint32_t flight, uint32_t power,
                                    uint32_t colour) {
    TailLaunch aim;
    PlayerRecord* r = Record(from);
    if (!AimProjectile(from, to, &aim) || r == nullptr) return;
    const uint32_t tint = colour % kFireColours;
    TaskBase* attacker = RulesPlayer(from);
    FireEffectGumoTask* task = gumoAttacks_[from].Reuse(
        attacker, [tint](FireEffectGumoTask& parked) { parked.RelaunchInColour(tint); },
        [&] { return new FireEffectGumoTask(attacker, from, tint); });
    if (task == nullptr) return;
    if (r->fires[tint] < UINT8_MAX) ++r->fires[tint];
    const Vec2 start = cell != nullptr ? Display(from)->CellToScreen(*cell) : aim.start;
    task->CreateDraw(TailLaunch::ForAttack(start, aim.target, power, flight, aim.size, tint));
}

void Effect2P::CreateKlotProjectile(uint8_t from, uint8_t to, const Vec2* cell, uint32_t flight, uint32_t power) {
    constexpr uint32_t kColour = 0;
    TailLaunch aim;
    PlayerRecord* r = Record(from);
    if (!AimProjectile(from, to, &aim) || r == nullptr) return;
    TaskBase* attacker = RulesPlayer(from);
    FireEffectKlotTask* task = klotAttacks_[from].Reuse(
        attacker, [](FireEffectKlotTask& parked) { parked.RelaunchInColour(kColour); },
        [&] { return new FireEffectKlotTask(attacker, from, kColour); });
    if (task == nullptr) return;
    if (r->fires[kColour] < UINT8_MAX) ++r->fires[kColour];
    const KlotanSceneDisplays* displays = KlotanDisplays();
    const Vec2 start =
        cell != nullptr && displays != nullptr ? displays->BlockCellToScreen(*Display(from), *cell) : aim.start;
    task->CreateDraw(TailLaunch::ForAttack(start, aim.target, power, flight, aim.size, kColour));
}

void Effect2P::PrepareRulesPlayerEffects(uint8_t player, TaskBase* rules, Field2PBase* display) {
    Effect2PRequests::PrepareRulesPlayerEffects(player, rules, display);
    if (player >= kPlayers) return;
    FillParkedAttacks(gumoAttacks_[player], rules, player);
    FillParkedAttacks(klotAttacks_[player], rules, player);
}

void Effect2P::RequestAttackGumo(uint8_t from, uint8_t target, Vec2 position, uint32_t flight, uint32_t power,
                                 uint32_t colour) {
    CreateGumoProjectile(from, target, &position, flight, power, colour);
}

void Effect2P::RequestAttackGumo2(uint8_t from, uint8_t target, uint32_t flight, uint32_t power, uint32_t colour) {
    CreateGumoProjectile(from, target, nullptr, flight, power, colour);
}

void Effect2P::RequestAttackKlot(uint8_t from, uint8_t target, Vec2 cell, uint32_t flight, uint32_t /*rows*/,
                                 uint32_t power) {
    CreateKlotProjectile(from, target, &cell, flight, power);
}

void Effect2P::RequestAttackKlot2(uint8_t from, uint8_t target, uint32_t flight, uint32_t power, uint32_t /*colour*/) {
    CreateKlotProjectile(from, target, nullptr, flight, power);
}

void Effect2P::RequestFireHitGumo2(uint8_t player, Vec2 position, uint32_t colour, int32_t /*kind*/) {
    CreateFireHitAt(TailEffectTask::kBlobTrail, Display(player), position, colour);
}

// --- Blobs ----------------------------------------------------------------------------------

void Effect2P::RequestPopEffect(uint8_t player, Vec2 position, uint32_t kind) {
    if (!BounceBurst(player, position)) Burst(player, position, kind, true);
}

void Effect2P::RequestPopEffect2(uint8_t player, Vec2 position, uint32_t kind) {
    if (!BounceBurst(player, position)) Burst(player, position, kind, false);
}

void Effect2P::RequestFeverTimeAdd(uint8_t player, Vec2 position) {
    Field2PBase* display = Display(player);
    if (display == nullptr) return;
    for (uint32_t i = 0; i < kSmokePuffs; ++i) new FeverTimeAddEffSmokeTask(Owner(), display, position, i);
}

}  // namespace Gumo::P2P
