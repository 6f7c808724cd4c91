#include "src/game/mode/big_bang_mode.h"

#include <algorithm>

#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/gumo/chain_seed/gumo_chain_seed_base.h"
#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/gumo/gumo_fire.h"
#include "src/game/gumo/gumo_score.h"
#include "src/game/blob_rules/next/next_normal.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/klotan/chain_seed/klotan_chain_seed.h"
#include "src/game/klotan/fire/klotan_fire_manager.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/ojama_gauge/klotan_ojama_gauge.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/mode/big_bang_field.h"
#include "src/game/mode/big_bang_player.h"
#include "src/game/mode/big_bang_rush_field.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/match_sound_output.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/mode_parts.h"
#include "src/game/mode/think_factory.h"
#include "src/game/rules/game_kind.h"

namespace Gumo::GameMode {
namespace {

using BigBang::BigBangBlobField;
using BigBang::BigBangFieldOf;
using BigBang::BigBangKlotanField;
using BigBang::BigBangPlayer;
using BigBang::IBigBangField;

constexpr uint32_t kBigBangSoundTick = 27;
constexpr uint32_t kBigBangSoundCrash = 73;
constexpr uint32_t kBigBangCueSequence = 81;
constexpr uint32_t kBigBangCueCharge = 82;
constexpr uint8_t kBigBangCueVolume = 127;
constexpr uint8_t kBigBangCueParamA = 255;
constexpr uint32_t kBigBangVoiceCallFew = 25;
constexpr uint32_t kBigBangVoiceCallMany = 26;
constexpr uint32_t kBigBangVoiceKnockout = 27;
constexpr uint32_t kBigBangVoiceHitLight = 28;
constexpr uint32_t kBigBangVoiceHitHeavy = 29;
constexpr uint32_t kBigBangVoiceCrash = 30;
constexpr uint32_t kBigBangManyAttacks = 8;
constexpr float kBigBangLightHitRatio = 0.3f;
constexpr int32_t kBigBangLastSeconds = 180;
constexpr uint32_t kBigBangFramesPerSecond = 60;
constexpr uint32_t kBigBangStartDelayTicks = 10;
constexpr uint32_t kBigBangBgmFade = 16;
constexpr uint32_t kBigBangBgmRound = 1;
constexpr uint32_t kBigBangBgmSequence = 4;
constexpr uint32_t kBigBangKlotanPlayerBit = 0x4000;
constexpr int32_t kBigBangChainSeedSet = 2;
constexpr uint32_t kBigBangPlaying = 1;

BigBangRuleSettings& BigBangRules() { return ModeContext::Current().bigBangRules; }

int32_t StartBigBangCue(uint32_t cue) {
    if (!IsMatchSoundEnabled()) return BigBangMode::kNoSound;
    IMatchSoundOutput* output = GetMatchSoundOutput();
    return output ? output->PlaySe(cue, 0, 0, kBigBangCueParamA, kBigBangCueVolume) : BigBangMode::kNoSound;
}

void StopBigBangCue(int32_t* handle) {
    if (*handle == BigBangMode::kNoSound) return;
    if (IMatchSoundOutput* output = GetMatchSoundOutput()) output->StopSe(*handle, 0);
    *handle = BigBangMode::kNoSound;
}

Manager* BigBangManager() { return Manager::GetCurrent(); }

Player::GumoPlayerBase* BigBangPlayerAt(uint32_t index) {
    Manager* manager = BigBangManager();
    return manager ? manager->GetPlayerRaw(index) : nullptr;
}

}  // namespace

BigBangMode::BigBangMode(TaskBase* parent) : Base(parent), gameKind_(GameKind()) {
    SetManagerColorBuf(0, new ColorBuf::Base(this, 3));
    if (PlayContext() == kContextSpecialRules) SetManagerColorBuf(1, new ColorBuf::Base(this, 3));
    new ChainSeed::Manager(this, kBigBangChainSeedSet);
    new Fire::Manager(this);
    new Klotan::Fire::Manager(this);
    relayReceiver_.AttachToRelay();
}

BigBangMode::~BigBangMode() {
    StopSounds();
    relayReceiver_.DetachFromRelay();
}

BigBangMode* BigBangMode::GetCurrent() { return dynamic_cast<BigBangMode*>(Base::GetCurrent()); }

// --- The relay's packets -------------------------------------------------------------------------

BigBangRelayReceiver::BigBangRelayReceiver(BigBangMode* mode) : RuleExchangeReceiver(mode), bigBang_(mode) {}

void BigBangRelayReceiver::ClearPlayerFlag(uint32_t slot) { bigBang_->ClearPlayerFlag(slot); }

// --- Rules ---------------------------------------------------------------------------------------

uint32_t BigBangMode::GetTimeLimit() const { return BigBang::GetTimeLimit(PlayContext()); }

void BigBangMode::SetupRuleBlock(RuleBlock* block, bool useSettings) {
    if (gameKind_ != kKindBigBang) return;
    BigBang::SetupRuleBlock(block, useSettings);
}

const HandicapEntry* BigBangMode::GetHandicapEntry(uint32_t handicap) { return &BigBang::GetHandicapEntry(handicap); }

const uint16_t* BigBangMode::GetChainPowerTable(Player::GumoPlayerBase* /*player*/) { return GetFeverChainPowerTable(); }

bool BigBangMode::ExportRuleSettings(RuleExchangeRecord* record) {
    if (gameKind_ == kKindBigBang && record) BigBang::ExportRuleSettings(record);
    return true;
}

bool BigBangMode::ImportRuleSettings(const RuleExchangeRecord& record) {
    if (gameKind_ == kKindBigBang) BigBang::ImportRuleSettings(record);
    return true;
}

const uint8_t* BigBangMode::GetRuleSettings(int32_t /*gameKind*/) const {
    return reinterpret_cast<const uint8_t*>(&BigBangRules());
}

uint32_t BigBangMode::PlayerCount() const {
    const Manager* manager = BigBangManager();
    return manager ? std::min<uint32_t>(manager->GetPlayerCount(), kMaxPlayers) : 0;
}

uint32_t BigBangMode::HpTableEntryOf(uint32_t player) const {
    const GameState::PlayerSetup* setup = SetupOf(player);
    return BigBang::GetHpTableEntry(PlayerCount(), setup ? (setup->control & 7u) : 0u);
}

bool BigBangMode::IsBehindOnHp(uint32_t player) const {
    if (player >= kMaxPlayers) return false;
    return BigBang::IsBehindOnHp(hpAtCharge_, PlayerCount(), player);
}

bool BigBangMode::IsOutOfHp(uint32_t player) const {
    const IBigBangField* field = BigBangFieldOf(BigBangPlayerAt(player));
    return BigBang::IsOutOfHp(IsBehindOnHp(player), field ? field->GetHp() : 0, HpTableEntryOf(player));
}

uint32_t BigBangMode::GetAttackCount(uint32_t player) {
    if (player >= kMaxPlayers) return 0;
    const Player::GumoPlayerBase* target = BigBangPlayerAt(player);
    const Score::IBase* score = target ? target->GetScore() : nullptr;
    if (!score) return 0;
    attackCount_[player] = BigBang::AttackCountForScore(score->GetScore(), scoreBase_[player]);
    return attackCount_[player];
}

bool BigBangMode::ApplyHit(uint32_t player) {
    if (player >= kMaxPlayers) return false;
    if (hitsPending_[player] > 0) --hitsPending_[player];
    IBigBangField* field = BigBangFieldOf(BigBangPlayerAt(player));
    return field && field->TakeDamage();
}

void BigBangMode::AddScoreTotal(uint32_t player, uint32_t score) {
    if (player < kMaxPlayers) scoreTotal_[player] += score;
}

void BigBangMode::SetScoreBase(uint32_t player, uint32_t score) {
    if (player < kMaxPlayers) scoreBase_[player] = score;
}

uint32_t BigBangMode::GetBestOtherValue(uint32_t index) const {
    uint32_t best = 0;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        if (i != index) best = std::max(best, scoreTotal_[i]);
    }
    return best;
}

void BigBangMode::ClearPlayerFlag(uint32_t player) {
    if (player < kMaxPlayers) playerMask_ &= ~(1u << player);
}

void BigBangMode::SetBigBangTurnEnded(uint8_t displayPosition) {
    if (displayPosition < kMaxPlayers) turnEnded_[displayPosition] = 1;
}

void BigBangMode::StartChargeSound() {
    if (chargeSound_ == kNoSound) chargeSound_ = StartBigBangCue(kBigBangCueCharge);
}

// --- Players -------------------------------------------------------------------------------------

Player::GumoPlayerBase* BigBangMode::CreatePlayer(TaskBase* parent, uint32_t index) {
    const GameState::PlayerSetup* setup = SetupOf(index);
    TaskBase* owner = parent ? parent : this;
    Player::GumoPlayerBase* player = nullptr;
    if (setup && (setup->klotLevel & kBigBangKlotanPlayerBit) != 0) {
        auto* klotan = new BigBangPlayer<Klotan::Player::KlotanPlayer>(owner, static_cast<uint8_t>(index),
                                                                      TeamOf(setup), CharacterOf(setup));
        klotan->SetField(new BigBangKlotanField(klotan, 10, 40));
        klotan->SetNext(new Klotan::Next::Normal(klotan));
        klotan->SetOjamaGauge(0, new Klotan::OjamaGauge::Base(klotan));
        klotan->SetScore(new Score::Base(klotan));
        klotan->SetChainSeed(new Klotan::ChainSeed::Base(klotan));
        player = klotan;
    } else {
        auto* blob = new BigBangPlayer<Player::GumoPlayer>(owner, static_cast<uint8_t>(index), TeamOf(setup),
                                                          CharacterOf(setup));
        blob->SetField(new BigBangBlobField(blob, 6, 12));
        auto* next = new Next::Normal(blob);
        if (PlayContext() == kContextSpecialRules && (index & 1) != 0) next->SetColorBuf(colorBufs_[1]);
        blob->SetNext(next);
        blob->SetOjamaGauge(0, new OjamaGauge::GumoOjamaGaugeBase(blob));
        AddScoreAndChainParts(blob);
        player = blob;
    }
    CreateInputAndOperate(player);
    SetupPlayer(player);
    return player;
}

void BigBangMode::CreateOperate(Player::GumoPlayerBase* player) {
    if (player->IsGumoPlayer()) {
        Base::CreateOperate(player);
        return;
    }
    CreateFourBlockOperate(player);
}

Think::IBase* BigBangMode::CreateThink(Player::GumoPlayerBase* player, const Think::ThinkParams& params,
                                       uint32_t seed) {
    if (player->IsGumoPlayer()) return Base::CreateThink(player, params, seed);
    const Think::ThinkMakers& makers = Think::GetThinkMakers();
    const GameState::PlayerSetup* setup = SetupOf(player->GetPlayerIndex());
    const Think::KlotanThinkParams& row = Think::GetKlotanThinkRow(setup ? GetComputerLevel(*setup) : 0);
    if (makers.makeKlotanBigBang) return makers.makeKlotanBigBang(player, row, seed, makers.context);
    return Base::CreateThink(player, params, seed);
}

// --- Rounds --------------------------------------------------------------------------------------

bool BigBangMode::IsLive(uint32_t player) const {
    const Player::GumoPlayerBase* target = BigBangPlayerAt(player);
    return target && !target->IsFieldOver();
}

bool BigBangMode::SkipRequested() const {
    const Main::Base* main = Main::Base::GetCurrent();
    return main && main->IsSkipPlay();
}

void BigBangMode::StopSounds() {
    StopBigBangCue(&sequenceSound_);
    StopBigBangCue(&chargeSound_);
}

void BigBangMode::OnGameStart() {
    startDelay_ = 0;
    ResetRound();
    remaining_ = static_cast<int32_t>(GetTimeLimit());
    for (uint32_t i = 0; i < PlayerCount(); ++i) playerMask_ |= 1u << i;
    std::fill(std::begin(knockoutFlags_), std::end(knockoutFlags_), 0);
    std::fill(std::begin(scoreBase_), std::end(scoreBase_), 0);
    std::fill(std::begin(scoreTotal_), std::end(scoreTotal_), 0);
    std::fill(std::begin(turnEnded_), std::end(turnEnded_), 0);
    std::fill(std::begin(attackPending_), std::end(attackPending_), 0);
    std::fill(std::begin(crashShown_), std::end(crashShown_), 0);
    StopSounds();
}

void BigBangMode::ResetRound() {
    state_ = kStatePlay;
    sequenceActive_ = 0;
    const Player::GumoPlayerBase* local = BigBangPlayerAt(GetLocalPlayerIndex());
    roundStart_ = local ? local->GetFrameCount() : 0;
    std::fill(std::begin(attackCount_), std::end(attackCount_), 0);
    std::fill(std::begin(attacksInFlight_), std::end(attacksInFlight_), 0);
    std::fill(std::begin(hitsPending_), std::end(hitsPending_), 0);
    std::fill(std::begin(wasHit_), std::end(wasHit_), 0);
    std::fill(std::begin(attacksLaunched_), std::end(attacksLaunched_), 0);
    std::fill(std::begin(hpBeforeAttack_), std::end(hpBeforeAttack_), 0);
    callVoicesDone_ = 0;
    attackVoicesDone_ = 0;
    playerMask_ = 0;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        if (IsLive(i)) playerMask_ |= 1u << i;
    }
    const Manager* manager = BigBangManager();
    if (manager && manager->GetBgmSelection() != 0) {
        StopBgmSlot(kBigBangBgmSequence, kBigBangBgmFade);
        PlayBgmSlot(kBigBangBgmRound, kBigBangBgmFade);
    }
    if (Main::Base* main = Main::Base::GetCurrent()) main->SetSkipPlay(false);
}

void BigBangMode::Step() {
    const Manager* manager = BigBangManager();
    if (!manager || !manager->IsPlaying()) {
        StopSounds();
        return;
    }
    switch (state_) {
        case kStatePlay: StepPlay(); return;
        case kStateEndWait: StepEndWait(); return;
        case kStateCharge: StepCharge(); return;
        case kStateAttack: StepAttack(); return;
        case kStateSettle:
            if (playerMask_ == 0) FinishSequence();
            return;
        case kStateWaitPlayer1: {
            const Player::GumoPlayerBase* second = BigBangPlayerAt(1);
            if (second && (second->GetState() != kBigBangPlaying || second->IsFieldOver())) {
                ++roundStart_;  // the round clock stands still
                return;
            }
            ResetRound();
            return;
        }
        default: return;
    }
}

void BigBangMode::StepPlay() {
    if (remaining_ == 0) {
        // A new round: the clock starts a few ticks after the reset.
        if (++startDelay_ > kBigBangStartDelayTicks) {
            remaining_ = static_cast<int32_t>(GetTimeLimit());
            startDelay_ = 0;
        }
        return;
    }
    const Player::GumoPlayerBase* local = BigBangPlayerAt(GetLocalPlayerIndex());
    if (!local) return;
    const int32_t old = remaining_;
    remaining_ = static_cast<int32_t>(roundStart_ + GetTimeLimit() - local->GetFrameCount());
    if (SkipRequested() || remaining_ < 1) {
        state_ = kStateEndWait;
        remaining_ = 0;
        PlaySe(kBigBangSoundTick, 0);
        return;
    }
    const int32_t second = static_cast<int32_t>(kBigBangFramesPerSecond);
    if (remaining_ <= kBigBangLastSeconds && remaining_ / second < old / second) PlaySe(kBigBangSoundTick, 0);
}

void BigBangMode::StepEndWait() {
    bool sameFrame = true;
    bool haveFrame = false;
    uint32_t frame = 0;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const Player::GumoPlayerBase* player = BigBangPlayerAt(i);
        if (!player) continue;
        if (!player->IsFieldOver()) {
            const IBigBangField* field = BigBangFieldOf(player);
            if (!field || !field->IsCharging()) return;
        }
        if (haveFrame && player->GetFrameCount() != frame) sameFrame = false;
        frame = player->GetFrameCount();
        haveFrame = true;
    }
    if (sameFrame) StartSequence();
}

void BigBangMode::StartSequence() {
    sequenceActive_ = 1;
    state_ = kStateCharge;
    ++sequenceCount_;
    std::fill(std::begin(hpAtCharge_), std::end(hpAtCharge_), 0);
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const IBigBangField* field = IsLive(i) ? BigBangFieldOf(BigBangPlayerAt(i)) : nullptr;
        if (field) hpAtCharge_[i] = static_cast<uint32_t>(std::max(field->GetHp(), 0));
    }
    SetupAttackDisplays();
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        Player::GumoPlayerBase* player = BigBangPlayerAt(i);
        OjamaGauge::GumoOjamaGaugeBase* gauge = player ? player->GetOjamaGauge(player->GetCurrentGaugeIndex()) : nullptr;
        if (!gauge) continue;
        gauge->ClearAll();
        gauge->RefreshTotal(static_cast<int32_t>(i), 0);
    }
    sequenceSound_ = StartBigBangCue(kBigBangCueSequence);
    const Manager* manager = BigBangManager();
    if (manager && manager->GetBgmSelection() != 0) {
        StopBgmSlot(kBigBangBgmRound, kBigBangBgmFade);
        PlayBgmSlot(kBigBangBgmSequence, kBigBangBgmFade);
    }
}

void BigBangMode::StepCharge() {
    if (!AreDisplaysIdle() || sequenceHold_) return;
    state_ = kStateAttack;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        Player::GumoPlayerBase* player = IsLive(i) ? BigBangPlayerAt(i) : nullptr;
        const IBigBangField* field = BigBangFieldOf(player);
        if (!field) continue;
        hpBeforeAttack_[i] = static_cast<uint32_t>(std::max(field->GetHp(), 0));
        player->GetField()->LogRoundValueAction(hpBeforeAttack_[i]);
    }
    // The HP before the attacks are kept first: the headless scene lands its hits at once.
    LaunchAttacks();
    StopBigBangCue(&sequenceSound_);
}

void BigBangMode::StepAttack() {
    bool pending = false;
    for (uint32_t i = 0; i < PlayerCount(); ++i) pending = pending || attackPending_[i] != 0;
    if (!AreAttacksDone() || !AreHitsDone() || pending) {
        SequenceVoices();
        return;
    }
    state_ = kStateSettle;
    StopBigBangCue(&chargeSound_);
    const uint8_t local = GetLocalPlayerIndex();
    if (Gumo::NetPlay* relay = Gumo::NetPlay::GetCurrent(); relay && (GetGameState()->link == kLinkOnline || GetGameState()->link == kLinkOnlineRoom)) {
        if (!relay->SendFlagNotice(local)) {
            if (NetPlayPort* port = relay->GetPort()) port->NotifyTimeout();
        }
        ClearPlayerFlag(local);
    } else {
        playerMask_ = 0;
    }
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        Player::GumoPlayerBase* player = IsLive(i) ? BigBangPlayerAt(i) : nullptr;
        const IBigBangField* field = BigBangFieldOf(player);
        if (field) player->GetField()->LogRoundTotalAction(static_cast<uint32_t>(std::max(field->GetHp(), 0)));
    }
    SequenceVoices();
}

void BigBangMode::SequenceVoices() {
    if (!callVoicesDone_ && AreAttacksDone() && AreHitsDone()) {
        callVoicesDone_ = 1;
        for (uint32_t i = 0; i < kMaxPlayers; ++i) {
            if (!IsLive(i) || wasHit_[i] || knockoutFlags_[i]) continue;
            PlayVoice(i, attacksLaunched_[i] < kBigBangManyAttacks ? kBigBangVoiceCallFew : kBigBangVoiceCallMany, 0, 1);
        }
    }
    if (callVoicesDone_ && !attackVoicesDone_ && AreHitsDone()) {
        attackVoicesDone_ = 1;
        for (uint32_t i = 0; i < kMaxPlayers; ++i) {
            const IBigBangField* field = IsLive(i) ? BigBangFieldOf(BigBangPlayerAt(i)) : nullptr;
            if (!field) continue;
            const int32_t hp = field->GetHp();
            if (hp < 1 || static_cast<uint32_t>(hp) >= hpBeforeAttack_[i]) continue;
            const uint32_t entry = HpTableEntryOf(i);
            const bool light = entry != 0 && static_cast<float>(hp) / static_cast<float>(entry) > kBigBangLightHitRatio;
            PlayVoice(i, light ? kBigBangVoiceHitLight : kBigBangVoiceHitHeavy, 0, 1);
        }
    }
}

void BigBangMode::FinishSequence() {
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        if (IBigBangField* field = BigBangFieldOf(BigBangPlayerAt(i))) field->EndRound();
    }
    const bool waitForSecond = PlayContext() == kContextSpecialRules && BigBangPlayerAt(1) &&
                               BigBangPlayerAt(1)->IsFieldOver();
    if (waitForSecond) state_ = kStateWaitPlayer1;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        Player::GumoPlayerBase* player = BigBangPlayerAt(i);
        const IBigBangField* field = BigBangFieldOf(player);
        if (!field || field->GetHp() != 0) continue;
        const uint32_t position = player->GetDisplayPosition();
        if (position >= kMaxPlayers || crashShown_[position]) continue;
        ShowFieldCrash(position, i);
        crashShown_[position] = 1;
        PlayVoice(i, kBigBangVoiceCrash, 0, 1);
        PlaySeForPlayer(i, kBigBangSoundCrash, 0);
        if (PlayContext() == kContextTeamBattle) crashShown_[i] = 0;
    }
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        if (knockoutFlags_[i] && IsLive(i)) PlayVoice(i, kBigBangVoiceKnockout, 0, 1);
    }
    std::fill(std::begin(knockoutFlags_), std::end(knockoutFlags_), 0);
    if (!waitForSecond) ResetRound();
}

// --- The attacks ---------------------------------------------------------------------------------

uint32_t BigBangMode::LaunchAttacks() {
    std::fill(std::begin(attacksInFlight_), std::end(attacksInFlight_), 0);
    return 0;
}

void BigBangMode::LandAttacksAtOnce() {
    const uint32_t count = PlayerCount();
    for (uint32_t i = 0; i < count; ++i) {
        attacksLaunched_[i] = static_cast<uint8_t>(std::min<uint32_t>(GetAttackCount(i), BigBang::kMaxAttacks));
    }
    for (uint32_t source = 0; source < count; ++source) {
        const Player::GumoPlayerBase* attacker = BigBangPlayerAt(source);
        if (!attacker) continue;
        for (uint32_t landed = 0; landed < attacksLaunched_[source]; ++landed) {
            for (uint32_t target = 0; target < count; ++target) {
                const Player::GumoPlayerBase* victim = BigBangPlayerAt(target);
                if (target == source || !victim || victim->IsFieldOver()) continue;
                if (victim->GetTeamIndex() == attacker->GetTeamIndex()) continue;
                // The target's own attacks cancel as many of the attacker's first ones.
                if (landed < attacksLaunched_[target]) continue;
                wasHit_[target] = 1;
                if (ApplyHit(target)) knockoutFlags_[source] = 1;
            }
        }
    }
}

uint32_t HeadlessBigBangMode::LaunchAttacks() {
    BigBangMode::LaunchAttacks();
    LandAttacksAtOnce();
    uint32_t launched = 0;
    for (uint8_t n : attacksLaunched_) launched += n;
    return launched;
}

}  // namespace Gumo::GameMode
