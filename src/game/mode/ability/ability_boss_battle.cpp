#include "src/game/mode/ability/ability_boss_battle.h"

#include <algorithm>
#include <cmath>

#include "src/game/gumo/chain_attack_record.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/match/netplay/net_play_port.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/mode/ability/ability_boss_lookup.h"
#include "src/game/mode/ability/ability_chance_swap.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/ability/ability_skill.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/mode_context.h"
#include "src/game/param/game_config.h"
#include "src/game/mode/match_sound_output.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/state/game_state.h"

namespace Gumo::GameMode {

namespace {

constexpr float kBossBattleFrameRate = 60.0f;
constexpr uint32_t kBossBattleAttackEffect = 24;
constexpr uint32_t kBossBattleWeakVoice = 25;
constexpr uint32_t kBossBattleStrongVoice = 26;
constexpr uint32_t kBossBattleSkillCue = 122;  // "se_skillbat08_boss_skill"
constexpr uint8_t kBossBattleVolume = 127;
constexpr int32_t kBossBattleAttackWeak = 1;
constexpr int32_t kBossBattleAttackStrong = 2;
constexpr uint32_t kBossBattleSearchlight = 0;
constexpr uint32_t kBossBattleRotationLock = 1;
constexpr uint32_t kBossBattleFasterFall = 2;
constexpr uint32_t kBossBattleSkillLock = 3;
// The searchlight's end switches the lights off with a last frame.
constexpr uint32_t kBossBattleSearchlightOffFrames = 1;
constexpr uint32_t kBossBattleHandicapMask = 0x7;
constexpr int32_t kBossBattleOnlineRoom = 1;
constexpr int32_t kBossBattleOnlineLeague = 2;
constexpr uint8_t kBossBattleNoCharacter = 255;
constexpr int32_t kBossBattleMaxParticipants = 4;
constexpr uint32_t kBossBattleRewardCards = 3;

void PlayBossBattleCue(uint32_t cue) {
    if (cue == 0 || !IsMatchSoundEnabled()) return;
    if (IMatchSoundOutput* output = GetMatchSoundOutput()) output->PlaySe(cue, 0, 0, 0, kBossBattleVolume);
}

app::ability::ChanceTimeRecord ToBossChanceRecord(const app::rfl::ChanceTimeData& data) {
    app::ability::ChanceTimeRecord record;
    record.condition = data.condition;
    record.isAlwaysNormalRange = data.isAlwaysNormalRange;
    for (size_t k = 0; k < record.ranges.size(); ++k) {
        record.ranges[k].min = static_cast<int32_t>(std::min<uint32_t>(data.ranges[k].min, INT32_MAX));
        record.ranges[k].max = static_cast<int32_t>(std::min<uint32_t>(data.ranges[k].max, INT32_MAX));
    }
    return record;
}

// Relay events carry their two values little-endian, whatever the machine.
void WriteBossEventWord(uint8_t* out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (size_t k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>(bits >> (8 * k));
}

int32_t ReadBossEventWord(const uint8_t* in) {
    uint32_t bits = 0;
    for (size_t k = 0; k < 4; ++k) bits |= static_cast<uint32_t>(in[k]) << (8 * k);
    return static_cast<int32_t>(bits);
}

GameState::PlayerSetup* BossBattleSetupOf(uint32_t index) {
    if (IManager* manager = IManager::GetCurrent()) return manager->GetPlayerSetup(index);
    return ::GetPlayerSetup(&index);
}

constexpr uint32_t kBossBattleChanceColumns = 6;
constexpr uint32_t kBossBattleChanceRows = 12;
constexpr uint32_t kBossBattleKlotanChanceColumns = 10;
constexpr uint32_t kBossBattleKlotanChanceRows = 40;

// The brain plans again on the field the player has now.
void RestartBossBattleBrain(Player::GumoPlayerBase* player) {
    Think::IBase* brain = player && player->HasThink() ? player->GetThink() : nullptr;
    if (!brain) return;
    brain->ResetCounters();
    brain->Update(0);
}

// The room port of a battle whose machines share only the relay's events.
NetPlayPort* BossEventPort() { return NetPlay::GetCurrent() ? nullptr : ModeContext::Current().bossRelayPort; }

// The players of other teams in the match.
int32_t CountBossBattleOpponents(const Player::GumoPlayerBase& player) {
    Manager* match = Manager::GetCurrent();
    if (!match) return 0;
    int32_t opponents = 0;
    for (uint32_t index = 0; index < match->GetPlayerCount(); ++index) {
        const Player::GumoPlayerBase* other = match->GetPlayerRaw(index);
        if (other && other->GetTeamIndex() != player.GetTeamIndex()) ++opponents;
    }
    return opponents;
}

uint32_t BossBattleHandicapOf(uint32_t index) {
    const GameState::PlayerSetup* setup = BossBattleSetupOf(index);
    return setup ? (setup->control & kBossBattleHandicapMask) : 0;
}

int BossRelayMemberCount() {
    if (NetPlayPort* events = BossEventPort()) {
        return std::clamp(static_cast<int>(events->GetMemberCount()), 1, kBossBattleMaxParticipants);
    }
    NetPlay* relay = NetPlay::GetCurrent();
    NetPlayPort* port = relay ? relay->GetPort() : nullptr;
    if (!port) return 1;
    return std::clamp(static_cast<int>(port->GetMemberCount()), 1, kBossBattleMaxParticipants);
}

int BossRelayLocalIndex() {
    // Without the lockstep a machine is its room member.
    if (BossEventPort()) return std::clamp(static_cast<int>(GetGameState()->localNetworkSlot), 0, kBossBattleMaxParticipants - 1);
    NetPlay* relay = NetPlay::GetCurrent();
    if (!relay) return 0;
    const uint8_t mask = relay->GetLocalSlotMask();
    for (int slot = 0; slot < kBossBattleMaxParticipants; ++slot) {
        if (mask & (1u << slot)) return slot;
    }
    return 0;
}

}  // namespace

AbilityBossBattle::AbilityBossBattle(AbilityMode& mode, Ability::GameMode::AbilityManager& manager,
                                     const app::rfl::AbilityBossParam* params)
    : mode_(mode),
      manager_(manager),
      params_(params),
      bossData_(app::ability::GetBossParam(params, *GetGameState())),
      relay_(*this, BossRelayMemberCount()) {
    relay_.Setup(BossRelayLocalIndex());
    chance_ = std::make_unique<app::ability::AbilityChanceManager>(*this, MakeChanceSettings());
    if (NetPlay* net = NetPlay::GetCurrent()) {
        net->SetModeReceiver(this);
        receiverSet_ = true;
    } else if (NetPlayPort* events = BossEventPort()) {
        transport_ = std::make_unique<AbilityBossTransport>(events, relay_.GetLocalIndex(), &relay_);
    }
}

AbilityBossBattle::~AbilityBossBattle() {
    if (!receiverSet_) return;
    if (NetPlay* net = NetPlay::GetCurrent()) net->SetModeReceiver(nullptr);
}

Ability::GameMode::AbilityBossValues AbilityBossBattle::ManagerValues(const app::rfl::AbilityBossParam* params) {
    const app::rfl::BossBattleBaseParam& base = app::ability::GetBossBattleBaseParam(params);
    Ability::GameMode::AbilityBossValues values;
    std::copy(std::begin(base.revivalTimers), std::end(base.revivalTimers), values.revivalTimers.begin());
    values.revivalHpRate = base.revivalHpRate;
    values.revivalMpRate = base.revivalMpRate;
    values.playerHpHealCoefficient = base.playerHpHealCoefficient;
    values.playerMpHealCoefficient = base.playerMpHealCoefficient;
    return values;
}

app::ability::ChanceTimeSettings AbilityBossBattle::MakeChanceSettings() const {
    app::ability::ChanceTimeSettings settings;
    settings.participants = relay_.GetMemberCount();
    settings.difficulty = bossData_ ? std::min<int32_t>(bossData_->difficulty, 3) : 0;
    if (!params_) return settings;
    const app::rfl::ChanceTimeParam& chance = params_->chanceTime;
    settings.records = {ToBossChanceRecord(chance.data.totalDamage1), ToBossChanceRecord(chance.data.oneBigDamag1),
                        ToBossChanceRecord(chance.data.survival1)};
    settings.durations = {chance.duration.durationOnePlayer, chance.duration.durationTwoPlayer,
                          chance.duration.durationThreePlayer, chance.duration.durationFourPlayer};
    settings.coolTime = chance.coolTime;
    return settings;
}

void AbilityBossBattle::ApplyBossStats(Ability::GameMode::AbilityManager& manager) const {
    if (!bossData_) return;
    const auto stat = [](int32_t value) { return static_cast<uint32_t>(std::max(0, value)); };
    manager.SetBaseStats(kBossIndex, {stat(bossData_->hp), stat(bossData_->mp), stat(bossData_->atk),
                                      stat(bossData_->def), stat(bossData_->rec)});
}

app::rfl::BaseSkillData AbilityBossBattle::GetBossSkill(const app::rfl::BaseSkillParam* table, int32_t slot) const {
    if (!bossData_ || slot < 0 || slot > 2) return app::rfl::BaseSkillData{};
    const app::rfl::BossBaseSkillDataOne& entry = bossData_->skill.baseSkills[slot];
    if (entry.skillType < 0) return app::rfl::BaseSkillData{};
    return Ability::GetBaseSkillData(table, entry.skillType, entry.level);
}

Player::GumoPlayerBase* AbilityBossBattle::PlayerAt(uint8_t index) const {
    Manager* match = Manager::GetCurrent();
    return match ? match->GetPlayerRaw(index) : nullptr;
}

// --- Hooks of the mode ------------------------------------------------------------------------------

void AbilityBossBattle::OnPlayerCreated(Player::GumoPlayerBase* player) {
    if (!player) return;
    const uint32_t index = player->GetPlayerIndex();
    if (index == kBossIndex) {
        behavior_ = std::make_unique<app::ability::BossBehavior>(this, bossData_);
    } else if (index < chanceTargets_.size()) {
        chanceTargets_[index] = true;
    }
    if (Field::GumoFieldBase* field = player->GetField()) field->AddListener(this);
}

void AbilityBossBattle::OnPlayerRemoved(Player::GumoPlayerBase* player) {
    if (!player) return;
    const uint32_t removed = player->GetPlayerIndex();
    // Both fields are the player's own tasks and go with it.
    if (removed < swaps_.size()) swaps_[removed] = {};
    if (Field::GumoFieldBase* field = player->GetField()) field->RemoveListener(this);
    const uint32_t index = player->GetPlayerIndex();
    if (index == kBossIndex) behavior_.reset();
    if (index < chanceTargets_.size()) chanceTargets_[index] = false;
}

void AbilityBossBattle::OnGameStart() {
    const GameState::MatchSettings& settings = *GetGameState();
    const uint32_t continues = settings.gameIndex;
    relay_.ClearBattleState();
    relay_.ResetPlayers(continues >= 1);
    StoreStartingHpMp();
    // Every machine of the battle holds the same session word, so all draw the same chances.
    const auto sharedSeed = static_cast<uint32_t>(settings.sessionValue);
    chance_->InitializeGame(continues, sharedSeed);
    if (!rewardsDrawn_) DrawRewardCards();
}

void AbilityBossBattle::DrawRewardCards() {
    rewardsDrawn_ = true;
    // The match's own generator, so the same match always offers the same cards.
    if (Manager* match = Manager::GetCurrent()) skillSeed_ = match->Random(0);
    const app::rfl::ItemCardParam* cards = ModeContext::Current().itemCardParams;
    if (!cards) {
        const app::game::GameConfig* config = app::game::GameConfig::GetInstance();
        cards = config ? config->GetItemCardParam() : nullptr;
    }
    const app::rfl::AdventureAbilityBattleDropItem* drop = app::ability::GetCurrentDropItem(params_, *GetGameState());
    uint32_t seed = skillSeed_;
    for (int32_t side = 0; side < 2; ++side) {
        Ability::DrawItemCards(rewardSets_[static_cast<size_t>(side)], kBossBattleRewardCards, side, &seed, cards, drop);
    }
}

void AbilityBossBattle::StoreStartingHpMp() {
    // Only the local player's values are known here; the others arrive with their status.
    const int local = std::max(0, relay_.GetLocalIndex());
    relay_.SetHpMp(local, static_cast<int32_t>(manager_.GetHp(kPlayerIndex)),
                   static_cast<int32_t>(manager_.GetMp(kPlayerIndex)));
}

void AbilityBossBattle::OnGameEnd() { chance_->FinalizeGame(); }

void AbilityBossBattle::Step(float seconds) {
    relay_.Update();
    if (behavior_) behavior_->Update(seconds);
    chance_->Update(seconds);
}

void AbilityBossBattle::OnNotice(const Ability::GameMode::AbilityNotice& notice) {
    using Ability::GameMode::AbilityNoticeId;
    switch (notice.id) {
        case Ability::GameMode::kNoticeDamage: {
            const int32_t damage = notice.values[0];
            const auto source = static_cast<uint8_t>(notice.values[1]);
            if (notice.player == kBossIndex) {
                if (behavior_) behavior_->OnBossDamaged();
                chance_->OnBossDamaged(static_cast<uint32_t>(std::max(0, damage)));
            }
            relay_.OnDamage(notice.player, damage, source);
            break;
        }
        case Ability::GameMode::kNoticeHpChange:
        case Ability::GameMode::kNoticeMpRecovered: relay_.OnHpOrMpChanged(notice.player); break;
        case Ability::GameMode::kNoticeRevivalTime:
            relay_.OnRevivalTime(notice.player, notice.values[0]);
            if (behavior_) behavior_->OnLocalRevivalTime(static_cast<float>(notice.values[0]));
            break;
        case Ability::GameMode::kNoticeRevive: relay_.OnRevive(notice.player); break;
        default: break;
    }
}

void AbilityBossBattle::OnTurnEnd(uint8_t player) {
    const bool registered = player < chanceTargets_.size() && chanceTargets_[player];
    chance_->OnTurnEnd(player, registered);
}

void AbilityBossBattle::OnResolveBegin(uint32_t playerIndex) {
    if (playerIndex == kBossIndex && behavior_) behavior_->OnBossFallEnd();
}

// --- Unique skills ------------------------------------------------------------------------------------

void AbilityBossBattle::StartBossSkill(uint8_t side, uint8_t kind, uint32_t frames) {
    if (!app::ability::IsBossSkillKind(kind)) return;
    ApplyUniqueSkill(side, kind, true, frames);
    ++displays_.uniqueSkillsStarted;
    displays_.lastUniqueSkill = kind;
    Ability::GameMode::AbilityNotice shown;
    shown.id = Ability::GameMode::kNoticePlayBossAbilityAnim;
    shown.player = side;
    shown.values[0] = kind;
    mode_.Notify(shown);
    PlayBossBattleCue(kBossBattleSkillCue);
    if (bossData_ && IsMatchSoundEnabled()) {
        mode_.PlayVoice(side, static_cast<uint32_t>(bossData_->skill.bossSkills[kind].voiceType),
                        bossData_->voiceChanged ? 1 : 0, 1);
    }
}

void AbilityBossBattle::EndBossSkill(uint8_t side, int32_t kind) {
    if (kind < 0 || !app::ability::IsBossSkillKind(static_cast<uint32_t>(kind))) return;
    ApplyUniqueSkill(side, static_cast<uint32_t>(kind), false, 1);
}

void AbilityBossBattle::ApplyUniqueSkill(uint8_t side, uint32_t kind, bool on, uint32_t frames) {
    const auto opponentIndex = static_cast<uint8_t>(1 - (side & 1));
    Player::GumoPlayerBase* opponent = PlayerAt(opponentIndex);
    switch (kind) {
        case kBossBattleSearchlight:
            displays_.searchlightOn = on;
            mode_.SetSpotLight(opponentIndex, on, on ? frames : kBossBattleSearchlightOffFrames);
            break;
        case kBossBattleRotationLock:
            if (auto* operate = dynamic_cast<Operate::GumoOperateBase*>(opponent ? opponent->GetOperate() : nullptr)) {
                operate->SetRotationLock(on);
            }
            break;
        case kBossBattleFasterFall: {
            Field::GumoFieldBase* field = opponent ? opponent->GetField() : nullptr;
            if (!field) break;
            const bool fourBlock = mode_.IsKlotanSide(opponentIndex);
            if (on) {
                const app::rfl::BossBattleBaseParam& base = app::ability::GetBossBattleBaseParam(params_);
                field->ApplyFallLevel(base.skillSpeedUpLevel[fourBlock ? 1 : 0]);
                break;
            }
            const GameState::PlayerSetup* casterSetup = BossBattleSetupOf(side);
            const uint32_t handicap = casterSetup ? (casterSetup->control & kBossBattleHandicapMask) : 2;
            if (const HandicapEntry* entry = mode_.GetHandicapEntry(handicap)) {
                field->ApplyFallLevel(fourBlock ? entry->klotanFallLevel : entry->fallLevel);
            }
            break;
        }
        case kBossBattleSkillLock: displays_.skillLockOn = on; break;
        default: break;
    }
}

// --- Boss behaviour host --------------------------------------------------------------------------------

int32_t AbilityBossBattle::GetBossPlayerState() const {
    const Player::GumoPlayerBase* boss = PlayerAt(kBossIndex);
    return boss ? static_cast<int32_t>(boss->GetState()) : 0;
}

int32_t AbilityBossBattle::GetBossHp() const { return static_cast<int32_t>(manager_.GetHp(kBossIndex)); }

float AbilityBossBattle::RandomRange(float low, float high) {
    Manager* match = Manager::GetCurrent();
    return match ? match->RandomRange(low, high) : low;
}

void AbilityBossBattle::FireAttack(int32_t attackKind, const app::rfl::AttackData& attack) {
    Player::GumoPlayerBase* boss = PlayerAt(kBossIndex);
    Field::GumoFieldBase* field = boss ? boss->GetField() : nullptr;
    if (!field) return;
    ChainAttackRecord record;
    record.units = attack.powerToGumo;
    record.unitsTotal = attack.powerToGumo;
    record.chain = 1;
    record.predictedChain = 1;
    record.chainsDone = static_cast<uint8_t>(field->GetChainsDone() + 1);
    record.level = attack.powerToKlot;
    record.finalLevel = attack.powerToKlot;
    ChainAttackEntry entry;
    entry.units = attack.powerToGumo;
    entry.level = attack.powerToKlot;
    entry.finalLevel = attack.powerToKlot;
    record.entries.push_back(entry);
    field->AddChainEffect(record, kBossBattleAttackEffect);
    if (!bossData_ || !IsMatchSoundEnabled()) return;
    if (attackKind == kBossBattleAttackWeak || attackKind == kBossBattleAttackStrong) {
        mode_.PlayVoice(kBossIndex, attackKind == kBossBattleAttackWeak ? kBossBattleWeakVoice : kBossBattleStrongVoice,
                        bossData_->voiceChanged ? 1 : 0, 1);
    }
}

void AbilityBossBattle::SetBossSkillTimer(uint8_t kind, int32_t frames) {
    if (!app::ability::IsBossSkillKind(kind) || frames <= 0) return;
    if (!manager_.SetBossSkillTimer(kBossIndex, kind, static_cast<uint32_t>(frames))) return;
    StartBossSkill(kBossIndex, kind, static_cast<uint32_t>(frames));
}

void AbilityBossBattle::SetFieldSuspended(bool suspended) {
    Player::GumoPlayerBase* boss = PlayerAt(kBossIndex);
    if (Field::GumoFieldBase* field = boss ? boss->GetField() : nullptr) field->SetSuspended(suspended);
}

void AbilityBossBattle::StartRevivalEntry() {
    Player::GumoPlayerBase* boss = PlayerAt(kBossIndex);
    if (Field::GumoFieldBase* field = boss ? boss->GetField() : nullptr) field->StartEntry();
}

bool AbilityBossBattle::IsFieldEntering() const {
    const Player::GumoPlayerBase* boss = PlayerAt(kBossIndex);
    const Field::GumoFieldBase* field = boss ? boss->GetField() : nullptr;
    return field && field->IsEntering();
}

float AbilityBossBattle::GetFrameRate() const { return kBossBattleFrameRate; }

// --- Chance time host -------------------------------------------------------------------------------------

int32_t AbilityBossBattle::GetRelayChanceCount(int32_t participant) const { return relay_.GetChanceValue(participant); }

bool AbilityBossBattle::IsRelayChanceFlagSet(int32_t participant) const { return relay_.IsChanceActive(participant); }

uint32_t AbilityBossBattle::GetRelayStatus(int32_t participant) const { return relay_.GetPlayerState(participant); }

bool AbilityBossBattle::IsLocalPlayerCleared() const { return relay_.IsPlayerWon(std::max(0, relay_.GetLocalIndex())); }

bool AbilityBossBattle::IsAnyPlayerPlaying() const {
    for (uint8_t index = 0; index < chanceTargets_.size(); ++index) {
        const Player::GumoPlayerBase* player = chanceTargets_[index] ? PlayerAt(index) : nullptr;
        if (player && player->GetState() != 0) return true;
    }
    return false;
}

bool AbilityBossBattle::IsAnySkillBusy() const {
    return manager_.IsSkillBusy(kPlayerIndex) || manager_.IsSkillBusy(kBossIndex);
}

void AbilityBossBattle::ShowCondition(uint8_t kind, int32_t value) {
    SetConditionValues(kind, value);
    ++displays_.conditionsShown;
}

void AbilityBossBattle::SetConditionValues(uint8_t kind, int32_t value) {
    displays_.conditionKind = kind;
    displays_.conditionValue = value;
}

void AbilityBossBattle::ChanceSwap::SetEndFlag(bool on) const {
    if (!chance || !TaskBase::IsValid(chance)) return;
    if (blob) blob->SetEndFlag(on);
    if (klotan) klotan->SetEndFlag(on);
}

bool AbilityBossBattle::ChanceSwap::HasEnded() const {
    if (!chance || !TaskBase::IsValid(chance)) return true;
    return blob ? blob->HasEnded() : klotan ? klotan->HasEnded() : true;
}

AbilityBossBattle::ChanceSwap AbilityBossBattle::MakeChanceField(Player::GumoPlayerBase* player,
                                                                 Field::GumoFieldBase* normal,
                                                                 const Ability::GameMode::ChanceSeedRange& range) const {
    ChanceSwap swap;
    swap.normal = normal;
    auto* klotanNormal = dynamic_cast<Klotan::Field::KlotanFieldClassic*>(normal);
    if (klotanNormal) {
        auto* chance = new KlotanChanceField(player, kBossBattleKlotanChanceColumns, kBossBattleKlotanChanceRows, range, true);
        chance->SetHost(&mode_);
        chance->SetupRushTime(CountBossBattleOpponents(*player), BossBattleHandicapOf(player->GetPlayerIndex()));
        chance->SetEndFlag(false);
        chance->Start();
        chance->ClearBlockOut();
        Ability::GameMode::CopyKlotanFieldContents(*klotanNormal, *chance);
        swap.chance = swap.klotan = chance;
        return swap;
    }
    auto* chance = new ChanceField(player, kBossBattleChanceColumns, kBossBattleChanceRows, range, false);
    chance->SetHost(&mode_);
    chance->SetupRushTime(CountBossBattleOpponents(*player), BossBattleHandicapOf(player->GetPlayerIndex()));
    chance->SetEndFlag(false);
    chance->Start();
    Ability::GameMode::CopyBlobFieldContents(*normal, *chance);
    swap.chance = swap.blob = chance;
    return swap;
}

void AbilityBossBattle::SwapInChanceFields() {
    manager_.ResetBossTimers(kBossIndex);
    Ability::GameMode::ChanceSeedRange range;
    if (params_ && params_->chanceTime.minChainSeed != 0 && params_->chanceTime.maxChainSeed != 0) {
        range.minChainSeed = params_->chanceTime.minChainSeed;
        range.maxChainSeed = params_->chanceTime.maxChainSeed;
    }
    for (uint8_t index = 0; index < chanceTargets_.size(); ++index) {
        Player::GumoPlayerBase* player = chanceTargets_[index] ? PlayerAt(index) : nullptr;
        Field::GumoFieldBase* normal = player ? player->GetField() : nullptr;
        if (!normal || swaps_[index].chance || !manager_.IsAlive(index)) continue;
        const ChanceSwap swap = MakeChanceField(player, normal, range);
        MoveFieldListeners(normal, swap.chance);
        player->SetField(swap.chance);
        player->SetResultFlag(1);
        RestartBossBattleBrain(player);
        swaps_[index] = swap;
        ++displays_.chanceFieldsPlaced;
    }
}

void AbilityBossBattle::FinishChanceFieldDisplay(uint8_t player) {
    if (player >= swaps_.size()) return;
    const ChanceSwap& swap = swaps_[player];
    if (!swap.chance || !TaskBase::IsValid(swap.chance) || !swap.normal || !TaskBase::IsValid(swap.normal)) return;
    Ability::GameMode::CopyFieldContentsAgain(*swap.normal, *swap.chance);
}

void AbilityBossBattle::MarkChanceFieldsEnding() {
    for (const ChanceSwap& swap : swaps_) swap.SetEndFlag(true);
}

bool AbilityBossBattle::HaveChanceFieldsEnded() const {
    for (const ChanceSwap& swap : swaps_) {
        if (!swap.HasEnded()) return false;
    }
    return true;
}

void AbilityBossBattle::SwapBackNormalFields() {
    for (uint8_t index = 0; index < swaps_.size(); ++index) SwapBack(index, true);
    ResumeSuspendedFields();
}

void AbilityBossBattle::KillChanceFields() {
    for (uint8_t index = 0; index < swaps_.size(); ++index) SwapBack(index, true);
}

void AbilityBossBattle::SwapBack(uint8_t index, bool restoreNormal) {
    const ChanceSwap swap = swaps_[index];
    swaps_[index] = {};
    if (!swap.chance || !TaskBase::IsValid(swap.chance)) return;
    Player::GumoPlayerBase* player = PlayerAt(index);
    if (restoreNormal && player && player->GetField() == swap.chance && TaskBase::IsValid(swap.normal)) {
        swap.normal->SetSuspended(false);
        MoveFieldListeners(swap.chance, swap.normal);
        player->SetField(swap.normal);
        // The rush moved the player onto its second gauge; what came in meanwhile joins the first.
        if (player->GetCurrentGaugeIndex() != 0) {
            player->SetCurrentGaugeIndex(0);
            player->MergeSecondGauge();
        }
        player->SetResultFlag(0);
        RestartBossBattleBrain(player);
    }
    TaskBase::Kill(swap.chance);
}

void AbilityBossBattle::MoveFieldListeners(Field::GumoFieldBase* from, Field::GumoFieldBase* to) {
    from->RemoveListener(&manager_);
    from->RemoveListener(this);
    to->AddListener(&manager_);
    to->AddListener(this);
}

const Ability::GameMode::AbilityChanceField<Field::RushField>* AbilityBossBattle::GetChanceField(uint8_t player) const {
    if (player >= swaps_.size()) return nullptr;
    const ChanceSwap& swap = swaps_[player];
    return swap.blob && TaskBase::IsValid(swap.chance) ? swap.blob : nullptr;
}

const Ability::GameMode::AbilityChanceField<Klotan::GameMode::RushField>* AbilityBossBattle::GetKlotanChanceField(
    uint8_t player) const {
    if (player >= swaps_.size()) return nullptr;
    const ChanceSwap& swap = swaps_[player];
    return swap.klotan && TaskBase::IsValid(swap.chance) ? swap.klotan : nullptr;
}

void AbilityBossBattle::SuspendField(uint8_t player) {
    Player::GumoPlayerBase* target = PlayerAt(player);
    if (Field::GumoFieldBase* field = target ? target->GetField() : nullptr) field->SetSuspended(true);
}

void AbilityBossBattle::ResumeSuspendedFields() {
    for (uint8_t index = 0; index < chanceTargets_.size(); ++index) {
        Player::GumoPlayerBase* player = chanceTargets_[index] ? PlayerAt(index) : nullptr;
        Field::GumoFieldBase* field = player ? player->GetField() : nullptr;
        if (field && field->IsSuspended()) field->SetSuspended(false);
    }
}

void AbilityBossBattle::SendStartChanceTime(uint16_t chanceIndex) {
    ++displays_.chanceTimesStarted;
    if (behavior_) behavior_->OnStartChanceTime();
    relay_.OnStartChanceTime(chanceIndex);
}

void AbilityBossBattle::SendFinishChanceTime() {
    ++displays_.chanceTimesFinished;
    if (behavior_) behavior_->OnFinishChanceTime();
    relay_.OnFinishChanceTime();
}

// --- Relay link -------------------------------------------------------------------------------------------

int32_t AbilityBossBattle::GetHp(int player) const { return static_cast<int32_t>(manager_.GetHp(static_cast<uint8_t>(player))); }

int32_t AbilityBossBattle::GetMp(int player) const { return static_cast<int32_t>(manager_.GetMp(static_cast<uint8_t>(player))); }

void AbilityBossBattle::ApplyDamage(int player, int32_t damage, int kind, int source) {
    if (damage <= 0) return;
    manager_.ApplyDamage(static_cast<uint8_t>(player), static_cast<uint32_t>(damage), static_cast<uint8_t>(kind),
                         static_cast<uint8_t>(source));
}

void AbilityBossBattle::Heal(int player, int32_t amount) {
    if (amount > 0) manager_.Heal(static_cast<uint8_t>(player), static_cast<uint32_t>(amount));
}

void AbilityBossBattle::ResetStatusDisplay(int player) { manager_.ResetStatusDisplay(static_cast<uint8_t>(player)); }

void AbilityBossBattle::ResetBossTimers(int player) { manager_.ResetBossTimers(static_cast<uint8_t>(player)); }

void AbilityBossBattle::PlaySkillSe(uint8_t skillId) {
    for (const uint32_t cue : Ability::GetSkillSoundCues(skillId)) PlayBossBattleCue(cue);
}

float AbilityBossBattle::HealOtherPlayerReductionRate() const {
    return app::ability::GetBossBattleBaseParam(params_).skillHealOtherPlayerReductionRate;
}

bool AbilityBossBattle::IsOnline() const {
    if (transport_) return true;
    const int32_t link = GetGameState()->link;
    return link == kBossBattleOnlineRoom || link == kBossBattleOnlineLeague;
}

bool AbilityBossBattle::SendDataEvent(int localIndex, const app::ability::BossRelayEvent& event) {
    if (transport_) return transport_->Send(event);
    NetPlay* net = NetPlay::GetCurrent();
    if (!net || localIndex < 0) return false;
    uint8_t bytes[NetPlay::kDataEventSize] = {};
    bytes[0] = static_cast<uint8_t>(event.type);
    WriteBossEventWord(bytes + 4, event.value1);
    WriteBossEventWord(bytes + 8, event.value2);
    return net->SendDataEvent(static_cast<uint32_t>(localIndex), bytes);
}

void AbilityBossBattle::NotifyTimeout() {
    if (IManager* manager = IManager::GetCurrent()) manager->NotifyNetworkTimeout();
}

bool AbilityBossBattle::HasMatching() const {
    if (transport_) return true;
    const NetPlay* net = NetPlay::GetCurrent();
    return net && net->GetPort();
}

bool AbilityBossBattle::IsHost() {
    if (transport_) return transport_->GetPort()->IsHost();
    const NetPlay* net = NetPlay::GetCurrent();
    return net && net->GetPort() && net->GetPort()->IsHost();
}

bool AbilityBossBattle::IsLobbyOwnerKnown() const { return HostIndex() >= 0; }

int AbilityBossBattle::HostIndex() const {
    if (transport_) return transport_->GetPort()->GetHostMember();
    const NetPlay* net = NetPlay::GetCurrent();
    return net && net->GetPort() ? net->GetPort()->GetHostMember() : -1;
}

void AbilityBossBattle::ChangeStatus(int /*player*/, uint32_t /*hp*/, uint32_t /*mp*/) {}

void AbilityBossBattle::PlayerRevivalTime(int /*player*/, int32_t /*seconds*/) {}

void AbilityBossBattle::PlayRevivalVoice(int player, int voiceSlot) {
    if (!IsMatchSoundEnabled() || player < 0 || player >= kBossBattleMaxParticipants || voiceSlot < 0) return;
    const GameState::PlayerSetup* setup = BossBattleSetupOf(static_cast<uint32_t>(player));
    if (!setup || setup->characterId == kBossBattleNoCharacter) return;
    const app::rfl::BossBattleBaseParam& base = app::ability::GetBossBattleBaseParam(params_);
    mode_.PlayVoice(static_cast<uint32_t>(voiceSlot), static_cast<uint32_t>(base.revivalVoiceType), 0, 1);
}

// --- Online relay receiver -----------------------------------------------------------------------------------

void AbilityBossBattle::OnDataEvent(uint32_t slot, const uint8_t event[kEventSize]) {
    if (slot >= static_cast<uint32_t>(kBossBattleMaxParticipants)) return;
    app::ability::BossRelayEvent decoded;
    decoded.type = event[0];
    decoded.value1 = ReadBossEventWord(event + 4);
    decoded.value2 = ReadBossEventWord(event + 8);
    relay_.ReceiveEvent(static_cast<int>(slot), decoded);
}

}  // namespace Gumo::GameMode
