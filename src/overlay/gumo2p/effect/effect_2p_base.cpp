#include "src/overlay/gumo2p/effect/effect_2p_base.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>

#include "src/game/match/manager/gumo_manager.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/effect/add_chain_font_task.h"
#include "src/overlay/gumo2p/effect/all_clear_font_big_rush_task.h"
#include "src/overlay/gumo2p/effect/all_clear_font_swap_task.h"
#include "src/overlay/gumo2p/effect/all_clear_task.h"
#include "src/overlay/gumo2p/effect/blob_effect_task.h"
#include "src/overlay/gumo2p/effect/charge_warning_effect_task.h"
#include "src/overlay/gumo2p/effect/chain_font_task.h"
#include "src/game/gumo/gumo_sprite_table.h"
#include "src/overlay/gumo2p/effect/draw_state_warm_up.h"
#include "src/overlay/gumo2p/effect/effect_2p.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/effect/fade_draw.h"
#include "src/overlay/gumo2p/effect/fire_effect_task.h"
#include "src/overlay/gumo2p/effect/fire_hit_effect_task.h"
#include "src/overlay/gumo2p/effect/game_start_effect_task.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/effect/gumo_zardo_hajike_eff_task.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"
#include "src/overlay/gumo2p/effect/info_boost_effect_task.h"
#include "src/overlay/gumo2p/field/klotan_scene_displays.h"
#include "src/overlay/gumo2p/field/named_texture.h"
#include "src/overlay/gumo2p/effect/ojama_effect_task.h"
#include "src/overlay/gumo2p/effect/result_font_task.h"
#include "src/overlay/gumo2p/effect/score_eff_task.h"
#include "src/overlay/gumo2p/effect/send_item_eff_task.h"
#include "src/overlay/gumo2p/effect/swap_chain_font_task.h"
#include "src/overlay/gumo2p/effect/party_notice_eff_task.h"
#include "src/overlay/gumo2p/effect/use_item_eff_task.h"
#include "src/game/mode/party_mode.h"
#include "src/game/mode/swap_mode.h"
#include "src/graphic/draw_list.h"
#include "src/system/random.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kHardParts = 8;
constexpr uint32_t kFoldedKindFirst = 9;
constexpr uint32_t kFoldedKindLast = 18;
constexpr uint32_t kFoldedKinds = 5;
constexpr uint32_t kGarbageFireLevel = 6;
constexpr uint32_t kGarbageColour = 6;
constexpr uint32_t kBurstPasses = 2;
constexpr uint32_t kBurstPassStep = 2;
// The skin sheet holds no cells of burst pieces: a piece shows the blob's own cell.
constexpr uint32_t kBurstCellOffset = 0;
constexpr uint32_t kGarbageBurstCell = 22;
constexpr float kGarbageBurstLift = 72.0f;
constexpr int32_t kStampSides[2] = {-1, 1};
constexpr float kStampSteps[4] = {0.0f, 4.0f, 8.0f, 12.0f};
constexpr uint32_t kSwapSides = 2;
constexpr uint32_t kSwapBlobSide = 0;
constexpr int32_t kBouncingSkin = 14;
constexpr uint32_t kScoreFontSlot = 33;
constexpr const char* kScoreFontTexture = "scorevacuum_num_font";
constexpr uint8_t kSecondScreen = 1;
// A count made ahead shows its variant only once started.
constexpr uint32_t kAnyChainFontVariant = 0;

// A cell of the field in pixels from the field's origin, at the display's scale.
Vec2 CellOffset(const Field2PBase& field, Vec2 cell) {
    const FieldDrawFrame& frame = field.GetInnerRect();
    return {cell.x * frame.cellSize.x * field.GetScale().x, cell.y * frame.cellSize.y * field.GetScale().y};
}

// The game the scene makes its layouts through (null without a scene: the program's).
rk::game::GameManager* EffectSceneUiGame() {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    return scene != nullptr ? scene->GetUiGame() : nullptr;
}

}  // namespace

Effect2PBase::Effect2PBase(TaskBase* owner) : owner_(owner), random_(GetGlobalRandomState()) {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    const bool drawn = scene == nullptr || scene->AreDisplaysEnabled();
    for (uint8_t screen = 0; screen < kScreens; ++screen) fades_[screen] = new FadeDraw(owner, screen, drawn);
    warmUp_ = new DrawStateWarmUp(owner, 0, drawn);
}

// The textures are works of the scene and go with it.
Effect2PBase::~Effect2PBase() = default;

void Effect2PBase::ShowGameStart() {
    ScenePort2P* scene = ScenePort2P::GetCurrent();
    if (scene == nullptr || !scene->AreDisplaysEnabled() || startTask_.Get() != nullptr) return;
    for (uint8_t player = 0; player < kPlayers; ++player) {
        TaskBase* rules = RulesPlayer(player);
        Field2PBase* display = Display(player);
        if (rules != nullptr && display != nullptr) PrepareRulesPlayerEffects(player, rules, display);
    }
    startTask_.Set(MakeGameStartTask(scene, scene->GetUiGame()));
}

TaskBase* Effect2PBase::MakeGameStartTask(TaskBase* scene, rk::game::GameManager* game) {
    return new GameStartEffectTask(scene, game, GetGameState()->playContext);
}

TaskBase* Effect2PBase::MakeInfoBoostTask(TaskBase* scene, rk::game::GameManager* game) {
    return new InfoBoostEffectTask(scene, game);
}

void Effect2PBase::ShowInfoBoost() {
    ScenePort2P* scene = ScenePort2P::GetCurrent();
    if (scene == nullptr || !scene->AreDisplaysEnabled() || boostTask_.Get() != nullptr) return;
    boostTask_.Set(MakeInfoBoostTask(scene, scene->GetUiGame()));
}

Effect2PBase* Effect2PBase::GetInstance() {
    Effect::Base* current = Effect::Base::GetCurrent();
    // The effects ask for their manager several times a frame: the blob scene's is known by its
    // exact type, which spares the walk over the class tree that the cross cast takes.
    if (current != nullptr && typeid(*current) == typeid(Effect2P)) return static_cast<Effect2P*>(current);
    return dynamic_cast<Effect2PBase*>(current);
}

uint32_t Effect2PBase::NextRandom(uint16_t n) { return static_cast<uint32_t>(StateQuickRandom(&random_, n)); }

void Effect2PBase::LoadChainFontTextures() {
    const Effect::TextureListRow* rows = Effect::GetChainFontLayoutNames();
    for (uint32_t i = 0; i < kEffectTextures; ++i) {
        delete textures_[i];
        textures_[i] = LoadNamedTexture(owner_, rows[i].name);
    }
    if (warmUp_ != nullptr) warmUp_->SetTextures(textures_);
}

void Effect2PBase::CountDownTimers() {
    for (PlayerRecord& r : records_) {
        if (r.spareTimer > 0) --r.spareTimer;
        if (r.fireHitTimer > 0) --r.fireHitTimer;
    }
    // Most frames park nothing: the counters are walked only after a park.
    if (!parkedAny_) return;
    parkedAny_ = 0;
    for (uint8_t player = 0; player < kPlayers; ++player) {
        for (; parkedPops_[player] > 0; --parkedPops_[player]) LowerPops(player);
        for (uint32_t colour = 0; colour < kFireColours; ++colour) {
            uint8_t& parked = parkedFires_[player][colour];
            for (; parked > 0; --parked) LowerFires(player, static_cast<int32_t>(colour));
        }
    }
}

void Effect2PBase::CountDownPopAtNextTimers(uint8_t player) {
    if (player >= kPlayers) return;
    ++parkedPops_[player];
    parkedAny_ = 1;
}

void Effect2PBase::CountDownFireAtNextTimers(uint8_t player, uint32_t colour) {
    if (player >= kPlayers || colour >= kFireColours) return;
    ++parkedFires_[player][colour];
    parkedAny_ = 1;
}

void Effect2PBase::ClearRecords() {
    std::fill(std::begin(records_), std::end(records_), PlayerRecord{});
    std::fill(std::begin(resultFlags_), std::end(resultFlags_), uint8_t{0});
}

void Effect2PBase::ClearFades() {
    for (FadeDraw* fade : fades_) {
        fade->SetAlpha(0);
        fade->SetPriority(FadeDraw::kStartPriority);
    }
}

void Effect2PBase::SetScreenFade(uint32_t value, uint8_t priority, int32_t player) {
    const auto alpha = static_cast<uint8_t>(std::min<uint32_t>(value, kMostFade));
    fades_[0]->SetPriority(priority);
    fades_[0]->SetAlpha(alpha);
    if (player <= kNoPlayer) return;
    const Field2PBase* display = Display(static_cast<uint8_t>(player));
    if (display == nullptr || display->GetScreen() != kSecondScreen) return;
    fades_[kSecondScreen]->SetPriority(priority);
    fades_[kSecondScreen]->SetAlpha(alpha);
}

uint8_t Effect2PBase::GetScreenFade(uint32_t screen) const { return screen == 0 ? fades_[0]->GetAlpha() : 0; }

void Effect2PBase::RaiseResultFlags() { std::fill(std::begin(resultFlags_), std::end(resultFlags_), uint8_t{1}); }

Field2PBase* Effect2PBase::Display(uint8_t player) const {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    return scene != nullptr ? scene->GetField(player) : nullptr;
}

Effect::BaseChargeWarningEffTask* Effect2PBase::MakeChargeWarning(uint8_t player) const {
    Field2PBase* display = Display(player);
    return display != nullptr ? new ChargeWarningEffectTask(display, EffectSceneUiGame()) : nullptr;
}

Field2PBase* Effect2PBase::DisplayAtSlot(uint8_t displaySlot) const {
    for (uint8_t p = 0; p < kPlayers; ++p) {
        Field2PBase* display = Display(p);
        if (display != nullptr && display->GetDisplaySlot() == displaySlot) return display;
    }
    return nullptr;
}

TaskBase* Effect2PBase::RulesPlayer(uint8_t player) const {
    Manager* manager = Manager::GetCurrent();
    return manager != nullptr ? manager->GetPlayer(player, kRulesPlayerSelector) : nullptr;
}

KlotanSceneDisplays* Effect2PBase::KlotanDisplays() {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    return scene != nullptr ? scene->GetKlotanDisplays() : nullptr;
}

uint32_t Effect2PBase::FallSerial(uint8_t player) const { return player < kPlayers ? records_[player].lastFallTick : 0; }

uint8_t Effect2PBase::LowerPops(uint8_t player) {
    PlayerRecord* r = Record(player);
    if (r == nullptr) return 0;
    if (r->pops > 0) --r->pops;
    return r->pops;
}

uint8_t Effect2PBase::LowerHardParts(uint8_t player) {
    PlayerRecord* r = Record(player);
    if (r == nullptr) return 0;
    if (r->hardParts > 0) --r->hardParts;
    return r->hardParts;
}

uint8_t Effect2PBase::LowerFires(uint8_t player, int32_t index) {
    PlayerRecord* r = Record(player);
    if (r == nullptr || index < 0 || static_cast<uint32_t>(index) >= kFireColours) return 0;
    uint8_t& count = r->fires[index];
    if (count > 0) --count;
    return count;
}

bool Effect2PBase::ChainFontPoint(uint8_t player, Vec2 cell, Field2PBase** field, TaskBase** rules, Vec2* at) const {
    *field = Display(player);
    *rules = RulesPlayer(player);
    if (*field == nullptr || *rules == nullptr || player >= kPlayers) return false;
    const FieldDrawFrame& frame = (*field)->GetInnerRect();
    at->x = cell.x * frame.cellSize.x * (*field)->GetScale().x;
    at->y = cell.y * frame.cellSize.y * (*field)->GetScale().y;
    return true;
}

void Effect2PBase::ShowChainFont(uint8_t player, Vec2 cell, uint32_t chain, uint32_t variant) {
    Field2PBase* field = nullptr;
    TaskBase* rules = nullptr;
    Vec2 at{};
    if (!ChainFontPoint(player, cell, &field, &rules, &at)) return;
    ResTex* font = textures_[kChainFontTexture];
    const auto count = static_cast<uint8_t>(chain);
    // The task is a child of the rules player, so that it goes when the player goes.
    chainFonts_[player].Reuse(
        rules, [&](ChainFontTask& parked) { parked.Restart(field, font, font, at.x, at.y, count, variant); },
        [&] { return new ChainFontTask(rules, field, font, font, at.x, at.y, count, variant); });
}

void Effect2PBase::ShowTaskChainFont(uint8_t player, Vec2 cell, uint32_t chain, std::span<const uint32_t> variants,
                                     uint32_t kind, uint32_t tag) {
    Field2PBase* field = nullptr;
    TaskBase* rules = nullptr;
    Vec2 at{};
    if (kind >= variants.size() || !ChainFontPoint(player, cell, &field, &rules, &at)) return;
    ResTex* font = textures_[kChainFontTexture];
    const auto count = static_cast<uint8_t>(chain);
    const uint32_t variant = variants[kind];
    const auto tagByte = static_cast<uint8_t>(tag);
    taskChainFonts_[player].Reuse(
        rules,
        [&](TaskChainFontTask& parked) { parked.Restart(field, font, font, at.x, at.y, count, variant, tagByte); },
        [&] { return new TaskChainFontTask(rules, field, font, font, at.x, at.y, count, variant, tagByte); });
}

void Effect2PBase::ShowErase(uint8_t player, Vec2 cell, uint32_t groupSize) {
    Field2PBase* display = Display(player);
    if (display == nullptr) return;
    ResTex* texture = textures_[kEffectTexture];
    if (player >= kPlayers) {
        new GumoEraseEffTask(display, cell, groupSize, texture);
        return;
    }
    if (GumoEraseEffTask* parked = eraseGlows_[player].TakeParked(display)) {
        parked->Restart(cell, groupSize, texture);
        return;
    }
    eraseGlows_[player].Keep(new GumoEraseEffTask(display, cell, groupSize, texture));
}

void Effect2PBase::ShowFall(uint8_t player, uint32_t colour, Vec2 cell, uint32_t topRow, uint32_t frames) {
    PlayerRecord* r = Record(player);
    Field2PBase* display = Display(player);
    if (r == nullptr) return;
    r->lastFallTick = MatchTicks();
    if (display == nullptr) return;
    uint32_t kind = colour;
    if (kind >= kFoldedKindFirst && kind <= kFoldedKindLast) kind = (kind - kFoldedKindFirst) % kFoldedKinds + 1;
    const auto top = static_cast<int32_t>(topRow);
    const auto streakFrames = static_cast<uint8_t>(std::min<uint32_t>(frames, 255));
    if (RenewFallStreak(player, display, kind, cell, top, streakFrames)) return;
    KeepFallStreak(player, new GumoFallEffTask(display, player, r->lastFallTick, kind, cell, top, streakFrames));
}

bool Effect2PBase::RenewFallStreak(uint8_t player, Field2PBase* display, uint32_t kind, Vec2 cell, int32_t topRow,
                                   uint8_t frames) {
    const uint32_t tick = records_[player].lastFallTick;
    // A new streak draws after every streak still drawing: only a task made after the last of
    // them may take its place.
    uint32_t lastDrawing = 0;
    for (const FallStreakSlot& slot : fallStreaks_[player]) {
        const auto* task = static_cast<const GumoFallEffTask*>(slot.task.Get());
        if (task != nullptr && !task->IsParked() && !task->IsEnding(tick)) lastDrawing = std::max(lastDrawing, slot.serial);
    }
    GumoFallEffTask* earliest = nullptr;
    uint32_t earliestSerial = 0;
    FallStreakSlot* parked = nullptr;
    for (FallStreakSlot& slot : fallStreaks_[player]) {
        auto* task = static_cast<GumoFallEffTask*>(slot.task.Get());
        if (task == nullptr) continue;
        if (task->IsParked()) {
            if (parked == nullptr) parked = &slot;
            continue;
        }
        if (slot.serial <= lastDrawing || !task->IsEnding(tick)) continue;
        if (earliest == nullptr || slot.serial < earliestSerial) {
            earliest = task;
            earliestSerial = slot.serial;
        }
    }
    if (earliest != nullptr) return earliest->Renew(display, tick, kind, cell, topRow, frames);
    // A parked streak starts again as a new one would: drawn after every other, newest made.
    if (parked == nullptr || !static_cast<GumoFallEffTask*>(parked->task.Get())->Restart(display, tick, kind, cell, topRow, frames)) {
        return false;
    }
    parked->serial = ++fallStreakSerial_;
    return true;
}

void Effect2PBase::KeepFallStreak(uint8_t player, GumoFallEffTask* task) {
    if (task == nullptr) return;
    for (FallStreakSlot& slot : fallStreaks_[player]) {
        if (!slot.task.IsEmpty()) continue;
        slot.task.Set(task);
        slot.serial = ++fallStreakSerial_;
        task->KeepForReuse();
        return;
    }
}

void Effect2PBase::ShowOjamaFall(uint8_t player, Vec2 cell, float dx) {
    Field2PBase* display = Display(player);
    if (display != nullptr) new OjamaFallEffTask(display, cell, dx, textures_[kEffectTexture]);
}

void Effect2PBase::ShowHardGarbage(uint8_t player, Vec2 cell, bool anyStyle) {
    Field2PBase* display = Display(player);
    PlayerRecord* r = Record(player);
    if (display == nullptr || r == nullptr) return;
    if (!anyStyle && display->GetDrawStyle() != GumoField2P::kStyleNormal) return;
    new HardOjamaEyeTask(display, cell);
    const Vec2 at = display->CellToScreen(cell);
    for (uint32_t k = 0; k < kHardParts; ++k) {
        if (r->hardParts > kMaxHardParts) return;
        ++r->hardParts;
        new HardOjamaPartsTask(display, player, at, k);
    }
}

void Effect2PBase::ShowLoseByAttack(uint8_t player, float time) {
    Field2PBase* display = Display(player);
    if (display != nullptr) new LoseByAttackTask(display, time);
}

void Effect2PBase::ShowWinFont(uint8_t player) { StartOverPlayer<WinFontTask>(player, resultFlags_, player); }

void Effect2PBase::ShowLoseFont(uint8_t player) { StartOverPlayer<LoseFontTask>(player, resultFlags_, player); }

void Effect2PBase::ShowMatchWinFont(uint8_t player) {
    StartOverPlayer<MatchWinFontTask>(player, resultFlags_, player);
}

void Effect2PBase::ShowMatchLoseFont(uint8_t player) {
    StartOverPlayer<MatchLoseFontTask>(player, resultFlags_, player);
}

void Effect2PBase::AddSceneWinStar(uint8_t side) {
    if (ScenePort2P* scene = ScenePort2P::GetCurrent()) scene->AddWinStar(side);
}

void Effect2PBase::ShowLineErase(uint8_t player, float topRow, uint32_t lines) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestLineErase(player, topRow, lines);
}

void Effect2PBase::ShowBlockDrop(uint8_t player, Vec2 cell) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestBlockDrop(player, cell);
}

void Effect2PBase::ShowHardDrop(uint8_t player, uint32_t span, uint32_t column) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestHardDrop(player, span, column);
}

void Effect2PBase::ShowSwapBlockDrop(uint8_t player, Vec2 cell) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestSwapBlockDrop(player, cell);
}

void Effect2PBase::ShowBlockVanishSwap(uint8_t player, const std::array<uint32_t, 4>& cells) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestBlockVanishSwap(player, cells);
}

void Effect2PBase::ShowGumoBlockVanishSwap(uint8_t player, uint32_t cell) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestGumoBlockVanishSwap(player, cell);
}

void Effect2PBase::ShowRuffling(uint8_t player, uint32_t count) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestRuffling(player, count);
}

void Effect2PBase::ShowTokotonClear(uint8_t player) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestTokotonClear(player);
}

void Effect2PBase::ShowPerfectClearSwap(uint8_t player) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestPerfectClearSwap(player);
}

void Effect2PBase::ShowBreakBlock(uint8_t player, uint16_t kind, Vec2 at) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestBreakBlock(player, kind, at);
}

Effect::Base::ClearDisplay* Effect2PBase::BackToBackNotice(uint8_t player) {
    KlotanSceneDisplays* displays = KlotanDisplays();
    return displays != nullptr ? displays->GetBackToBack(player) : nullptr;
}

Effect::Base::ClearDisplay* Effect2PBase::SpinNotice(uint8_t player) {
    KlotanSceneDisplays* displays = KlotanDisplays();
    return displays != nullptr ? displays->GetSpin(player) : nullptr;
}

Effect::Base::ClearDisplay* Effect2PBase::RenNotice(uint8_t player) {
    KlotanSceneDisplays* displays = KlotanDisplays();
    return displays != nullptr ? displays->GetRen(player) : nullptr;
}

// --- Attacks and bursts ---------------------------------------------------------------------

FireEffectTask* Effect2PBase::TakeFire(uint8_t from, TaskBase* sender, uint32_t colour) {
    if (from >= kPlayers) return nullptr;
    return trails_[from].Reuse(
        sender, [colour](FireEffectTask& parked) { parked.RelaunchInColour(colour); },
        [&] { return new FireEffectTask(sender, TailEffectTask::kBlobTrail, from, colour); });
}

void Effect2PBase::LaunchFire(uint8_t from, uint8_t to, const TailLaunch& launch) {
    Field2PBase* target = Display(to);
    TaskBase* sender = RulesPlayer(from);
    if (Display(from) == nullptr || target == nullptr || sender == nullptr || RulesPlayer(to) == nullptr) return;
    FireEffectTask* task = TakeFire(from, sender, launch.colour);
    if (task == nullptr) return;
    TailLaunch aimed = launch;
    aimed.target = target->GetAnchor();
    task->CreateDraw(aimed);
}

void Effect2PBase::ShowFire(uint8_t from, uint8_t to, Vec2 position, uint32_t flight, uint32_t power,
                            uint32_t colour) {
    Field2PBase* sender = Display(from);
    if (sender == nullptr) return;
    LaunchFire(from, to, TailLaunch::ForAttack(sender->CellToScreen(position), {}, power, flight, sender->GetOffset().x, colour));
}

void Effect2PBase::ShowAnchorFire(uint8_t from, uint8_t to, uint32_t flight, uint32_t power) {
    Field2PBase* sender = Display(from);
    if (sender == nullptr) return;
    LaunchFire(from, to, TailLaunch::ForAttack(sender->GetAnchor(), {}, power, flight, sender->GetOffset().x, 0));
}

void Effect2PBase::ShowGarbageFire(uint8_t from, uint8_t to, Vec2 position, uint32_t flight) {
    PlayerRecord* r = Record(from);
    Field2PBase* sender = Display(from);
    if (r == nullptr || sender == nullptr || r->fires[kGarbageColour] > kMaxGarbageFires) return;
    const FieldDrawFrame& frame = sender->GetInnerRect();
    const Vec2 start{sender->GetPosition().x + position.x * frame.cellSize.x * sender->GetScale().x,
                     sender->GetPosition().y + position.y * frame.cellSize.y * sender->GetScale().y};
    LaunchFire(from, to, TailLaunch::WithTrail(start, {}, kGarbageFireLevel, flight, sender->GetScale().x, kGarbageColour));
}

void Effect2PBase::CreateFireHitAt(uint32_t kind, Field2PBase* display, Vec2 position, uint32_t colour) {
    if (display == nullptr) return;
    uint8_t player = 0;
    while (player < kPlayers && Display(player) != display) ++player;
    const bool block = kind == static_cast<uint32_t>(TailEffectTask::kBlockTrail);
    if (player >= kPlayers) {
        if (block) {
            new FireHitEffectKlotTask1(display, position);
        } else {
            new FireHitEffectGumoTask1(display, position, colour);
        }
        return;
    }
    if (block) {
        blockFireHits_[player].Reuse(
            display, [position](FireHitEffectKlotTask1& parked) { parked.Restart(position, FireHitEffectKlotTask1::kColour); },
            [&] { return new FireHitEffectKlotTask1(display, position); });
        return;
    }
    fireHits_[player].Reuse(
        display, [position, colour](FireHitEffectGumoTask1& parked) { parked.Restart(position, colour); },
        [&] { return new FireHitEffectGumoTask1(display, position, colour); });
}

void Effect2PBase::ShowFireHit(uint8_t target, uint32_t colour, uint32_t kind) {
    Field2PBase* display = Display(target);
    if (display != nullptr) CreateFireHitAt(kind, display, display->GetAnchor(), colour);
}

void Effect2PBase::ShowFireHitOnce(uint8_t player) {
    PlayerRecord* r = Record(player);
    Field2PBase* display = Display(player);
    if (r == nullptr || display == nullptr || r->fireHitTimer != 0) return;
    r->fireHitTimer = kFireHitPause;
    CreateFireHitAt(TailEffectTask::kBlobTrail, display, display->GetAnchor(), kGarbageColour);
}

void Effect2PBase::Burst(uint8_t player, Vec2 where, uint32_t colour, bool garbageBranch) {
    Field2PBase* display = Display(player);
    PlayerRecord* r = Record(player);
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    if (display == nullptr || r == nullptr || scene == nullptr) return;
    const bool garbage = garbageBranch && colour == kGarbageColour;
    const CellRect* table = display->GetCellTable();
    const uint32_t cell = garbage ? kGarbageBurstCell : GetObjSpriteCell(static_cast<int32_t>(colour)) + kBurstCellOffset;
    CellRect rect = table[std::min(cell, kCellTableSize - 1)];
    if (garbage) rect.v -= kGarbageBurstLift;
    const Vec2 at = garbage ? Vec2{where.x + 0.5f, where.y + 0.5f} : where;
    const float delay = garbage ? static_cast<float>(NextRandom(10)) : 0.0f;
    for (uint32_t pass = 0; pass < kBurstPasses; ++pass) {
        for (uint32_t member = 0; member < 2; ++member) {
            if (r->pops > kMaxPops) return;
            ++r->pops;
            const float pieceDelay = delay + static_cast<float>(pass * kBurstPassStep);
            GumoHajikeEffTask* task = burstPieces_[player].TakeParked(display);
            if (task != nullptr) {
                task->Restart(pieceDelay);
            } else {
                task = new GumoHajikeEffTask(display, player, pieceDelay);
                burstPieces_[player].Keep(task);
            }
            if (task != nullptr) task->Setup(display->CellToScreen(at), display->GetSkinTexture(), rect, member != 0);
        }
    }
}

void Effect2PBase::PrepareGlowsAndPieces(uint8_t player, Field2PBase* display) {
    if (display == nullptr || player >= kPlayers) return;
    eraseGlows_[player].Fill([&] { return GumoEraseEffTask::MakeParkedGlow(display, textures_[kEffectTexture]); });
    burstPieces_[player].Fill(
        [&] { return GumoHajikeEffTask::MakeParkedPiece(display, player, display->GetSkinTexture()); });
}

void Effect2PBase::PrepareKeptEffects(uint8_t player, Field2PBase* display) {
    if (dynamic_cast<GumoField2P*>(display) == nullptr || player >= kPlayers) return;
    PrepareGlowsAndPieces(player, display);
    fireHits_[player].Fill([&] {
        auto* hit = new FireHitEffectGumoTask1(display, {}, kGarbageColour);
        hit->ParkUnused();
        return hit;
    });
}

void Effect2PBase::PrepareRulesPlayerEffects(uint8_t player, TaskBase* rules, Field2PBase* display) {
    if (player >= kPlayers) return;
    ResTex* font = textures_[kChainFontTexture];
    chainFonts_[player].Fill([&] {
        auto* count = new ChainFontTask(rules, display, font, font, 0.0f, 0.0f, 0, kAnyChainFontVariant);
        count->ParkUnused();
        return count;
    });
    taskChainFonts_[player].Fill([&] {
        auto* count = new TaskChainFontTask(rules, display, font, font, 0.0f, 0.0f, 0, kAnyChainFontVariant, 0);
        count->ParkUnused();
        return count;
    });
    classicAllClears_[player].Fill([&] {
        auto* lettering = new AllClearFontClassicTask(rules, display, textures_[kAllClearTexture]);
        lettering->ParkUnused();
        return lettering;
    });
    trails_[player].Fill([&] {
        auto* attack = new FireEffectTask(rules, TailEffectTask::kBlobTrail, player, 0);
        attack->ParkUnusedFlight();
        return attack;
    });
}

void Effect2PBase::ShowOjamaStamp(uint8_t player) {
    Field2PBase* display = Display(player);
    if (display == nullptr) return;
    for (int32_t side : kStampSides) {
        for (float step : kStampSteps) new OjamaStampEffTask(display, side, step, textures_[kEffectTexture]);
    }
}

void Effect2PBase::ShowAllClearFont(uint8_t player) {
    StartOverPlayer<AllClearFontTask>(player, textures_[kAllClearTexture]);
}

void Effect2PBase::ShowClassicAllClearFont(uint8_t player) {
    Field2PBase* display = Display(player);
    TaskBase* rules = RulesPlayer(player);
    if (display == nullptr || rules == nullptr) return;
    ResTex* texture = textures_[kAllClearTexture];
    if (player >= kPlayers) {
        new AllClearFontClassicTask(rules, display, texture);
        return;
    }
    classicAllClears_[player].Reuse(
        rules, [texture](AllClearFontClassicTask& parked) { parked.Restart(texture); },
        [&] { return new AllClearFontClassicTask(rules, display, texture); });
}

// --- Party items ----------------------------------------------------------------------------

void Effect2PBase::ShowUseItem(uint8_t displaySlot, uint32_t kind, uint32_t column, uint32_t row) {
    Field2PBase* display = DisplayAtSlot(displaySlot);
    if (display == nullptr || GameMode::PartyMode::GetCurrent() == nullptr) return;
    new UseItemEffTask(display, EffectSceneUiGame(), kind, column, row);
}

void Effect2PBase::ShowPartyNotice(uint8_t displaySlot, Vec2 position, bool good) {
    Field2PBase* display = DisplayAtSlot(displaySlot);
    if (display == nullptr || GameMode::PartyMode::GetCurrent() == nullptr) return;
    if (good) {
        new GoodEffTask(display, EffectSceneUiGame(), position);
    } else {
        new BadEffTask(display, EffectSceneUiGame(), position);
    }
}

void Effect2PBase::RequestSendItem(uint8_t displaySlot, Vec2 start, uint8_t flight, uint32_t unused) {
    Field2PBase* display = DisplayAtSlot(displaySlot);
    if (display == nullptr || GameMode::PartyMode::GetCurrent() == nullptr) return;
    auto* task = new SendItemEffTask(display, EffectSceneUiGame());
    task->Setup(start, flight, DualScreen::GetDisplayedScreen(), SendItemEffTask::kLaunchAngle, unused);
}

}  // namespace Gumo::P2P

// --- Added chains, swap chains and score changes ----------------------------------------------

namespace Gumo::P2P {

std::pair<TaskBase*, Field2PBase*> Effect2PBase::SwapSide(uint8_t player, uint32_t side) const {
    GameMode::SwapMode* mode = GameMode::SwapMode::GetCurrent();
    Field2PBase* display = Display(player);
    if (mode == nullptr || display == nullptr || side >= kSwapSides) return {nullptr, nullptr};
    TaskBase* sidePlayer = mode->GetSidePlayer(player, side);
    if (sidePlayer == nullptr) return {nullptr, nullptr};
    // A drawn swap match shows both sides of a pair, each on its own display.
    if (auto* sideDisplay = dynamic_cast<Field2PBase*>(mode->GetSideDisplayTask(player, side))) {
        return {sidePlayer, sideDisplay};
    }
    // Otherwise a slot shows the field of one side only: the other side has no field to show a
    // count on.
    if (static_cast<TaskBase*>(display->GetPlayer()) != sidePlayer) return {nullptr, nullptr};
    return {sidePlayer, display};
}

void Effect2PBase::ShowAddChainFont(uint8_t player, Vec2 cell, uint32_t chain) {
    Field2PBase* field = Display(player);
    TaskBase* rules = RulesPlayer(player);
    if (field == nullptr || rules == nullptr) return;
    const Vec2 at = CellOffset(*field, cell);
    new AddChainFontTask(rules, field, textures_[kChainFontTexture], at.x, at.y, static_cast<uint8_t>(chain));
}

void Effect2PBase::ShowSwapChainFont(uint8_t player, Vec2 cell, uint32_t chain, uint32_t side, uint8_t tag) {
    // The count shows on the side opposite to the one the request names.
    const auto [sidePlayer, field] = SwapSide(player, side ^ 1u);
    if (sidePlayer == nullptr) return;
    const Vec2 offset = CellOffset(*field, cell);
    const Vec2& displacement = field->GetInnerRect().origin;
    new SwapChainFontTask(sidePlayer, field, textures_[kChainFontTexture], offset.x + displacement.x,
                          offset.y + displacement.y, static_cast<uint8_t>(chain), tag);
}

void Effect2PBase::ShowScore(uint8_t player, int32_t delta) {
    ScenePort2P* scene = ScenePort2P::GetCurrent();
    Field2PBase* field = Display(player);
    if (scene == nullptr || field == nullptr) return;
    // The score font is the party kind's own; it is loaded with the first change shown.
    if (scene->GetTextureSlot(kScoreFontSlot) == nullptr) scene->SetTextureSlot(kScoreFontSlot, kScoreFontTexture);
    new ScoreEffTask(field, scene->GetTextureSlot(kScoreFontSlot), delta);
}

void Effect2PBase::ShowBigRushAllClearFont(uint8_t player, uint32_t flight) {
    StartOverPlayer<AllClearFontBigRushTask>(player, textures_[kAllClearTexture], flight);
}

void Effect2PBase::ShowSwapAllClearFont(uint8_t player) {
    const auto [sidePlayer, field] = SwapSide(player, kSwapBlobSide);
    if (sidePlayer != nullptr) new AllClearFontSwapTask(sidePlayer, field, textures_[kAllClearTexture]);
}

}  // namespace Gumo::P2P

// --- The bouncing skin's bursts ---------------------------------------------------------------

namespace Gumo::P2P {

bool Effect2PBase::BounceBurst(uint8_t player, Vec2 cell) {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    if (scene == nullptr || scene->GetSkinState().GetSkin() != kBouncingSkin) return false;
    Field2PBase* display = Display(player);
    PlayerRecord* r = Record(player);
    if (display == nullptr || r == nullptr) return true;
    for (uint32_t pass = 0; pass < kBurstPasses; ++pass) {
        for (uint32_t member = 0; member < 2; ++member) {
            if (r->pops > kMaxPops) return true;
            ++r->pops;
            new GumoZardoHajikeEffTask(display, player, cell, scene->GetModeValue(),
                                       static_cast<float>(pass * kBurstPassStep), member != 0);
        }
    }
    return true;
}


void Effect2PBase::ForwardIceMelt(uint8_t player, Vec2 cell) {
    if (GameMode::PartyMode* party = GameMode::PartyMode::GetCurrent()) party->StartIceMeltEffect(player, cell);
}

}  // namespace Gumo::P2P
