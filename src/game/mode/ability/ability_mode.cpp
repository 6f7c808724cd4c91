#include "src/game/mode/ability/ability_mode.h"

#include <algorithm>
#include <cstring>

#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/blob_rules/color_buf/color_buf_ability.h"
#include "src/game/gumo/field/gumo_field_classic.h"
#include "src/game/gumo/gumo_fire.h"
#include "src/game/gumo/action_record.h"
#include "src/game/gumo/gumo_score.h"
#include "src/game/blob_rules/next/next_normal.h"
#include "src/game/klotan/chain_seed/klotan_chain_seed.h"
#include "src/game/klotan/fire/klotan_fire_manager.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/mode/ability/ability_boss_battle.h"
#include "src/game/mode/ability/ability_boss_lookup.h"
#include "src/game/mode/ability/ability_ojama_gauge.h"
#include "src/game/mode/ability/ability_player.h"
#include "src/game/mode/ability/ability_skill.h"
#include "src/game/mode/ability/ability_skill_voice.h"
#include "src/game/mode/ability/klotan_think_skill.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/match_sound_output.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/mode_parts.h"
#include "src/game/mode/think_factory.h"
#include "src/game/mode/think_params.h"
#include "src/game/param/ability_param.h"
#include "src/game/param/game_config.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"

namespace Gumo::GameMode {

namespace {

using AbilityBlobPlayer = Ability::GameMode::AbilityPlayer<Player::GumoPlayer>;
using AbilityBlobField = Ability::GameMode::AbilityField<Field::GumoFieldClassic>;
using AbilityKlotanPlayer = Ability::GameMode::AbilityPlayer<Klotan::Player::KlotanPlayer>;
using AbilityKlotanField = Ability::GameMode::AbilityField<Klotan::Field::KlotanFieldClassic>;

constexpr uint32_t kAbilityModeRuleFlag10Bit = 1u << 25;
constexpr uint32_t kAbilityModeHandicapMask = 0x7;
constexpr uint32_t kAbilityModeHandicapRows = 5;
constexpr uint8_t kAbilityModeNoCharacter = 255;
constexpr uint8_t kAbilityModeVolume = 127;
constexpr uint32_t kAbilityModeBuzzerCue = 8;
constexpr uint32_t kAbilityModeSkillCue = 115;
constexpr uint32_t kAbilityModeTopOutCue = 118;
constexpr uint8_t kAbilityModeSkillUsedAction = 2;
constexpr uint32_t kAbilityModeFramesPerSecond = 60;
constexpr int32_t kAbilityModeStoryContext = 7;
constexpr int32_t kAbilityModeMissionContext = 8;
constexpr uint8_t kAbilityModeSkillCount = 38;
constexpr uint16_t kAbilityModeKlotanStyleBit = 0x4000;
constexpr uint16_t kAbilityModeKlotanLevelMask = 0x3FFF;
constexpr uint16_t kAbilityModeComLevelShift = 2;
// The four-block brain of the skill battle also looks for spin slots.
constexpr uint16_t kAbilityModeSpinSearchFlag = 0x100;
// Stats of a seat whose setup names no team record (a set-up made outside the team screens).
constexpr Ability::GameMode::AbilityStats kAbilityModeUnsetTeamStats = {1000, 100, 100, 100, 100};

// Bytes 0..15 of the rule block, then bytes 16..39 of the template.
constexpr uint8_t kAbilityModeTemplateHead[16] = {0x97, 0x04, 0x03, 0x00, 0x04, 0x01, 0x78, 0x00,
                                                  0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03};
constexpr uint8_t kAbilityModeTemplateTail[24] = {0x04, 0x04, 0x05, 0x05, 0x05, 0x06, 0x06, 0x06,
                                                  0x07, 0x07, 0x07, 0x08, 0x08, 0x08, 0x09, 0x09,
                                                  0x09, 0x0a, 0x00, 0x02, 0x03, 0x06, 0x0c, 0x00};
constexpr size_t kAbilityModeFactorOffset = 40;

constexpr HandicapEntry AbilityHandicap(uint8_t colours, uint8_t fall, uint8_t klotanFall, uint16_t a, uint16_t b) {
    HandicapEntry entry{};
    entry.colourCount = colours;
    entry.fallLevel = fall;
    entry.attackPercent = 100;
    entry.klotanFallLevel = klotanFall;
    entry.klotanValueA = a;
    entry.klotanValueB = b;
    return entry;
}

constexpr HandicapTable kAbilityModeHandicaps = {
    AbilityHandicap(3, 1, 1, 5, 2), AbilityHandicap(3, 3, 2, 4, 2), AbilityHandicap(4, 5, 3, 3, 2),
    AbilityHandicap(5, 7, 5, 2, 2), AbilityHandicap(5, 9, 7, 1, 1),
};

constexpr uint16_t kAbilityModeChainPower[24] = {0,   8,   16,  32,  64,  96,  128, 160, 192, 224, 256, 288,
                                                 320, 352, 384, 416, 448, 480, 512, 544, 576, 608, 640, 672};

AbilityRuleSettings& AbilityRules() { return ModeContext::Current().abilityRules; }

const app::rfl::AbilityParam* ResolveAbilityParams() {
    if (const app::rfl::AbilityParam* own = ModeContext::Current().abilityParams) return own;
    const app::game::GameConfig* config = app::game::GameConfig::GetInstance();
    return config ? config->GetAbilityParam() : nullptr;
}

// A skill that changed the field forgets the last piece, so the last-piece skill cannot take it.
void ForgetLastPiece(Field::GumoFieldBase& field) {
    if (auto* block = dynamic_cast<Klotan::Field::KlotanFieldClassic*>(&field)) {
        block->DeleteLastPlacedPiece();
        return;
    }
    field.ClearLandedObjects();
}

void PlayAbilityCue(uint32_t cue) {
    if (cue == 0 || !IsMatchSoundEnabled()) return;
    if (IMatchSoundOutput* output = GetMatchSoundOutput()) output->PlaySe(cue, 0, 0, 0, kAbilityModeVolume);
}

}  // namespace

RuleBlock AbilityRuleTemplate() {
    RuleBlock block{};
    auto* bytes = reinterpret_cast<uint8_t*>(&block);
    std::memcpy(bytes, kAbilityModeTemplateHead, sizeof(kAbilityModeTemplateHead));
    std::memcpy(bytes + sizeof(kAbilityModeTemplateHead), kAbilityModeTemplateTail, sizeof(kAbilityModeTemplateTail));
    bytes[kAbilityModeFactorOffset] = 1;
    return block;
}

// --- Life -----------------------------------------------------------------------------------------

AbilityMode::AbilityMode(TaskBase* parent, int32_t gameKind)
    : Base(parent), gameKind_(static_cast<uint32_t>(gameKind)), isBoss_(gameKind == kKindSkillBattleBoss) {
    Manager* match = Manager::GetCurrent();
    if (match) match->AddListener(this);
    for (uint8_t side = 0; side < 2; ++side) {
        uint8_t team[3] = {kAbilityModeNoCharacter, kAbilityModeNoCharacter, kAbilityModeNoCharacter};
        if (const GameState::PlayerSetup* setup = SetupAt(side)) {
            for (size_t k = 0; k < 3; ++k) team[k] = setup->members[k].characterId;
        }
        SetManagerColorBuf(side, new ColorBuf::Ability(this, 3, team));
    }
    new ChainSeed::Manager(this, 0);
    new Fire::Manager(this);
    new Klotan::Fire::Manager(this);

    params_ = ResolveAbilityParams();
    Ability::GameMode::AbilityManagerConfig config;
    config.gameKind = gameKind_;
    config.klotan = {IsKlotanSide(0), IsKlotanSide(1)};
    config.battle = params_ ? &params_->btlBaseParam : nullptr;
    for (uint8_t side = 0; side < 2; ++side) {
        const GameState::PlayerSetup* setup = SetupAt(side);
        const uint32_t handicap = setup ? (setup->control & kAbilityModeHandicapMask) : 2;
        if (params_ && handicap < kAbilityModeHandicapRows) config.handicap[side] = &params_->btlBaseParam.handiParams[handicap];
    }
    if (const app::game::GameConfig* developer = app::game::GameConfig::GetInstance()) {
        config.noCooldown = developer->noCooldown;
        config.noMpCost = developer->noMpCost;
    }
    config.localPlayer = GetGameState()->localPlayerIndex;
    const app::rfl::AbilityBossParam* bossParams = isBoss_ ? app::ability::CurrentBossParams() : nullptr;
    if (isBoss_) {
        config.boss = AbilityBossBattle::ManagerValues(bossParams);
        // The boss battle is seen from this machine's player, always player 0.
        config.localPlayer = 0;
    }
    manager_ = std::make_unique<Ability::GameMode::AbilityManager>(this, config);
    if (isBoss_) boss_ = std::make_unique<AbilityBossBattle>(*this, *manager_, bossParams);
    if (PlayContext() == kAbilityModeMissionContext) {
        const auto local = static_cast<uint8_t>(config.localPlayer & 1);
        story_ = std::make_unique<AbilityStoryBattle>(local, !isBoss_, [this](const Ability::GameMode::AbilityNotice& n) {
            if (sink_) sink_->Post(n);
        });
    }
    LoadSides();

    const int32_t context = PlayContext();
    if (match && (context == kContextLocalVersus || context == kContextVersus || context == kContextDemo ||
                  context == kContextTournament)) {
        match->SetWinsPerSet(AbilityRules().pointsToWin);
        match->SetSetsForMatch(AbilityRules().setsToWin);
    }
    if (match && isBoss_) {
        match->SetWinsPerSet(1);
        match->SetSetsForMatch(1);
    }
}

AbilityMode::~AbilityMode() {
    story_.reset();
    boss_.reset();
    if (Manager* match = Manager::GetCurrent()) match->RemoveListener(this);
}

AbilityMode* AbilityMode::GetCurrent() { return dynamic_cast<AbilityMode*>(Base::GetCurrent()); }

AbilityRuleSettings* AbilityMode::GetRuleSettings() { return &AbilityRules(); }
void AbilityMode::SetRuleSettings(const AbilityRuleSettings& settings) { AbilityRules() = settings; }
void AbilityMode::ResetRuleSettings() { AbilityRules() = kAbilityRuleDefaults; }
uint16_t AbilityMode::GetBossSettings() { return ModeContext::Current().abilityBossSettings; }
void AbilityMode::SetBossSettings(uint16_t word) { ModeContext::Current().abilityBossSettings = word; }
void AbilityMode::ResetBossSettings() { ModeContext::Current().abilityBossSettings = kAbilityBossSettingsDefault; }

const uint8_t* AbilityMode::GetRuleSettings(int32_t /*gameKind*/) const {
    return reinterpret_cast<const uint8_t*>(&AbilityRules());
}

const GameState::PlayerSetup* AbilityMode::SetupAt(uint8_t player) const { return SetupOf(player); }

const GameState::PlayerSetupMember* AbilityMode::MemberOf(uint8_t player, int32_t slot) const {
    const GameState::PlayerSetup* setup = SetupAt(player);
    if (!setup) return nullptr;
    const size_t k = slot >= 0 && slot <= 2 ? static_cast<size_t>(slot) : 0;
    return &setup->members[k];
}

void AbilityMode::LoadSides() {
    const bool cards = PlayContext() != kAbilityModeStoryContext;
    for (uint8_t side = 0; side < 2; ++side) {
        const GameState::PlayerSetup* setup = SetupAt(side);
        const TeamData* team = setup ? setup->teamData : nullptr;
        Ability::GameMode::AbilityStats stats = kAbilityModeUnsetTeamStats;
        if (team) {
            for (size_t k = 0; k < stats.size(); ++k) stats[k] = team->values[k];
        }
        manager_->SetBaseStats(side, stats);
        if (boss_ && side == AbilityBossBattle::kBossIndex) {
            boss_->ApplyBossStats(*manager_);
            continue;
        }
        if (!team || !cards) continue;
        for (const ItemCardData& card : team->itemCards) {
            // Drawn cards carry 0 in the content-card byte, so only the id says a card is there.
            if (card.cardId == ItemCardData::kNoCard) continue;
            for (const ItemCardData::Skill& entry : card.skills) manager_->ApplyItemCardEntry(side, entry.skillType, entry.value);
        }
    }
    manager_->ResetForGame();
}

// --- Rule block -----------------------------------------------------------------------------------

void AbilityMode::SetupRuleBlock(RuleBlock* block, bool useSettings) {
    if (gameKind_ != kKindSkillDuel && gameKind_ != kKindSkillBoss) return;
    *block = AbilityRuleTemplate();
    if (!useSettings) ResetRuleSettings();
    marginSeconds_ = ApplyAbilityRules(*block, AbilityRules(), GetBossSettings(), gameKind_, useSettings);
    if (const app::game::GameConfig* developer = app::game::GameConfig::GetInstance()) {
        if (developer->forcedMarginTime >= 0) {
            block->marginTime = static_cast<int16_t>(developer->forcedMarginTime);
            marginSeconds_ = block->marginTime;
        }
    }
    if (gameKind_ == kKindSkillDuel && AbilityRules().flag10 != 0) block->flags |= kAbilityModeRuleFlag10Bit;
}

bool AbilityMode::ExportRuleSettings(RuleExchangeRecord* record) {
    if (gameKind_ != kKindSkillDuel && gameKind_ != kKindSkillBoss) return false;
    ExportAbilityRules(AbilityRules(), *record);
    return true;
}

bool AbilityMode::ImportRuleSettings(const RuleExchangeRecord& record) {
    if (gameKind_ != kKindSkillDuel && gameKind_ != kKindSkillBoss) return false;
    ImportAbilityRules(record, AbilityRules());
    return true;
}

const HandicapEntry* AbilityMode::GetHandicapEntry(uint32_t handicap) {
    return HandicapOf(kAbilityModeHandicaps, handicap);
}

const uint16_t* AbilityMode::GetChainPowerTable(Player::GumoPlayerBase* /*player*/) { return kAbilityModeChainPower; }

// --- Players --------------------------------------------------------------------------------------

Player::GumoPlayerBase* AbilityMode::CreatePlayer(TaskBase* parent, uint32_t index) {
    const auto side = static_cast<uint8_t>(index & 1);
    brainSeeds_[side] = 0;
    Player::GumoPlayerBase* player =
        IsKlotanSide(side) ? CreateKlotanPlayer(parent, index) : CreateBlobPlayer(parent, index);
    if (!player) return nullptr;
    CreateInputAndOperate(player);
    SetupPlayer(player);
    GiveSkillBrain(player);
    if (Field::GumoFieldBase* field = player->GetField()) field->AddListener(manager_.get());
    if (boss_) boss_->OnPlayerCreated(player);
    if (story_) story_->OnPlayerCreated(player);
    return player;
}

Player::GumoPlayerBase* AbilityMode::CreateBlobPlayer(TaskBase* parent, uint32_t index) {
    const GameState::PlayerSetup* setup = SetupOf(index);
    const auto side = static_cast<uint8_t>(index & 1);
    auto* player = new AbilityBlobPlayer(parent ? parent : this, static_cast<uint8_t>(index), TeamOf(setup),
                                         CharacterOf(setup), manager_.get());
    player->SetField(new AbilityBlobField(player, 6, 12, this));
    auto* next = new Next::Normal(player);
    next->SetColorBuf(colorBufs_[side]);
    player->SetNext(next);
    Ability::GameMode::AbilityManager* manager = manager_.get();
    const uint32_t gaugeCount = boss_ && index != AbilityBossBattle::kBossIndex ? 2 : 1;
    for (uint32_t gauge = 0; gauge < gaugeCount; ++gauge) {
        // A boss-battle player keeps a second gauge for the chance field's bonus phase.
        player->SetOjamaGauge(gauge, new Ability::OjamaGauge::AbilityOjamaGaugeGumo(
                                         player, manager->GetOjamaDelayFrames(side),
                                         [manager](uint32_t source, float power, uint16_t flags) {
                                             return manager->GetAttackPower(static_cast<uint8_t>(source), power, flags);
                                         }));
    }
    AddScoreAndChainParts(player);
    return player;
}

Player::GumoPlayerBase* AbilityMode::CreateKlotanPlayer(TaskBase* parent, uint32_t index) {
    const GameState::PlayerSetup* setup = SetupOf(index);
    const auto side = static_cast<uint8_t>(index & 1);
    auto* player = new AbilityKlotanPlayer(parent ? parent : this, static_cast<uint8_t>(index), TeamOf(setup),
                                           CharacterOf(setup), manager_.get());
    player->SetField(new AbilityKlotanField(player, 10, 40, this));
    player->SetNext(new Klotan::Next::Normal(player));
    Ability::GameMode::AbilityManager* manager = manager_.get();
    // A boss-battle player keeps a second gauge for the chance field's bonus phase.
    const uint32_t gaugeCount = boss_ && index != AbilityBossBattle::kBossIndex ? 2 : 1;
    for (uint32_t gauge = 0; gauge < gaugeCount; ++gauge) {
        player->SetOjamaGauge(gauge, new Ability::OjamaGauge::AbilityOjamaGaugeKlotan(
                                         player, manager->GetOjamaDelayFrames(side),
                                         [manager](uint32_t source, float power, uint16_t flags) {
                                             return manager->GetAttackPower(static_cast<uint8_t>(source), power, flags);
                                         }));
    }
    player->SetMarginTable(params_ ? &params_->btlBaseParam.marginTimeParam : nullptr);
    player->SetScore(new Score::Base(player));
    player->SetChainSeed(new Klotan::ChainSeed::Base(player));
    return player;
}

void AbilityMode::GiveSkillBrain(Player::GumoPlayerBase* player) {
    const auto side = static_cast<uint8_t>(player->GetPlayerIndex() & 1);
    auto* seat = dynamic_cast<Ability::GameMode::AbilitySkillSeat*>(player);
    if (!seat || !player->HasThink()) return;
    thinkWorlds_[side] = std::make_unique<Ability::AbilityThinkWorld>(*this, side);
    if (!IsKlotanSide(side)) {
        seat->SetThinkSkill(Ability::MakeThinkSkill(*player, *thinkWorlds_[side], brainSeeds_[side]));
        return;
    }
    const int32_t alignLimit = params_ ? params_->btlBaseParam.orderLineComThinkMax
                                       : app::rfl::BattleBaseParam{}.orderLineComThinkMax;
    klotanViews_[side] = std::make_unique<Ability::AbilityKlotanThinkView>(side, alignLimit);
    auto brain = std::make_unique<Ability::KlotanThinkSkill>(player->GetPlayerIndex(), brainSeeds_[side]);
    brain->SetWorld(thinkWorlds_[side].get());
    brain->SetView(klotanViews_[side].get());
    seat->SetThinkSkill(std::move(brain));
}

void AbilityMode::CreateOperate(Player::GumoPlayerBase* player) {
    if (IsKlotanSide(static_cast<uint8_t>(player->GetPlayerIndex() & 1))) {
        CreateFourBlockOperate(player);
        return;
    }
    Base::CreateOperate(player);
}

Think::IBase* AbilityMode::CreateThink(Player::GumoPlayerBase* player, const Think::ThinkParams& params, uint32_t seed) {
    // The skill brain starts from the seed its playing brain got.
    const auto side = static_cast<uint8_t>(player->GetPlayerIndex() & 1);
    brainSeeds_[side] = seed;
    if (!IsKlotanSide(side)) return Base::CreateThink(player, params, seed);
    const Think::ThinkMakers& makers = Think::GetThinkMakers();
    const GameState::PlayerSetup* setup = SetupOf(player->GetPlayerIndex());
    Think::KlotanThinkParams row = Think::GetKlotanThinkRow(setup ? GetComputerLevel(*setup) : 0);
    row.flags = static_cast<uint16_t>(row.flags | kAbilityModeSpinSearchFlag);
    return makers.makeKlotan ? makers.makeKlotan(player, row, seed, makers.context) : nullptr;
}

void AbilityMode::OnPlayerRemoved(Player::GumoPlayerBase* player) {
    if (!player) return;
    if (boss_) boss_->OnPlayerRemoved(player);
    if (story_) story_->OnPlayerRemoved(player);
    if (Field::GumoFieldBase* field = player->GetField()) field->RemoveListener(manager_.get());
    if (auto* seat = dynamic_cast<Ability::GameMode::AbilitySkillSeat*>(player)) seat->SetThinkSkill(nullptr);
    thinkWorlds_[player->GetPlayerIndex() & 1].reset();
    klotanViews_[player->GetPlayerIndex() & 1].reset();
}

Player::GumoPlayerBase* AbilityMode::PlayerAt(uint8_t index) const {
    Manager* match = Manager::GetCurrent();
    return match ? match->GetPlayerRaw(index) : nullptr;
}

bool AbilityMode::IsKlotanSide(uint8_t player) const {
    const GameState::PlayerSetup* setup = SetupAt(player);
    return setup && (setup->klotLevel & kAbilityModeKlotanStyleBit) != 0;
}

uint32_t AbilityMode::GetUserColour(uint8_t player, int32_t slot) const {
    const GameState::PlayerSetupMember* member = MemberOf(player, slot);
    if (member && member->characterId == kAbilityModeNoCharacter) member = MemberOf(player, 0);
    return ColorBuf::Ability::CharacterColour(member ? member->characterId : kAbilityModeNoCharacter);
}

// --- Game flow ------------------------------------------------------------------------------------

void AbilityMode::OnGameStart() {
    const IManager* match = IManager::GetCurrent();
    const uint32_t count = match ? match->GetPlayerCount() : 2;
    for (uint32_t i = 0; i < count && i < 32; ++i) playerMask_ |= 1u << i;
    manager_->ResetForGame();
    marginAnnounced_ = false;
    if (boss_) boss_->OnGameStart();
    if (story_) story_->OnGameStart(StoryPlayers());
}

Ability::StoryMissionPlayers AbilityMode::StoryPlayers() const {
    const auto local = static_cast<uint8_t>(isBoss_ ? 0 : GetGameState()->localPlayerIndex & 1);
    const GameState::PlayerSetup* opponent = SetupAt(static_cast<uint8_t>(local ^ 1));
    Ability::StoryMissionPlayers players;
    players.localStyle = IsKlotanSide(local) ? 1 : 0;
    if (opponent) {
        players.opponentComLevel = IsKlotanSide(static_cast<uint8_t>(local ^ 1))
                                       ? (opponent->klotLevel & kAbilityModeKlotanLevelMask)
                                       : (opponent->gumoLevel >> kAbilityModeComLevelShift);
    }
    return players;
}

void AbilityMode::OnGameEnd() {
    if (boss_) boss_->OnGameEnd();
}

void AbilityMode::Step() {
    StepSkillBrains();
    AnnounceMargin();
    if (boss_) boss_->Step(1.0f / static_cast<float>(kAbilityModeFramesPerSecond));
    if (story_ && IsPlayPhase()) story_->Step(1.0f / static_cast<float>(kAbilityModeFramesPerSecond));
}

uint32_t AbilityMode::GetBossBattleState() const { return boss_ ? boss_->GetBattleState() : 0; }

bool AbilityMode::AllowsSkillBattleEnd() const { return !isBoss_ || GetBossBattleState() != 0; }

uint32_t AbilityMode::GetChanceFieldFrame() const { return GetBossBattleState(); }

void AbilityMode::ReportBossValue(uint8_t skillId, int32_t value) {
    if (boss_) boss_->ReportUseSkill(skillId, value);
}

void AbilityMode::OnTurnEnd(uint8_t player) {
    if (boss_) boss_->OnTurnEnd(player);
}

void AbilityMode::FinishChanceFieldDisplay(uint8_t player) {
    if (boss_) boss_->FinishChanceFieldDisplay(player);
}

void AbilityMode::EndBossSkill(uint8_t player, int32_t index) {
    if (boss_) boss_->EndBossSkill(player, index);
}

void AbilityMode::StepSkillBrains() {
    for (uint8_t side = 0; side < 2; ++side) {
        Player::GumoPlayerBase* player = PlayerAt(side);
        auto* seat = dynamic_cast<Ability::GameMode::AbilitySkillSeat*>(player);
        Ability::ThinkSkillBase* brain = seat ? seat->GetThinkSkill() : nullptr;
        if (!brain) continue;
        brain->Process(seat->GetSkillLog());
        const uint8_t operation = brain->TakePendingOperation();
        if (operation == 0) continue;
        if (auto* blob = dynamic_cast<Operate::GumoOperateBase*>(player->GetOperate())) blob->InjectOperation(operation);
        if (auto* block = dynamic_cast<Klotan::Operate::Base*>(player->GetOperate())) block->InjectOperation(operation);
    }
}

void AbilityMode::AnnounceMargin() {
    if (gameKind_ != kKindSkillDuel || PlayContext() == kAbilityModeStoryContext || marginAnnounced_) return;
    const Manager* match = Manager::GetCurrent();
    if (!match || match->IsFinished() || marginSeconds_ < 1) return;
    const Player::GumoPlayerBase* local = PlayerAt(GetGameState()->localPlayerIndex & 1);
    if (!local) return;
    if (local->GetFrameCount() <= static_cast<uint32_t>(marginSeconds_) * kAbilityModeFramesPerSecond) return;
    marginAnnounced_ = true;
    // The margin cue has no entry in the cue tables; the announcement is kept for the HUD.
}

bool AbilityMode::WasBehindByHalf(uint8_t player) const { return manager_->GetMaxDeficit(player) >= 0.5f; }

bool AbilityMode::WasBehindByFourFifths(uint8_t player) const {
    return WasBehindByHalf(player) && manager_->GetMaxDeficit(player) >= 0.8f;
}

// --- Rule hooks -------------------------------------------------------------------------------------

void AbilityMode::RequestSkillUse(uint32_t playerIndex, uint32_t skillIndex) {
    manager_->RequestSkill(static_cast<uint8_t>(playerIndex), static_cast<int32_t>(skillIndex));
}

bool AbilityMode::IsSkillBusy(uint32_t playerIndex) const {
    return manager_->IsSkillBusy(static_cast<uint8_t>(playerIndex));
}

bool AbilityMode::SettlePieceChange(uint32_t playerIndex) {
    return manager_->SettlePieceChange(static_cast<uint8_t>(playerIndex));
}

void AbilityMode::PushSkillEvent(void* skillState, uint32_t event) {
    if (skillState) static_cast<Ability::ThinkSkillBase*>(skillState)->PushEvent(event);
}

void AbilityMode::AnnounceSkillAttack(OjamaGauge::GumoOjamaGaugeBase* gauge, uint32_t sender, uint32_t units,
                                      float factor, uint16_t flags) {
    if (!gauge) return;
    if (auto* ability = dynamic_cast<Ability::OjamaGauge::AbilityDamageGauge*>(gauge)) {
        ability->AddIncomingWithPower(sender, units, factor, flags);
        return;
    }
    gauge->AddIncoming(sender, units);
}

// --- Manager host -----------------------------------------------------------------------------------

bool AbilityMode::IsPlayPhase() const {
    const Manager* match = Manager::GetCurrent();
    return match && match->IsPlaying();
}

bool AbilityMode::IsFieldReadyForSkill(uint8_t player) const {
    const Player::GumoPlayerBase* p = PlayerAt(player);
    const Field::GumoFieldBase* field = p ? p->GetField() : nullptr;
    return field && field->IsShakeIdle();
}

uint32_t AbilityMode::GetFrameCounter(uint8_t player) const {
    const Player::GumoPlayerBase* p = PlayerAt(player);
    return p ? p->GetFrameCount() : 0;
}

app::rfl::BaseSkillData AbilityMode::GetMemberSkill(uint8_t player, int32_t slot) const {
    if (boss_ && player == AbilityBossBattle::kBossIndex) return boss_->GetBossSkill(params_ ? &params_->baseSkill : nullptr, slot);
    const GameState::PlayerSetupMember* member = MemberOf(player, slot);
    if (!member || member->characterId == kAbilityModeNoCharacter) return app::rfl::BaseSkillData{};
    return Ability::GetBaseSkillData(params_ ? &params_->baseSkill : nullptr, member->style, member->valueA);
}

uint32_t AbilityMode::GetSkillWaitFrames(uint8_t skillId) const {
    if (!params_ || skillId >= kAbilityModeSkillCount) return 0;
    return params_->skillParamOne[skillId].waiteActiveFrame;
}

Ability::SkillSide AbilityMode::MakeSkillSide(uint8_t player) {
    Ability::SkillSide side;
    side.manager = manager_.get();
    side.player = PlayerAt(player);
    side.index = player;
    const IManager* match = IManager::GetCurrent();
    side.playerCount = static_cast<uint8_t>(match ? std::min<uint32_t>(match->GetPlayerCount(), 2) : 2);
    side.fourBlock = IsKlotanSide(player);
    const int32_t slot = manager_->Status(player).activeSlot;
    side.userColour = GetUserColour(player, slot);
    if (const ColorBuf::Base* colours = colorBufs_[player & 1]) {
        for (uint8_t k = 0; k < side.palette.size(); ++k) side.palette[k] = colours->GetPaletteColor(k);
    }
    side.random = [](uint32_t n) {
        IManager* current = IManager::GetCurrent();
        return current && n > 0 ? current->Random(n) : 0u;
    };
    if (PlayContext() == kAbilityModeStoryContext) side.scriptedColours = scriptedColours_[player & 1];
    if (sink_) side.view = sink_->GetSkillEffectView(player);
    return side;
}

bool AbilityMode::CanSkillTakeEffect(uint8_t player, int32_t /*slot*/, const app::rfl::BaseSkillData& skill) {
    return Ability::CanSkillTakeEffect(MakeSkillSide(player), skill);
}

void AbilityMode::UseSkill(uint8_t player, int32_t slot, const app::rfl::BaseSkillData& skill) {
    const Ability::GameMode::AbilityPlayerStatus& status = manager_->Status(player);
    const bool freeRepeat = (skill.element == 6 && status.pairIndex >= 0 && status.pairMode == 0) ||
                            (skill.element == 7 && status.pairIndex >= 0 && status.pairMode != 0) ||
                            (skill.element == 19 && status.pieceCycle >= 0);
    Ability::SkillSide side = MakeSkillSide(player);
    side.userColour = GetUserColour(player, slot);
    Ability::UseSkill(side, skill);
    scriptedColours_ = {};
    CountSkillUse(true);
    if (!freeRepeat && PlayContext() != kAbilityModeStoryContext) PlaySkillUserVoice(player, slot);
}

void AbilityMode::PlaySkillUserVoice(uint8_t player, int32_t slot) {
    const Manager* match = Manager::GetCurrent();
    if (!match || !match->IsVoiceEnabled() || !IsMatchSoundEnabled()) return;
    const GameState::PlayerSetup* setup = SetupAt(player);
    const app::rfl::BossData* boss =
        boss_ && player == AbilityBossBattle::kBossIndex ? boss_->GetBossData() : nullptr;
    const Ability::SkillVoice voice = Ability::ChooseSkillVoice(setup ? setup->teamData : nullptr, slot, params_, boss);
    IMatchSoundOutput* output = GetMatchSoundOutput();
    if (voice.character == kAbilityModeNoCharacter || !output) {
        PlayVoice(player, voice.voice, voice.variant ? 1 : 0, 1);
        return;
    }
    ClearVoiceFlag(player);
    output->PlayVoice(player, voice.character, voice.voice, voice.variant);
}

void AbilityMode::ApplySkill(uint8_t player, int32_t slot, const app::rfl::BaseSkillData& skill) {
    Ability::SkillSide side = MakeSkillSide(player);
    side.userColour = GetUserColour(player, slot);
    if (Ability::ApplySkill(side, skill)) {
        for (const uint32_t cue : Ability::GetSkillSoundCues(static_cast<uint8_t>(skill.element))) PlayAbilityCue(cue);
    }
    const auto id = static_cast<uint8_t>(skill.element);
    if (boss_ && player == 0 && IsSharedBossSkill(id)) ReportBossValue(id, skill.value1);
    Player::GumoPlayerBase* p = PlayerAt(player);
    if (params_ && id < kAbilityModeSkillCount && p) {
        const app::rfl::SkillParamOne& one = params_->skillParamOne[id];
        if (one.disableLastOneDelte && p->GetField()) ForgetLastPiece(*p->GetField());
        if (one.comThinkParam.isNeedThinkRestart && p->HasThink()) p->RunThinkAtOnce();
    }
}

void AbilityMode::Notify(const Ability::GameMode::AbilityNotice& notice) {
    if (boss_) boss_->OnNotice(notice);
    if (story_) story_->OnNotice(notice);
    if (sink_) sink_->Post(notice);
}

void AbilityMode::PlaySound(Ability::GameMode::AbilitySound sound) {
    PlayAbilityCue(sound == Ability::GameMode::AbilitySound::kRefused ? kAbilityModeBuzzerCue : kAbilityModeSkillCue);
}

void AbilityMode::LogSkillUse(uint8_t player, int32_t slot, uint8_t skillId) {
    Manager* match = Manager::GetCurrent();
    Player::GumoPlayerBase* user = PlayerAt(player);
    Field::GumoFieldBase* field = user ? user->GetField() : nullptr;
    if (!match || !field || !match->IsRecordingReplay()) return;
    const GameState::PlayerSetupMember* member = MemberOf(player, slot);
    ActionRecord record;
    // The pair form carries the character of the slot and the skill id.
    field->FillActionRecordPair(&record, member ? member->characterId : kAbilityModeNoCharacter, skillId);
    record.kind = kAbilityModeSkillUsedAction;
    match->AddActionLog(record);
}

void AbilityMode::ResetOjamaState(uint8_t player) {
    if (Player::GumoPlayerBase* p = PlayerAt(player)) p->ClearOjama();
}

// --- Field host -------------------------------------------------------------------------------------

bool AbilityMode::IsAlive(uint8_t player) const { return manager_->IsAlive(player); }

int32_t AbilityMode::GetHp(uint8_t player) const { return static_cast<int32_t>(manager_->GetHp(player)); }

float AbilityMode::GetDeathPenaltyRate(uint8_t player, uint32_t penaltyCount, bool /*boss*/) const {
    const GameState::PlayerSetup* setup = SetupAt(player);
    const uint32_t handicap = setup ? (setup->control & kAbilityModeHandicapMask) : 2;
    if (handicap >= kAbilityModeHandicapRows) return 1.0f;
    static const app::rfl::BattleBaseParam kDefaultBattle{};
    const app::rfl::BattleBaseParam& battle = params_ ? params_->btlBaseParam : kDefaultBattle;
    float rate = battle.handiParams[handicap].deathPenaltyHpReductionRate;
    if (gameKind_ == kKindSkillDuel && PlayContext() != kAbilityModeMissionContext && handicap >= 2) {
        const app::rfl::DeathPenaltyHpCorrectionParam& correction = battle.deathPenaltyHpCorrectionTable;
        const size_t step = std::min<size_t>(penaltyCount, std::size(correction.table) - 1);
        rate = std::min(rate + correction.table[step], correction.maxRate);
    }
    return rate;
}

void AbilityMode::ApplyDamageRatio(uint8_t player, float ratio) { manager_->ApplyDamageRatio(player, ratio); }

void AbilityMode::TrackHpDeficit() { manager_->TrackHpDeficit(); }

uint32_t AbilityMode::GetAllClearBonus(uint8_t lastChain) const {
    if (!params_) return 0;
    const auto& table = params_->btlBaseParam.allClearBonusTable;
    if (table.Count() == 0) return 0;
    const uint64_t index = std::min<uint64_t>(lastChain, table.Count() - 1);
    return static_cast<uint32_t>(std::max(0, table[index].score));
}

void AbilityMode::Update(uint8_t player, uint32_t frame) { manager_->Update(player, frame); }

void AbilityMode::PlayTopOutSound(uint8_t /*player*/) { PlayAbilityCue(kAbilityModeTopOutCue); }

}  // namespace Gumo::GameMode
