#include "src/game/mode/gumo_gumo2klotan_mode.h"

#include <algorithm>

#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/gumo/chain_seed/gumo_chain_seed_base.h"
#include "src/game/blob_rules/color_buf/color_buf_classic.h"
#include "src/game/gumo/field/gumo_field_classic.h"
#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/blob_rules/gumo_chain_simulate_entertainment.h"
#include "src/game/gumo/gumo_fire.h"
#include "src/game/gumo/gumo_score.h"
#include "src/game/blob_rules/next/next_normal.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/klotan/chain_seed/klotan_chain_seed.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/fire/klotan_fire_manager.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/ojama_gauge/klotan_ojama_gauge.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/mode_parts.h"
#include "src/game/rules/game_kind.h"

namespace Gumo::GameMode {
namespace {

Gumo2KlotanRuleSettings& MixedRules() { return ModeContext::Current().mixedRules; }

constexpr uint16_t kMixedKlotanPlayerBit = 0x4000;
constexpr uint32_t kChainStepBeyondTable = 32;

// Offsets of the rule exchange record.
constexpr size_t kExChainThreshold = 2;
constexpr size_t kExEraseCount = 3;
constexpr size_t kExDropLimit = 4;
constexpr size_t kExPointsToWin = 5;
constexpr size_t kExSetsToWin = 6;
constexpr size_t kExMixedDrop = 7;
constexpr size_t kExFlags = 8;
constexpr size_t kExTargetPoints = 18;
constexpr size_t kExMarginTime = 20;

bool PlaysKlotan(uint32_t index) {
    const GameState::PlayerSetup* setup = nullptr;
    if (IManager* manager = IManager::GetCurrent()) setup = manager->GetPlayerSetup(index);
    else setup = ::GetPlayerSetup(&index);
    return setup && (setup->klotLevel & kMixedKlotanPlayerBit) != 0;
}

void ApplyMixedDropOption(RuleBlock* block) {
    block->flags &= ~(kRuleQuickDrop | kRuleNoKlotanHardDrop);
    if (MixedRules().mixedDropOption == 0) block->flags |= kRuleNoKlotanHardDrop;
    if (MixedRules().mixedDropOption == 1) block->flags |= kRuleQuickDrop;
}

}  // namespace

RuleBlock Gumo2KlotanRuleTemplate() {
    RuleBlock block{};
    block.flags = 0x0001029D;
    block.eraseCount = 4;
    block.chainThreshold = 1;
    block.targetPoints = 70;
    block.marginTime = 96;
    static constexpr uint8_t kGroup[12] = {0, 0, 0, 0, 2, 3, 4, 5, 6, 7, 10, 10};
    static constexpr uint8_t kColour[6] = {0, 0, 3, 6, 12, 24};
    std::copy(std::begin(kGroup), std::end(kGroup), block.groupBonus);
    std::copy(std::begin(kColour), std::end(kColour), block.colourBonus);
    return block;
}

static_assert(offsetof(RuleBlock, reserved56) == 56);
void SetMarathonStartLevel(RuleBlock* block, uint8_t level) { block->reserved56[2] = level; }
void SetMarathonLevelLines(RuleBlock* block, uint8_t lines) { block->reserved56[3] = lines; }
uint8_t GetMarathonStartLevel(const RuleBlock& block) { return block.reserved56[2]; }
uint8_t GetMarathonLevelLines(const RuleBlock& block) { return block.reserved56[3]; }

Gumo2KlotanMode::Gumo2KlotanMode(TaskBase* parent) : Base(parent) {
    pairVariant_ = 1;
    SetManagerColorBuf(0, new ColorBuf::Classic(this, 3));
    if (PlayContext() == kContextSpecialRules) SetManagerColorBuf(1, new ColorBuf::Classic(this, 3));
    new ChainSeed::Manager(this, 0);
    new Fire::Manager(this);
    new Klotan::Fire::Manager(this);
    const int32_t context = PlayContext();
    Manager* manager = Manager::GetCurrent();
    if (manager && (context == kContextLocalVersus || context == kContextVersus || context == kContextDemo ||
                    context == kContextTournament)) {
        manager->SetSetsForMatch(MixedRules().setsToWin);
        manager->SetWinsPerSet(MixedRules().pointsToWin);
    }
}

Gumo2KlotanRuleSettings* Gumo2KlotanMode::GetRuleSettings() { return &MixedRules(); }
void Gumo2KlotanMode::SetRuleSettings(const Gumo2KlotanRuleSettings& settings) { MixedRules() = settings; }
void Gumo2KlotanMode::ResetRuleSettings() { MixedRules() = kGumo2KlotanRuleDefaults; }

const uint8_t* Gumo2KlotanMode::GetRuleSettings(int32_t /*gameKind*/) const {
    return reinterpret_cast<const uint8_t*>(&MixedRules());
}

void Gumo2KlotanMode::FillFromTemplate(RuleBlock* block, bool useSettings) {
    *block = Gumo2KlotanRuleTemplate();
    if (!useSettings) return;
    block->eraseCount = MixedRules().eraseCount;
    block->chainThreshold = MixedRules().chainThreshold;
    block->targetPoints = MixedRules().targetPoints;
    block->marginTime = static_cast<int16_t>(MixedRules().marginTime);
    block->klotanAttackFactor = MixedRules().klotanAttackFactor;
}

void Gumo2KlotanMode::SetupRuleBlock(RuleBlock* block, bool useSettings) {
    FillFromTemplate(block, useSettings);
    if (!useSettings) ResetRuleSettings();
    if (GameKind() != kKindGumoVersusKlotan) {
        ApplyMixedDropOption(block);
    } else {
        enum class MakeUp { AllGumo, AllKlotan, Mixed };
        MakeUp makeUp = MakeUp::Mixed;
        if (PlayContext() != kContextSpecialRules) {
            const bool firstKlotan = PlaysKlotan(0);
            makeUp = firstKlotan ? MakeUp::AllKlotan : MakeUp::AllGumo;
            const IManager* manager = IManager::GetCurrent();
            const uint32_t count = manager ? manager->GetPlayerCount() : GetPlayerCount();
            for (uint32_t i = 1; i < count; ++i) {
                if (PlaysKlotan(i) != firstKlotan) makeUp = MakeUp::Mixed;
            }
        }
        switch (makeUp) {
            case MakeUp::AllGumo:
                if (MixedRules().gumoQuickDrop) block->flags |= kRuleQuickDrop;
                break;
            case MakeUp::AllKlotan:
                if (!MixedRules().klotanHardDrop) block->flags |= kRuleNoKlotanHardDrop;
                break;
            case MakeUp::Mixed:
                ApplyMixedDropOption(block);
                break;
        }
    }
    if (!MixedRules().holdAllowed) block->flags |= kRuleNoKlotanHold;
    if (!MixedRules().singleHold) block->flags |= kRuleHoldRepeat;
    block->flags |= kRuleLevelUpByLines;
    if (MixedRules().klotanSetting == 4) block->flags |= kRuleKlotanSetting4;
    block->flags |= kRuleNoChainHold | kRuleChainHold;
    SetMarathonLevelLines(block, MixedRules().marathonLevelLines);
}

Player::GumoPlayerBase* Gumo2KlotanMode::CreatePlayer(TaskBase* parent, uint32_t index) {
    return PlaysKlotan(index) ? CreateKlotanPlayer(parent, index) : CreateGumoPlayer(parent, index);
}

Player::GumoPlayerBase* Gumo2KlotanMode::CreateKlotanPlayer(TaskBase* parent, uint32_t index) {
    const GameState::PlayerSetup* setup = SetupOf(index);
    auto* player = new Klotan::Player::KlotanPlayer(parent ? parent : this, static_cast<uint8_t>(index),
                                                    TeamOf(setup), CharacterOf(setup));
    if (!player) return nullptr;
    player->SetField(new Klotan::Field::KlotanFieldClassic(player, 10, 40));
    player->SetNext(new Klotan::Next::Normal(player));
    player->SetOjamaGauge(0, new Klotan::OjamaGauge::Base(player));
    player->SetScore(new Score::Base(player));
    player->SetChainSeed(new Klotan::ChainSeed::Base(player));
    CreateInputAndOperate(player);
    SetupPlayer(player);
    AddChainShow(player);
    return player;
}

Player::GumoPlayerBase* Gumo2KlotanMode::CreateGumoPlayer(TaskBase* parent, uint32_t index) {
    const GameState::PlayerSetup* setup = SetupOf(index);
    auto* player = new Player::GumoPlayer(parent ? parent : this, static_cast<uint8_t>(index), TeamOf(setup),
                                          CharacterOf(setup));
    if (!player) return nullptr;
    player->SetChainPowerStep(kChainStepBeyondTable);
    auto* field = new Field::GumoFieldClassic(player, 6, 12);
    player->SetField(field);
    ApplyDropSetting(field, MixedRules().dropLimit);
    auto* next = new Next::Normal(player);
    if (next && PlayContext() == kContextSpecialRules && (index & 1) != 0) next->SetColorBuf(colorBufs_[1]);
    player->SetNext(next);
    player->SetOjamaGauge(0, new OjamaGauge::GumoOjamaGaugeBase(player));
    AddScoreAndChainParts(player);
    CreateInputAndOperate(player);
    SetupPlayer(player);
    AddChainShow(player);
    return player;
}

void Gumo2KlotanMode::AddChainShow(Player::GumoPlayerBase* player) {
    if (player->HasThink()) return;
    const GameState::PlayerSetup* setup = SetupOf(player->GetPlayerIndex());
    const uint32_t handicap = setup ? (setup->control & 0x7u) : 2;
    if (handicap > 1) return;
    // The four-block chain show finds spin slots for the displays on its own; only the blob
    // one watches the field through the player.
    if (player->IsGumoPlayer()) player->SetFieldWatcher(new ChainSimulate::Entertainment(player));
}

const HandicapEntry* Gumo2KlotanMode::GetHandicapEntry(uint32_t handicap) {
    // The standard table, except that the weakest handicap falls fast and starts with garbage.
    struct Table {
        HandicapTable entries;
    };
    static const Table table = [] {
        Table made{};
        for (int i = 0; i < 5; ++i) made.entries[i] = GetStandardHandicapTable()[i];
        made.entries[4].fallLevel = 19;
        made.entries[4].startingOjama = 12;
        return made;
    }();
    return HandicapOf(table.entries, handicap);
}

const uint16_t* Gumo2KlotanMode::GetChainPowerTable(Player::GumoPlayerBase* /*player*/) {
    static constexpr uint16_t kTable[24] = {0,   8,   16,  32,  64,  96,  128, 160, 192, 224, 256, 288,
                                            320, 352, 384, 416, 448, 480, 512, 544, 576, 608, 640, 672};
    return kTable;
}

void Gumo2KlotanMode::CreateOperate(Player::GumoPlayerBase* player) {
    if (player->IsGumoPlayer()) {
        Base::CreateOperate(player);
        return;
    }
    CreateFourBlockOperate(player);
}

bool Gumo2KlotanMode::ExportRuleSettings(RuleExchangeRecord* record) {
    record->SetU8(kExChainThreshold, MixedRules().chainThreshold);
    record->SetU8(kExEraseCount, MixedRules().eraseCount);
    record->SetU8(kExDropLimit, static_cast<uint8_t>(MixedRules().dropLimit & 0xFF));
    record->SetU8(kExPointsToWin, MixedRules().pointsToWin);
    record->SetU8(kExSetsToWin, MixedRules().setsToWin);
    record->SetU8(kExMixedDrop, static_cast<uint8_t>(MixedRules().mixedDropOption));
    const uint8_t flags = static_cast<uint8_t>((MixedRules().holdAllowed ? 1 : 0) | (MixedRules().klotanHardDrop ? 2 : 0) |
                                               (MixedRules().gumoQuickDrop ? 4 : 0));
    record->SetU8(kExFlags, flags);
    record->SetU16(kExTargetPoints, MixedRules().targetPoints);
    record->SetU16(kExMarginTime, MixedRules().marginTime);
    return true;
}

bool Gumo2KlotanMode::ImportRuleSettings(const RuleExchangeRecord& record) {
    MixedRules().chainThreshold = record.GetU8(kExChainThreshold);
    MixedRules().eraseCount = record.GetU8(kExEraseCount);
    MixedRules().dropLimit = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(record.GetU8(kExDropLimit))));
    MixedRules().pointsToWin = record.GetU8(kExPointsToWin);
    MixedRules().setsToWin = record.GetU8(kExSetsToWin);
    MixedRules().mixedDropOption = static_cast<int8_t>(record.GetU8(kExMixedDrop));
    const uint8_t flags = record.GetU8(kExFlags);
    MixedRules().holdAllowed = (flags & 1) ? 1 : 0;
    MixedRules().klotanHardDrop = (flags & 2) ? 1 : 0;
    MixedRules().gumoQuickDrop = (flags & 4) ? 1 : 0;
    MixedRules().targetPoints = record.GetU16(kExTargetPoints);
    MixedRules().marginTime = record.GetU16(kExMarginTime);
    return true;
}

}  // namespace Gumo::GameMode
