#include "src/overlay/klogumo2p/klogumo2p_effect.h"

#include <array>
#include <cmath>
#include <span>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/effect/fire_effect_task.h"
#include "src/overlay/gumo2p/effect/gumo_sun_erase_effect.h"
#include "src/overlay/gumo2p/effect/ojama_effect_task.h"
#include "src/overlay/klogumo2p/klogumo2p_all_clear_font.h"
#include "src/overlay/klogumo2p/klogumo2p_chain_notice.h"
#include "src/overlay/klogumo2p/klogumo2p_field.h"
#include "src/overlay/klogumo2p/klogumo2p_fire.h"
#include "src/overlay/klogumo2p/klogumo2p_field_layer.h"
#include "src/overlay/klogumo2p/klogumo2p_fire_hit.h"
#include "src/overlay/klogumo2p/klogumo2p_game_start_effect_task.h"
#include "src/overlay/klotan2p/klotan2p_block_effect.h"

namespace KloGumo::P2P {
namespace {

using Gumo::Vec2;

constexpr float kBurstCellCentre = 0.5f;
constexpr float kStampSides[Effect2P::kHardDropStampSides] = {-1.0f, 1.0f};
// The inner cloud starts a quarter cell out, the outer one half a cell and four pixels.
constexpr float kStampCellShare[Effect2P::kHardDropStampRings] = {0.25f, 0.5f};
constexpr float kStampRingStep = 4.0f;
constexpr float kStampRowLift = 0.2f;
constexpr float kStampBaseSpeed = 100.0f;
constexpr float kStampRingSpeed = 300.0f;
constexpr float kStampSpeedUnit = 0.01f;
constexpr float kStampHalf = 0.5f;
constexpr uint32_t kLandedParts = 4;

}  // namespace

Effect2P::Effect2P(TaskBase* owner) : Effect2PRequests(owner) {}

Effect2P* Effect2P::GetInstance() { return dynamic_cast<Effect2P*>(Effect::Base::GetCurrent()); }

Gumo::P2P::FireEffectTask* Effect2P::TakeFire(uint8_t from, TaskBase* sender, uint32_t colour) {
    if (from >= kPlayers) return nullptr;
    return mixFires_[from].Reuse(
        sender, [colour](FireEffectMixTask& parked) { parked.RelaunchInColour(colour); },
        [&] { return new FireEffectMixTask(sender, from, colour); });
}

void Effect2P::RequestSquashFire(uint8_t from, uint8_t to, Vec2 cell, uint32_t flight, uint32_t count,
                                 uint32_t counterIndex) {
    Gumo::P2P::Field2PBase* sender = Display(from);
    Gumo::P2P::Field2PBase* target = Display(to);
    TaskBase* rules = RulesPlayer(from);
    if (sender == nullptr || target == nullptr || rules == nullptr || from >= kPlayers) return;
    const Gumo::P2P::TailLaunch launch = Gumo::P2P::TailLaunch::ForAttack(
        sender->CellToScreen(cell), target->GetAnchor(), count, flight, sender->GetOffset().x, counterIndex);
    squashFires_[from].Reuse(
        rules,
        [&launch](SquashFireEffectTask& parked) {
            parked.RelaunchInColour(launch.colour);
            parked.CreateDraw(launch);
        },
        [&] { return new SquashFireEffectTask(rules, from, launch); });
}

KloGumoField2P* Effect2P::MixedDisplay(uint8_t player) const { return dynamic_cast<KloGumoField2P*>(Display(player)); }

// Blobs in the mixed field burst where they stand (bouncing under the bouncing skin); garbage
// bursts as any other blob.
void Effect2P::RequestPopEffect(uint8_t player, Vec2 position, uint32_t kind) {
    if (!BounceBurst(player, position)) Burst(player, position, kind, false);
}

// A blob crushed by a four-block piece bursts from the centre of its cell.
void Effect2P::RequestPopEffect2(uint8_t player, Vec2 position, uint32_t kind) {
    const Vec2 centre{position.x + kBurstCellCentre, position.y + kBurstCellCentre};
    if (!BounceBurst(player, centre)) Burst(player, centre, kind, false);
}

std::optional<Gumo::Vec2>* Effect2P::ChainPlacing(const KloGumoField2P& display) {
    const uint32_t slot = display.GetDisplaySlot();
    return slot < chainPlacings_.size() ? &chainPlacings_[slot] : nullptr;
}

TaskBase* Effect2P::MakeGameStartTask(TaskBase* scene, rk::game::GameManager* game) {
    return new GameStartEffectTask(scene, game);
}

TaskBase* Effect2P::MakeInfoBoostTask(TaskBase* scene, rk::game::GameManager* game) {
    return new InfoBoostEffectTask(scene, game);
}

void Effect2P::RequestGameStart() {
    Effect2PRequests::RequestGameStart();
    for (uint8_t player = 0; player < kPlayers; ++player) {
        const KloGumoField2P* display = MixedDisplay(player);
        TaskBase* rules = RulesPlayer(player);
        if (display == nullptr || rules == nullptr || chainNotices_[player].TakeParked(rules) != nullptr) continue;
        auto* notice = new ChainEffectTask(rules, *display, nullptr, 0, 0, ChainPlacing(*display));
        chainNotices_[player].Keep(notice);
        if (notice != nullptr) notice->Park();
    }
}

// A turn that has cleared nothing yet shows no notice.
Effect::BaseChainEffectTask* Effect2P::RequestChainStepEffect(uint8_t player, const float* position, uint8_t chain,
                                                              uint8_t lines) {
    const KloGumoField2P* display = MixedDisplay(player);
    TaskBase* rules = RulesPlayer(player);
    if (display == nullptr || rules == nullptr || (chain == 0 && lines == 0)) return nullptr;
    std::optional<Gumo::Vec2>* placing = ChainPlacing(*display);
    if (player >= kPlayers) return new ChainEffectTask(rules, *display, position, chain, lines, placing);
    return chainNotices_[player].Reuse(
        rules, [&](ChainEffectTask& parked) { parked.Restart(*display, position, chain, lines, placing); },
        [&] { return new ChainEffectTask(rules, *display, position, chain, lines, placing); });
}

void Effect2P::RequestFloorDropEffect(uint8_t player, float column, float row) {
    KloGumoField2P* display = MixedDisplay(player);
    if (display == nullptr) return;
    const Gumo::P2P::FieldDrawFrame& frame = display->GetInnerRect();
    const Vec2& scale = display->GetScale();
    const Vec2 cell{frame.cellScale.x * scale.x, frame.cellScale.y * scale.y};
    const Vec2 half{display->GetOffset().x * kStampHalf, display->GetOffset().y * kStampHalf};
    const float centreX = std::floor(cell.x * column * frame.cellSize.x) + display->GetPosition().x;
    const float floorY = std::floor((row + kStampRowLift) * cell.y * frame.cellSize.y) + display->GetPosition().y;
    for (float side : kStampSides) {
        for (uint32_t ring = 0; ring < kHardDropStampRings; ++ring) {
            const auto k = static_cast<float>(ring);
            const Vec2 at{(frame.cellSize.x * kStampCellShare[ring] + kStampRingStep * k) * cell.x * side + centreX,
                          (1.0f - k) * cell.y + floorY};
            const float speed = (k * kStampRingSpeed + kStampBaseSpeed) * half.x * side * kStampSpeedUnit;
            new Gumo::P2P::OjamaStampEffTask(display, at, speed, half, GetEffectTexture(kEffectTexture));
        }
    }
}

void Effect2P::RequestAllClearFont(uint8_t player) {
    StartOverPlayer<AllClearFontTask>(player, GetEffectTexture(kAllClearTexture));
}

void Effect2P::RequestSunEraseEffect(uint8_t player, Vec2 cell) {
    Gumo::P2P::Field2PBase* display = Display(player);
    if (display == nullptr) return;
    auto* ring = new Gumo::P2P::GumoSunEraseEffect1(display);
    ring->Setup(display, cell, GetEffectTexture(kSunEraseTexture));
}

void Effect2P::RequestFireHit(uint8_t /*attacker*/, uint8_t target, uint32_t /*chain*/, uint32_t /*colour*/,
                              uint32_t /*value*/) {
    ShowMixFireHit(target);
}

void Effect2P::RequestFireHitGumo(uint8_t player) {
    PlayerRecord* record = Record(player);
    if (record == nullptr || record->fireHitTimer != 0 || Display(player) == nullptr) return;
    record->fireHitTimer = kFireHitPause;
    ShowMixFireHit(player);
}

void Effect2P::ShowMixFireHit(uint8_t player) {
    Gumo::P2P::Field2PBase* display = Display(player);
    if (display == nullptr || player >= kPlayers) return;
    if (FireHitEffectMixTask1* parked = mixFireHits_[player].TakeParked(display); parked != nullptr) {
        parked->Restart(display->GetAnchor());
        return;
    }
    mixFireHits_[player].Keep(new FireHitEffectMixTask1(display, display->GetAnchor()));
}

void Effect2P::PrepareKeptEffects(uint8_t player, Gumo::P2P::Field2PBase* display) {
    // The mixed field's hits are its own, its glows and pieces the blob manager's.
    PrepareGlowsAndPieces(player, display);
    if (display == nullptr || player >= kPlayers) return;
    mixFireHits_[player].Fill([&] {
        auto* hit = new FireHitEffectMixTask1(display, display->GetAnchor());
        hit->ParkUnused();
        return hit;
    });
}

void Effect2P::PrepareRulesPlayerEffects(uint8_t player, TaskBase* rules, Gumo::P2P::Field2PBase* display) {
    Effect2PRequests::PrepareRulesPlayerEffects(player, rules, display);
    if (player >= kPlayers) return;
    FillParkedAttacks(mixFires_[player], rules, player);
}

void Effect2P::RequestBlockDrop(uint8_t player, Vec2 /*position*/) {
    KloGumoField2P* display = MixedDisplay(player);
    const FieldGumo2P* layer = display != nullptr ? display->GetFieldLayer() : nullptr;
    Gumo::Player::GumoPlayerBase* rules = display != nullptr ? display->GetPlayer() : nullptr;
    Gumo::Field::GumoFieldBase* field = rules != nullptr ? rules->GetField() : nullptr;
    Gumo::Operate::IOperate* operate = rules != nullptr ? rules->GetOperate() : nullptr;
    if (layer == nullptr || field == nullptr || operate == nullptr || player >= kPlayers) return;
    // The piece's parts still stand on the cells it came to rest on; the blocks it left there
    // are the grid's (the objects the landing made may be gone by a later request).
    std::array<Klotan::P2P::KloBlockDropEffTask::CellOnScreen, kLandedParts> cells{};
    uint32_t count = 0;
    for (uint32_t i = 0; i < operate->GetPartCount() && count < kLandedParts; ++i) {
        const Gumo::Obj::GumoObjBase* part = operate->GetPart(i);
        const Gumo::Field::Cell* grid = part != nullptr ? field->GetCell(part->GetColumn(), part->GetRow()) : nullptr;
        const Gumo::Obj::GumoObjBase* block = grid != nullptr ? grid->object : nullptr;
        Klotan::P2P::KloBlockDropEffTask::CellOnScreen& cell = cells[count];
        if (block != nullptr && layer->PlaceBlockOnScreen(*block, &cell.lowerLeft, &cell.size)) ++count;
    }
    if (count == 0) return;
    const std::span<const Klotan::P2P::KloBlockDropEffTask::CellOnScreen> landed(cells.data(), count);
    static_cast<void>(blockDrops_[player].Reuse(
        display, [&](Klotan::P2P::KloBlockDropEffTask& parked) { parked.Restart(landed); },
        [&] { return new Klotan::P2P::KloBlockDropEffTask(display, landed); }));
}

}  // namespace KloGumo::P2P
