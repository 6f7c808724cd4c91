#include "src/overlay/gumo2p/effect_2p.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "src/game/gumo/gumo_sprite_table.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/all_clear_task.h"
#include "src/overlay/gumo2p/blob_effect_task.h"
#include "src/overlay/gumo2p/chain_font_task.h"
#include "src/overlay/gumo2p/effect_common.h"
#include "src/overlay/gumo2p/fire_effect_task.h"
#include "src/overlay/gumo2p/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/klotan_scene_displays.h"
#include "src/overlay/gumo2p/named_texture.h"
#include "src/overlay/gumo2p/ojama_effect_task.h"
#include "src/overlay/gumo2p/result_font_task.h"
#include "src/system/random.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kPlainVariant = 0;
constexpr uint32_t kSecondVariant = 4;
constexpr uint32_t kTaskChainVariants[5] = {0, 0, 1, 2, 3};
constexpr uint32_t kMaxLevel = 10;
constexpr uint32_t kLevelBase = 4;
constexpr uint32_t kGarbageFireLevel = 6;
constexpr uint32_t kGarbageColour = 6;
constexpr uint16_t kColourStep = 4096;
constexpr uint32_t kBurstPasses = 2;
constexpr uint32_t kBurstPassStep = 2;
// The skin sheet holds no cells of burst pieces: a piece shows the blob's own cell.
constexpr uint32_t kBurstCellOffset = 0;
constexpr uint32_t kGarbageBurstCell = 22;
constexpr float kGarbageBurstLift = 72.0f;
constexpr int32_t kStampSides[2] = {-1, 1};
constexpr float kStampSteps[4] = {0.0f, 4.0f, 8.0f, 12.0f};
constexpr uint32_t kHardParts = 8;
constexpr uint32_t kSmokePuffs = 4;
constexpr uint32_t kFoldedKindFirst = 9;
constexpr uint32_t kFoldedKindLast = 18;
constexpr uint32_t kFoldedKinds = 5;

uint32_t Level(uint32_t power) { return std::min(power + kLevelBase, kMaxLevel); }

// A projectile's flight; its launch angle follows from its colour.
TailLaunch Launch(Vec2 start, Vec2 target, uint32_t level, uint32_t flight, float size, uint32_t colour) {
    TailLaunch launch;
    launch.start = start;
    launch.target = target;
    launch.level = static_cast<uint8_t>(level);
    launch.flightTime = static_cast<uint8_t>(std::min<uint32_t>(flight, 255));
    launch.size = size;
    launch.colour = colour;
    launch.angle = static_cast<uint16_t>((colour + 1) * kColourStep);
    return launch;
}

}  // namespace

Effect2P::Effect2P(TaskBase* owner) : Base(owner), owner_(owner), random_(GetGlobalRandomState()) {}

Effect2P* Effect2P::GetInstance() { return dynamic_cast<Effect2P*>(Effect::Base::GetCurrent()); }

uint32_t Effect2P::NextRandom(uint16_t n) { return static_cast<uint32_t>(StateQuickRandom(&random_, n)); }

void Effect2P::LoadChainFontTextures() {
    const Effect::TextureListRow* rows = Effect::GetChainFontLayoutNames();
    for (uint32_t i = 0; i < kEffectTextures; ++i) {
        delete textures_[i];
        textures_[i] = LoadNamedTexture(owner_, rows[i].name);
    }
}

void Effect2P::CountDownTimers() {
    for (PlayerRecord& r : records_) {
        if (r.spareTimer > 0) --r.spareTimer;
        if (r.fireHitTimer > 0) --r.fireHitTimer;
    }
}

void Effect2P::Reset() {
    std::fill(std::begin(records_), std::end(records_), PlayerRecord{});
    std::fill(std::begin(resultFlags_), std::end(resultFlags_), uint8_t{0});
}

void Effect2P::SetFourFlags() { std::fill(std::begin(resultFlags_), std::end(resultFlags_), uint8_t{1}); }

Field2PBase* Effect2P::Display(uint8_t player) const {
    const cGumo2P* scene = cGumo2P::GetInstance();
    return scene != nullptr ? scene->GetField(player) : nullptr;
}

TaskBase* Effect2P::RulesPlayer(uint8_t player) const {
    Manager* manager = Manager::GetCurrent();
    return manager != nullptr ? manager->GetPlayer(player, kRulesPlayerSelector) : nullptr;
}

template <typename Task, typename... Args>
void Effect2P::StartOverPlayer(uint8_t player, Args&&... args) {
    Field2PBase* display = Display(player);
    TaskBase* rules = RulesPlayer(player);
    if (display != nullptr && rules != nullptr) new Task(rules, display, std::forward<Args>(args)...);
}

uint32_t Effect2P::GetPlayerWord(uint8_t player) { return player < kPlayers ? records_[player].lastFallTick : 0; }

uint8_t Effect2P::CountDownA(uint8_t player) {
    PlayerRecord* r = Record(player);
    if (r == nullptr) return 0;
    if (r->pops > 0) --r->pops;
    return r->pops;
}

uint8_t Effect2P::CountDownB(uint8_t player) {
    PlayerRecord* r = Record(player);
    if (r == nullptr) return 0;
    if (r->hardParts > 0) --r->hardParts;
    return r->hardParts;
}

uint8_t Effect2P::CountDownIndexed(uint8_t player, int32_t index) {
    PlayerRecord* r = Record(player);
    if (r == nullptr || index < 0 || static_cast<uint32_t>(index) >= kFireColours) return 0;
    uint8_t& count = r->fires[index];
    if (count > 0) --count;
    return count;
}

// --- Chain counts ---------------------------------------------------------------------------

void Effect2P::StartChainFont(uint8_t player, Vec2 cell, uint32_t chain, uint32_t variant, uint8_t tag) {
    Field2PBase* field = Display(player);
    TaskBase* rules = RulesPlayer(player);
    if (field == nullptr || rules == nullptr) return;
    const FieldDrawFrame& frame = field->GetInnerRect();
    const float x = cell.x * frame.cellSize.x * field->GetScale().x;
    const float y = cell.y * frame.cellSize.y * field->GetScale().y;
    ResTex* font = textures_[kChainFontTexture];
    // The task is a child of the rules player, so that it goes when the player goes.
    new ChainFontTask(rules, field, font, font, x, y, static_cast<uint8_t>(chain), variant, tag);
}

void Effect2P::RequestChainFont(uint8_t player, Vec2 position, uint32_t chain) {
    StartChainFont(player, position, chain, kPlainVariant, 0);
}

void Effect2P::RequestChainFont2(uint8_t player, Vec2 position, uint32_t chain) {
    StartChainFont(player, position, chain, kSecondVariant, 0);
}

void Effect2P::RequestTaskChainFont(uint8_t player, Vec2 position, uint32_t chain, uint32_t kind, uint32_t tag) {
    if (kind >= std::size(kTaskChainVariants)) return;
    StartChainFont(player, position, chain, kTaskChainVariants[kind], static_cast<uint8_t>(tag));
}

KlotanSceneDisplays* Effect2P::KlotanDisplays() {
    const cGumo2P* scene = cGumo2P::GetInstance();
    return scene != nullptr ? scene->GetKlotanDisplays() : nullptr;
}

void Effect2P::RequestLineErase(uint8_t player, Vec2 position, uint32_t count, uint32_t /*flag*/) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestLineErase(player, position.y, count);
}

void Effect2P::RequestBlockDrop(uint8_t player, Vec2 position) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestBlockDrop(player, position);
}

void Effect2P::RequestHardDrop(uint8_t player, uint32_t value, uint32_t flag) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestHardDrop(player, value, flag);
}

void Effect2P::RequestPerfectClear(uint8_t player) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestPerfectClear(player);
}

void Effect2P::RequestLevelUp(uint8_t player) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestLevelUp(player);
}

void Effect2P::RequestKlotanFall(uint8_t player, uint16_t piece, Vec2 position, uint32_t /*a*/, uint32_t /*b*/) {
    if (KlotanSceneDisplays* displays = KlotanDisplays()) displays->RequestKlotanFall(player, piece, position);
}

Effect::Base::ClearDisplay* Effect2P::RequestBackToBack(uint8_t player) {
    KlotanSceneDisplays* displays = KlotanDisplays();
    return displays != nullptr ? displays->GetBackToBack(player) : nullptr;
}

Effect::Base::ClearDisplay* Effect2P::RequestTSpin(uint8_t player) {
    KlotanSceneDisplays* displays = KlotanDisplays();
    return displays != nullptr ? displays->GetSpin(player) : nullptr;
}

Effect::Base::ClearDisplay* Effect2P::RequestRen(uint8_t player) {
    KlotanSceneDisplays* displays = KlotanDisplays();
    return displays != nullptr ? displays->GetRen(player) : nullptr;
}

// Swap chains are shown by the swap field's displays, which this scene does not build.
void Effect2P::RequestSwapChainFont(uint8_t /*player*/, Vec2 /*position*/, uint32_t /*chain*/, uint32_t /*a*/,
                                    uint32_t /*b*/) {}

// --- Attacks --------------------------------------------------------------------------------

void Effect2P::LaunchFire(uint8_t from, uint8_t to, Vec2 start, uint32_t flight, uint32_t level, uint32_t colour,
                          float size) {
    Field2PBase* target = Display(to);
    TaskBase* sender = RulesPlayer(from);
    if (Display(from) == nullptr || target == nullptr || sender == nullptr || RulesPlayer(to) == nullptr) return;
    auto* task = new TailEffectTask(sender, 0);
    if (task == nullptr) return;
    task->CreateDraw(Launch(start, target->GetAnchor(), level, flight, size, colour));
}

void Effect2P::RequestFireEffect(uint8_t from, uint8_t to, Vec2 position, uint32_t flight, uint32_t power,
                                 uint32_t colour) {
    Field2PBase* sender = Display(from);
    if (sender == nullptr) return;
    LaunchFire(from, to, sender->CellToScreen(position), flight, Level(power), colour, sender->GetOffset().x);
}

void Effect2P::RequestFireEffect2(uint8_t from, uint8_t to, Vec2 /*position*/, uint32_t flight, uint32_t power) {
    Field2PBase* sender = Display(from);
    if (sender == nullptr) return;
    LaunchFire(from, to, sender->GetAnchor(), flight, Level(power), 0, sender->GetOffset().x);
}

void Effect2P::ForwardFireEffect(uint8_t from, uint8_t to, Vec2 position, uint32_t flight, uint32_t power,
                                 uint32_t colour) {
    RequestFireEffect(from, to, position, flight, power, colour);
}

void Effect2P::RequestFireEffect3(uint8_t from, uint8_t to, Vec2 position, uint32_t flight) {
    PlayerRecord* r = Record(from);
    Field2PBase* sender = Display(from);
    if (r == nullptr || sender == nullptr || r->fires[kGarbageColour] > kMaxGarbageFires) return;
    const FieldDrawFrame& frame = sender->GetInnerRect();
    const Vec2 start{sender->GetPosition().x + position.x * frame.cellSize.x * sender->GetScale().x,
                     sender->GetPosition().y + position.y * frame.cellSize.y * sender->GetScale().y};
    LaunchFire(from, to, start, flight, kGarbageFireLevel, kGarbageColour, sender->GetScale().x);
}

void Effect2P::LaunchGumoProjectile(uint8_t from, uint8_t to, const Vec2* cell, uint32_t flight, uint32_t power,
                                    uint32_t colour) {
    Field2PBase* sender = Display(from);
    Field2PBase* receiver = Display(to);
    TaskBase* attacker = RulesPlayer(from);
    PlayerRecord* r = Record(from);
    if (sender == nullptr || receiver == nullptr || attacker == nullptr || RulesPlayer(to) == nullptr || r == nullptr) {
        return;
    }
    const uint32_t tint = colour % kFireColours;
    auto* task = new FireEffectGumoTask(attacker, from, tint);
    if (task == nullptr) return;
    if (r->fires[tint] < UINT8_MAX) ++r->fires[tint];
    const Vec2 start = cell != nullptr ? sender->CellToScreen(*cell) : sender->GetAnchor();
    task->CreateDraw(Launch(start, receiver->GetAnchor(), Level(power), flight, sender->GetOffset().x, tint));
}

void Effect2P::RequestAttackGumo(uint8_t from, uint8_t target, Vec2 position, uint32_t flight, uint32_t power,
                                 uint32_t colour) {
    LaunchGumoProjectile(from, target, &position, flight, power, colour);
}

void Effect2P::RequestAttackGumo2(uint8_t from, uint8_t target, uint32_t flight, uint32_t power, uint32_t colour) {
    LaunchGumoProjectile(from, target, nullptr, flight, power, colour);
}

void Effect2P::CreateFireHitAt(Field2PBase* display, Vec2 position, uint32_t colour) {
    if (display != nullptr) new FireHitEffectTask(display, position, colour);
}

void Effect2P::RequestFireHit(uint8_t /*attacker*/, uint8_t target, uint32_t /*chain*/, uint32_t colour,
                              uint32_t /*kind*/) {
    Field2PBase* display = Display(target);
    if (display != nullptr) CreateFireHitAt(display, display->GetAnchor(), colour);
}

void Effect2P::RequestFireHitGumo(uint8_t player) {
    PlayerRecord* r = Record(player);
    Field2PBase* display = Display(player);
    if (r == nullptr || display == nullptr || r->fireHitTimer != 0) return;
    r->fireHitTimer = kFireHitPause;
    CreateFireHitAt(display, display->GetAnchor(), kGarbageColour);
}

void Effect2P::RequestFireHitGumo2(uint8_t player, Vec2 position, uint32_t colour, int32_t /*kind*/) {
    CreateFireHitAt(Display(player), position, colour);
}

// --- Blobs ----------------------------------------------------------------------------------

void Effect2P::RequestEraseEffect(uint8_t player, Vec2 position, uint32_t chain) {
    Field2PBase* display = Display(player);
    if (display != nullptr) new GumoEraseEffTask(display, position, chain, textures_[kEffectTexture]);
}

void Effect2P::Burst(uint8_t player, Vec2 where, uint32_t colour, bool garbageBranch) {
    Field2PBase* display = Display(player);
    PlayerRecord* r = Record(player);
    const cGumo2P* scene = cGumo2P::GetInstance();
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
            auto* task = new GumoHajikeEffTask(display, player, delay + static_cast<float>(pass * kBurstPassStep));
            if (task != nullptr) task->Setup(display->CellToScreen(at), display->GetSkinTexture(), rect, member != 0);
        }
    }
}

void Effect2P::RequestPopEffect(uint8_t player, Vec2 position, uint32_t kind) { Burst(player, position, kind, true); }

void Effect2P::RequestPopEffect2(uint8_t player, Vec2 position, uint32_t kind) { Burst(player, position, kind, false); }

void Effect2P::RequestFallEffect(uint8_t player, uint32_t colour, Vec2 position, uint32_t topRow, uint32_t frames) {
    PlayerRecord* r = Record(player);
    Field2PBase* display = Display(player);
    if (r == nullptr) return;
    r->lastFallTick = MatchTicks();
    if (display == nullptr) return;
    uint32_t kind = colour;
    if (kind >= kFoldedKindFirst && kind <= kFoldedKindLast) kind = (kind - kFoldedKindFirst) % kFoldedKinds + 1;
    new GumoFallEffTask(display, player, r->lastFallTick, kind, position, static_cast<int32_t>(topRow),
                        static_cast<uint8_t>(std::min<uint32_t>(frames, 255)));
}

// --- Garbage --------------------------------------------------------------------------------

void Effect2P::RequestOjamaStamp(uint8_t player, Vec2 /*position*/) {
    Field2PBase* display = Display(player);
    if (display == nullptr) return;
    for (int32_t side : kStampSides) {
        for (float step : kStampSteps) new OjamaStampEffTask(display, side, step, textures_[kEffectTexture]);
    }
}

void Effect2P::RequestOjamaFall(uint8_t player, Vec2 position, float dx) {
    Field2PBase* display = Display(player);
    if (display != nullptr) new OjamaFallEffTask(display, position, dx, textures_[kEffectTexture]);
}

void Effect2P::RequestHardOjama(uint8_t player, Vec2 position) {
    Field2PBase* display = Display(player);
    PlayerRecord* r = Record(player);
    if (display == nullptr || r == nullptr || display->GetDrawStyle() != GumoField2P::kStyleNormal) return;
    new HardOjamaEyeTask(display, position);
    const Vec2 at = display->CellToScreen(position);
    for (uint32_t k = 0; k < kHardParts; ++k) {
        if (r->hardParts > kMaxHardParts) return;
        ++r->hardParts;
        new HardOjamaPartsTask(display, player, at, k);
    }
}

// --- All-clears -----------------------------------------------------------------------------

void Effect2P::RequestAllClearFont(uint8_t player) {
    StartOverPlayer<AllClearFontTask>(player, textures_[kAllClearTexture]);
}

// The big-rush notice's bonus projectile belongs to the big bang mode's displays; until they
// exist its lettering plays as the plain one.
void Effect2P::RequestAllClearFontBigRush(uint8_t player, uint32_t /*value*/) { RequestAllClearFont(player); }

void Effect2P::RequestAllClearFontClassic(uint8_t player) {
    StartOverPlayer<AllClearFontClassicTask>(player, textures_[kAllClearTexture]);
}

// Outside the swap mode there is no swap field to show it on; the swap displays are not built
// yet, so it shows nothing in any mode.
void Effect2P::RequestAllClearFontSwap(uint8_t /*player*/) {}

// --- Results --------------------------------------------------------------------------------

void Effect2P::AddWinStar(uint8_t side) {
    if (cGumo2P* scene = cGumo2P::GetInstance()) scene->AddWinStar(side);
}

void Effect2P::RequestWinFont(uint8_t player) { StartOverPlayer<WinFontTask>(player, resultFlags_, player); }

void Effect2P::RequestLoseFont(uint8_t player) { StartOverPlayer<LoseFontTask>(player, resultFlags_, player); }

void Effect2P::RequestMatchWinFont(uint8_t player) { StartOverPlayer<MatchWinFontTask>(player, resultFlags_, player); }

void Effect2P::RequestMatchLoseFont(uint8_t player) {
    StartOverPlayer<MatchLoseFontTask>(player, resultFlags_, player);
}

void Effect2P::RequestLoseByAttack(uint8_t player, float time) {
    Field2PBase* display = Display(player);
    if (display != nullptr) new LoseByAttackTask(display, time);
}

void Effect2P::RequestFeverTimeAdd(uint8_t player, Vec2 position) {
    Field2PBase* display = Display(player);
    if (display == nullptr) return;
    for (uint32_t i = 0; i < kSmokePuffs; ++i) new FeverTimeAddEffSmokeTask(owner_, display, position, i);
}

// Party events go to the party mode, which this scene does not show yet; outside the party
// mode they are dropped.
void Effect2P::ForwardToPartyMode(uint8_t /*player*/, Vec2 /*position*/) {}

}  // namespace Gumo::P2P
