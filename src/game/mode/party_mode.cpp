#include "src/game/mode/party_mode.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>

#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/gumo_field_classic.h"
#include "src/game/gumo/gumo_fire.h"
#include "src/game/gumo/gumo_score.h"
#include "src/game/blob_rules/next/next_normal.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/fire/klotan_fire_manager.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/ojama_gauge/klotan_ojama_gauge.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/mode_parts.h"
#include "src/game/mode/party_field_items.h"
#include "src/game/mode/party_gumo_field.h"
#include "src/game/mode/party_klotan_field.h"
#include "src/game/mode/party_player.h"
#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/blob_rules/next/next_party.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/rules/game_kind.h"

namespace Gumo::GameMode {
namespace {

constexpr uint16_t kPartyKlotanPlayerBit = 0x4000;
constexpr uint32_t kPartyHandicapMask = 7;
constexpr uint32_t kPartyFramesPerSecond = 60;
constexpr int32_t kPartySnapshotFrames = 900;
constexpr int32_t kPartyLastSeconds = 300;
constexpr int32_t kPartyPauseFrames = 120;
constexpr uint32_t kPartySoundCountdown = 34;
constexpr uint32_t kPartySoundTimeUp = 35;
constexpr uint32_t kPartyFirstPlayingState = 0;
constexpr int32_t kPartyIceStrength = 5;
constexpr uint32_t kPartyBonusDelayFrames = 25;
constexpr uint32_t kPartyTimeUpNoticeFrames = 120;
constexpr std::array<const char*, PartyMode::kEffectLayouts> kPartyEffectLayoutNames = {
    "ui_party_eff_treasurebox", "ui_party_eff_reflect", "ui_party_eff_useitem", "ui_party_eff_good",
    "ui_party_eff_bad",         "ui_party_eff_glitter", "ui_party_eff_senditem", "ui_party_eff_notice",
};

PartyRuleSettings& PartyRules() { return ModeContext::Current().partyRules; }

Manager* PartyManager() { return Manager::GetCurrent(); }

Player::GumoPlayerBase* PartyPlayerAt(uint32_t index) {
    Manager* manager = PartyManager();
    return manager ? manager->GetPlayerRaw(index) : nullptr;
}

uint32_t PartyScoreOf(const Player::GumoPlayerBase* player) {
    const Score::IBase* score = player ? player->GetScore() : nullptr;
    return score ? score->GetScore() : 0;
}

bool IsPartyQuickDecisionContext(int32_t context) {
    return context == kContextTeamBattle || context == kContextSpecialRules;
}

}  // namespace

PartyMode::PartyMode(TaskBase* parent)
    : Base(parent), timeIndexCopy_(PartyRules().timeIndex) {
    SetManagerColorBuf(0, new ColorBuf::Base(this, 3));
    new ChainSeed::Manager(this, 0);
    new Fire::Manager(this);
    new Klotan::Fire::Manager(this);
    LoadEffectResources();
    relayReceiver_.AttachToRelay();
}

PartyMode::~PartyMode() { relayReceiver_.DetachFromRelay(); }

PartyMode* PartyMode::GetCurrent() { return dynamic_cast<PartyMode*>(Base::GetCurrent()); }

// --- Rules ---------------------------------------------------------------------------------------

void PartyMode::SetupRuleBlock(RuleBlock* block, bool useSettings) { Party::SetupRuleBlock(block, useSettings); }

const HandicapEntry* PartyMode::GetHandicapEntry(uint32_t handicap) { return &Party::GetHandicapEntry(handicap); }

bool PartyMode::ExportRuleSettings(RuleExchangeRecord* record) {
    if (record) Party::ExportRuleSettings(record);
    return true;
}

bool PartyMode::ImportRuleSettings(const RuleExchangeRecord& record) {
    Party::ImportRuleSettings(record);
    // The exchange comes after the mode is built and before its first game: the match is
    // played for the host's time.
    timeIndexCopy_ = PartyRules().timeIndex;
    return true;
}

const uint8_t* PartyMode::GetRuleSettings(int32_t /*gameKind*/) const {
    return reinterpret_cast<const uint8_t*>(&PartyRules());
}

uint32_t PartyMode::GetTimeLimit() const { return Party::GetTimeLimit(PlayContext(), timeIndexCopy_); }

bool PartyMode::IsWithinTime(uint32_t frame) const {
    const Manager* manager = PartyManager();
    return manager && manager->IsPlaying() && frame < GetTimeLimit() + periodStart_;
}

bool PartyMode::HoldsFieldAt(uint32_t frame) const {
    const Manager* manager = PartyManager();
    if (!manager || !manager->IsPlaying() || !manager->IsRelayActive()) return false;
    if (endState_ == kEndNone || decided_ || IsPartyQuickDecisionContext(PlayContext())) return false;
    return frame > GetTimeLimit() + periodStart_;
}

// --- Players -------------------------------------------------------------------------------------

Player::GumoPlayerBase* PartyMode::CreatePlayer(TaskBase* parent, uint32_t index) {
    const GameState::PlayerSetup* setup = SetupOf(index);
    TaskBase* owner = parent ? parent : this;
    Player::GumoPlayerBase* player = nullptr;
    if (setup && (setup->klotLevel & kPartyKlotanPlayerBit) != 0) {
        auto* klotan = new Party::KlotanPartyPlayer(owner, static_cast<uint8_t>(index), TeamOf(setup), CharacterOf(setup));
        klotan->SetField(new Party::PartyKlotanField(klotan, 10, 40));
        klotan->SetNext(new Klotan::Next::Normal(klotan));
        klotan->SetOjamaGauge(0, new Klotan::OjamaGauge::Base(klotan));
        klotan->SetScore(new Score::Base(klotan));
        player = klotan;
    } else {
        auto* blob = new Party::GumoPartyPlayer(owner, static_cast<uint8_t>(index), TeamOf(setup), CharacterOf(setup));
        blob->SetField(new Party::PartyGumoField(blob, 6, 12, kPartyIceStrength));
        blob->SetNext(new Next::Party(blob));
        blob->SetOjamaGauge(0, new OjamaGauge::GumoOjamaGaugeBase(blob));
        AddScoreAndChainParts(blob);
        player = blob;
    }
    CreateInputAndOperate(player);
    SetupPlayer(player);
    return player;
}

void PartyMode::CreateOperate(Player::GumoPlayerBase* player) {
    if (player->IsGumoPlayer()) {
        Base::CreateOperate(player);
        return;
    }
    CreateFourBlockOperate(player);
}

// --- Standing ------------------------------------------------------------------------------------

Party::Standing PartyMode::MakeStanding(int32_t second) const {
    Party::Standing standing;
    const Manager* manager = PartyManager();
    standing.playerCount = manager ? std::min<uint32_t>(manager->GetPlayerCount(), kMaxPlayers) : 0;
    for (uint32_t i = 0; i < standing.playerCount; ++i) {
        const Player::GumoPlayerBase* player = PartyPlayerAt(i);
        if (!player) continue;
        standing.present[i] = true;
        const GameState::PlayerSetup* setup = SetupOf(i);
        standing.team[i] = TeamOf(setup);
        if (second < 0) standing.score[i] = PartyScoreOf(player);
        else if (second >= 1 && second < static_cast<int32_t>(kHistorySeconds)) standing.score[i] = scoreHistory_[i][second];
    }
    return standing;
}

uint32_t PartyMode::GetTeamCount() const { return MakeStanding(-1).TeamCount(); }

uint32_t PartyMode::GetRank(uint32_t player) const { return MakeStanding(-1).RankOf(player); }

uint32_t PartyMode::GetRankAtLastSecond(uint32_t player) const {
    const Player::GumoPlayerBase* target = PartyPlayerAt(player);
    const uint32_t frame = target ? target->GetFrameCount() : 0;
    const int32_t second = frame < kPartyFramesPerSecond ? 0 : static_cast<int32_t>(frame / kPartyFramesPerSecond) - 1;
    return MakeStanding(second).RankOf(player);
}

bool PartyMode::IsTopTied() const {
    const Party::Standing standing = MakeStanding(-1);
    int32_t first = -1;
    for (uint32_t i = 0; i < standing.playerCount; ++i) {
        if (standing.present[i] && standing.RankOf(i) == 1) {
            first = static_cast<int32_t>(i);
            break;
        }
    }
    if (first < 0) return false;
    const uint32_t side = standing.TeamIndexOf(static_cast<uint32_t>(first));
    for (uint32_t i = 0; i < standing.playerCount; ++i) {
        if (standing.present[i] && standing.TeamIndexOf(i) != side && standing.RankOf(i) == 1) return true;
    }
    return false;
}

bool PartyMode::IsTrailingBy(uint32_t player, uint32_t points) const {
    if (player >= kMaxPlayers || !snapshotTaken_) return false;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const int64_t lead = static_cast<int64_t>(snapshot_[i]) - static_cast<int64_t>(snapshot_[player]);
        if (i != player && lead >= static_cast<int64_t>(points)) return true;
    }
    return false;
}

void PartyMode::RecordScoreSecond(uint32_t player, uint32_t score) {
    if (player >= kMaxPlayers || IsPartyQuickDecisionContext(PlayContext())) return;
    const Player::GumoPlayerBase* target = PartyPlayerAt(player);
    const uint32_t second = target ? target->GetFrameCount() / kPartyFramesPerSecond : 0;
    if (second >= 1 && second < kHistorySeconds) scoreHistory_[player][second] = score;
}

void PartyMode::AwardKnockoutBonus(uint32_t player, uint32_t count) {
    const Player::GumoPlayerBase* knocked = PartyPlayerAt(player);
    if (!knocked || player >= kMaxPlayers || !IsWithinTime(knocked->GetFrameCount())) return;
    knockouts_[player] += count;
    const uint32_t rank = IsPartyQuickDecisionContext(PlayContext()) ? GetRank(player) : GetRankAtLastSecond(player);
    const uint32_t sides = std::max(GetTeamCount(), 2u);
    const uint32_t base = Party::GetKnockoutBonusBase(sides, rank);
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        Player::GumoPlayerBase* other = PartyPlayerAt(i);
        if (i == player || !other || other->GetTeamIndex() == knocked->GetTeamIndex()) continue;
        const GameState::PlayerSetup* setup = SetupOf(i);
        const uint32_t factor = Party::GetKnockoutHandicapFactor(setup ? (setup->control & kPartyHandicapMask) : 0);
        const uint32_t bonus = base * factor / 100;
        if (Party::PartyFieldItems* items = Party::PartyItemsOf(other)) {
            items->AddScoreLater(bonus, knocked->GetFrameCount() + kPartyBonusDelayFrames);
        }
    }
}

// --- Game flow -----------------------------------------------------------------------------------

void PartyMode::OnGameStart() {
    endState_ = kEndPlay;
    endCountdown_ = 0;
    restartPending_ = 0;
    decided_ = 0;
    snapshotTaken_ = 0;
    std::fill(std::begin(snapshot_), std::end(snapshot_), 0);
    std::fill(std::begin(knockouts_), std::end(knockouts_), 0);
    for (auto& history : scoreHistory_) std::fill(std::begin(history), std::end(history), 0);
    remaining_ = static_cast<int32_t>(GetTimeLimit());
    periodStart_ = 0;
    ResetDisplays();
}

bool PartyMode::SomePlayerBefore(uint32_t frame) const {
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const Player::GumoPlayerBase* player = PartyPlayerAt(i);
        if (player && !player->IsFieldOver() && player->GetFrameCount() < frame) return true;
    }
    return false;
}

void PartyMode::Step() {
    const Manager* manager = PartyManager();
    if (!manager || !manager->IsPlaying()) return;
    switch (endState_) {
        case kEndPlay: StepPlay(); return;
        case kEndPause: StepPause(); return;
        case kEndDecision: DecideWinners(); return;
        default: return;
    }
}

void PartyMode::StepPlay() {
    const Player::GumoPlayerBase* local = PartyPlayerAt(GetLocalPlayerIndex());
    const uint32_t limit = GetTimeLimit();
    const Player::GumoPlayerBase* second = PartyPlayerAt(1);
    if (restartPending_ && second && !second->IsFieldOver() && second->GetState() != kPartyFirstPlayingState) {
        if (local) {
            periodStart_ = local->GetFrameCount();
            remaining_ = static_cast<int32_t>(limit);
        }
        restartPending_ = 0;
    }
    if (remaining_ == 0) return;
    const int32_t oldSeconds = remaining_ / static_cast<int32_t>(kPartyFramesPerSecond);
    if (local) remaining_ = static_cast<int32_t>(periodStart_ + limit - local->GetFrameCount());
    if (!snapshotTaken_ && remaining_ <= kPartySnapshotFrames) {
        for (uint32_t i = 0; i < kMaxPlayers; ++i) {
            if (const Player::GumoPlayerBase* player = PartyPlayerAt(i)) snapshot_[i] = PartyScoreOf(player);
        }
        snapshotTaken_ = 1;
    }
    if (remaining_ > 0) {
        const int32_t seconds = remaining_ / static_cast<int32_t>(kPartyFramesPerSecond);
        const bool tick = (remaining_ <= kPartyLastSeconds && seconds < oldSeconds) || (oldSeconds >= 20 && seconds <= 19) ||
                          (oldSeconds >= 10 && seconds <= 9);
        if (tick) PlaySe(kPartySoundCountdown, 0);
        return;
    }
    remaining_ = 0;
    if (IsPartyQuickDecisionContext(PlayContext())) {
        DecideAtOnce();
        return;
    }
    endState_ = kEndPause;
    // Every field passes a synchronisation point before it steps on past the time.
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const Player::GumoPlayerBase* player = PartyPlayerAt(i);
        if (Field::GumoFieldBase* field = player ? player->GetField() : nullptr) field->SetSyncPending(true);
    }
    if (Replay::Player* replay = Replay::Player::GetCurrent()) replay->SetTimeUp();
    PlaySe(kPartySoundTimeUp, 0);
}

void PartyMode::StepPause() {
    if (SomePlayerBefore(GetTimeLimit() + periodStart_)) return;
    if (endCountdown_ > 0) {
        if (--endCountdown_ == 0) endState_ = kEndDecision;
        return;
    }
    endCountdown_ = kPartyPauseFrames;
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->RequestTimeUp(kPartyTimeUpNoticeFrames);
    if (Manager* manager = PartyManager()) manager->StopSoundLayers();
    SetPlayersOperable(false);
}

void PartyMode::DecideWinners() {
    SetPlayersOperable(true);
    if (SomePlayerBefore(GetTimeLimit() + periodStart_)) return;
    const bool tied = IsTopTied();
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        Player::GumoPlayerBase* player = PartyPlayerAt(i);
        if (!player) continue;
        if (!tied && GetRank(i) == 1) player->StartWin();
        else player->LoseField();
    }
    decided_ = 1;
    endState_ = kEndPlay;
}

void PartyMode::DecideAtOnce() {
    Player::GumoPlayerBase* first = PartyPlayerAt(0);
    Player::GumoPlayerBase* second = PartyPlayerAt(1);
    if (GetRank(1) == GetRank(0)) {
        if (first) first->LoseField();
        if (second) second->LoseField();
        return;
    }
    bool firstLed = false;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        Player::GumoPlayerBase* player = PartyPlayerAt(i);
        if (!player) continue;
        if (GetRank(i) != 1) player->LoseField();
        else if (i == 0) firstLed = true;
        else player->StartWin();
    }
    if (firstLed) restartPending_ = 1;
}

}  // namespace Gumo::GameMode

namespace Gumo::GameMode {

// --- Items ---------------------------------------------------------------------------------------

bool PartyMode::IsQuickDecisionContext() { return IsPartyQuickDecisionContext(PlayContext()); }

uint32_t PartyMode::GetHandicapOf(uint32_t player) {
    const GameState::PlayerSetup* setup = SetupOf(player);
    return setup ? (setup->control & kPartyHandicapMask) : 0;
}

uint32_t PartyMode::GetItemsPerGrant() const { return Party::GetItemsPerGrant(PartyRules().itemCount); }

uint32_t PartyMode::GetItemRank(uint32_t player) const {
    return IsQuickDecisionContext() ? GetRank(player) : GetRankAtLastSecond(player);
}

namespace {

// The drawing player's own match random numbers.
class PartyPlayerRandom final : public Party::ItemRandom {
public:
    explicit PartyPlayerRandom(Player::GumoPlayerBase* player) : player_(player) {}
    uint32_t Random(uint32_t bound) override { return player_->Random(bound); }

private:
    Player::GumoPlayerBase* player_;
};

bool PartyHasGarbagePending(Player::GumoPlayerBase* player) {
    const OjamaGauge::GumoOjamaGaugeBase* gauge = player->GetOjamaGauge(0);
    const Field::GumoFieldBase* field = player->GetField();
    const uint32_t onField = field ? field->CountCellsOfKind(kKindOjama) : 0;
    return (gauge ? gauge->GetTotalCapped() : 0) + onField != 0;
}

}  // namespace

uint32_t PartyMode::DrawItemFor(uint32_t player) {
    Player::GumoPlayerBase* drawer = PartyPlayerAt(player);
    if (!drawer || player >= kMaxPlayers) return Party::kItemNone;
    Party::ItemDrawer info;
    info.sides = std::max(GetTeamCount(), 2u);
    info.rank = GetRankAtLastSecond(player);
    info.characterClass = GetCharaFlags(static_cast<int8_t>(drawer->GetCharacter()))[0] & 7u;
    info.isBlobPlayer = drawer->IsGumoPlayer();
    info.hasGarbagePending = PartyHasGarbagePending(drawer);
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const Player::GumoPlayerBase* other = PartyPlayerAt(i);
        if (!other || other->GetTeamIndex() == drawer->GetTeamIndex()) continue;
        if (other->IsGumoPlayer()) info.opponentPlaysBlob = true;
        else info.opponentPlaysKlotan = true;
    }
    PartyPlayerRandom random(drawer);
    return Party::DrawItem(info, random);
}

void PartyMode::PushItem(uint32_t player) {
    if (player >= kMaxPlayers) return;
    const uint32_t item = DrawItemFor(player);
    if (item != Party::kItemNone) itemQueues_[player].Push(item);
}

uint32_t PartyMode::PopItem(uint32_t player) {
    uint32_t item = Party::kItemNone;
    if (player >= kMaxPlayers || !itemQueues_[player].Pop(&item)) return Party::kItemNone;
    return item;
}

uint32_t PartyMode::GetQueuedItemCount(uint32_t player) const {
    return player < kMaxPlayers ? itemQueues_[player].Count() : 0;
}

void PartyMode::StealScore(uint32_t user) {
    Player::GumoPlayerBase* thief = PartyPlayerAt(user);
    if (!thief || user >= kMaxPlayers) return;
    const uint32_t sides = std::max(GetTeamCount(), 2u);
    uint32_t total = 0;
    uint32_t taken[kMaxPlayers] = {};
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const Player::GumoPlayerBase* other = PartyPlayerAt(i);
        if (!other || i == user || other->GetTeamIndex() == thief->GetTeamIndex()) continue;
        const uint32_t amount = std::min(Party::GetStealAmount(sides, GetItemRank(i)), PartyScoreOf(other));
        ShowScoreChange(i, -static_cast<int32_t>(amount));
        NotifyItem(i, Party::kItemNone);
        taken[i] = amount;
        total += amount;
    }
    if (Score::IBase* score = thief->GetScore()) {
        score->AddScore(total, false);
        score->BuildTotalDigits();
    }
    ShowScoreChange(user, static_cast<int32_t>(total));
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        Player::GumoPlayerBase* other = PartyPlayerAt(i);
        Score::IBase* score = other ? other->GetScore() : nullptr;
        if (!score || taken[i] == 0) continue;
        score->SetScore(score->GetScore() > taken[i] ? score->GetScore() - taken[i] : 0);
        score->BuildTotalDigits();
    }
}

void PartyMode::StartScoreVacuum(uint32_t user, uint32_t dueFrame) {
    const Player::GumoPlayerBase* thief = PartyPlayerAt(user);
    if (!thief) return;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        Player::GumoPlayerBase* other = PartyPlayerAt(i);
        if (!other || i == user || other->GetTeamIndex() == thief->GetTeamIndex()) continue;
        // The machines agree on the frames: a later player steps after the user in a tick.
        const uint32_t due = i < user ? dueFrame : (dueFrame > 0 ? dueFrame - 1 : 0);
        if (Party::PartyFieldItems* items = Party::PartyItemsOf(other)) items->StartVacuum(user, due);
    }
}

uint32_t PartyMode::TakeVacuumedPoints(uint32_t receiver, uint32_t source) {
    const Player::GumoPlayerBase* to = PartyPlayerAt(receiver);
    Player::GumoPlayerBase* from = PartyPlayerAt(source);
    if (!to || !from || to->GetTeamIndex() == from->GetTeamIndex()) return 0;
    Score::IBase* score = from->GetScore();
    const uint32_t sides = std::max(GetTeamCount(), 2u);
    const uint32_t amount = std::min(Party::GetStealAmount(sides, GetItemRank(source)), PartyScoreOf(from));
    ShowScoreChange(source, -static_cast<int32_t>(amount));
    NotifyItem(source, Party::kItemNone);
    if (score) {
        score->SetScore(score->GetScore() > amount ? score->GetScore() - amount : 0);
        score->BuildTotalDigits();
    }
    return amount;
}

bool PartyMode::NeedsSyncBeforeApply(uint32_t item) {
    return item == Party::kItemFieldClear || item == Party::kItemScoreSteal;
}

bool PartyMode::IsReflecting(Player::GumoPlayerBase* player, uint32_t frame) const {
    if (!player) return false;
    if (IsQuickDecisionContext()) {
        const OjamaGauge::GumoOjamaGaugeBase* gauge = player->GetOjamaGauge(0);
        return gauge && gauge->IsBlocking();
    }
    const Party::PartyFieldItems* items = Party::PartyItemsOf(player);
    return items && frame <= items->GetReflectEnd();
}

bool PartyMode::PartyBlockHolds(Player::GumoPlayerBase* target, uint32_t landingFrame) {
    return IsReflecting(target, landingFrame);
}

void PartyMode::PlayPartyAnimation(const char* name, uint8_t displayPosition) {
    PlayPlayerEffect(displayPosition, name, std::string_view(name) == "hit" ? 1 : 0);
}

void PartyMode::SetPlayersOperable(bool on) {
    for (uint32_t i = 0; i < kMaxPlayers; ++i) Party::SetPartyOperable(PartyPlayerAt(i), on);
}

// --- Effect layouts ------------------------------------------------------------------------------

const char* PartyMode::GetEffectLayoutName(uint32_t index) {
    return index < kEffectLayouts ? kPartyEffectLayoutNames[index] : nullptr;
}

void PartyMode::LoadEffectResources() {
    ReleaseEffectLayouts();
    for (uint32_t i = 0; i < kEffectLayouts; ++i) effectLayouts_[i] = AcquireEffectLayout(kPartyEffectLayoutNames[i]);
}

void PartyMode::ReleaseEffectLayouts() {
    for (const void*& layout : effectLayouts_) {
        if (layout) ReleaseEffectLayout(layout);
        layout = nullptr;
    }
}

}  // namespace Gumo::GameMode

// --- Displays ------------------------------------------------------------------------------------

namespace Gumo::GameMode {
namespace {

// The player shown at a display slot, or no player (kMaxPlayers).
uint32_t PartyPlayerAtDisplaySlot(uint32_t displaySlot) {
    const Manager* manager = PartyManager();
    const uint32_t count = manager ? std::min<uint32_t>(manager->GetPlayerCount(), PartyMode::kMaxPlayers) : 0;
    return displaySlot < count ? manager->GetSidePlayer(displaySlot) : PartyMode::kMaxPlayers;
}

}  // namespace

void PartyMode::ResetDisplays() {
    const Manager* manager = PartyManager();
    const uint32_t count = manager ? std::min<uint32_t>(manager->GetPlayerCount(), kMaxPlayers) : 0;
    for (uint32_t i = 0; i < count; ++i) HideItemNameDisplay(i);
}

void PartyMode::NotifyItem(uint32_t player, uint32_t item) {
    if (player < kMaxPlayers && itemNamesMade_[player]) itemNames_[player].Enqueue(item);
}

void PartyMode::CreateItemNameDisplay(uint32_t displaySlot) {
    const uint32_t player = PartyPlayerAtDisplaySlot(displaySlot);
    if (player >= kMaxPlayers || itemNamesMade_[player]) return;
    itemNames_[player] = Party::ItemNameBanner{};
    itemNames_[player].SetPlayer(player);
    itemNamesMade_[player] = true;
}

void PartyMode::HideItemNameDisplay(uint32_t player) {
    if (player < kMaxPlayers && itemNamesMade_[player]) itemNames_[player].Clear(sceneDisplay_);
}

void PartyMode::Update() {
    const Manager* manager = PartyManager();
    const float speed = manager ? manager->GetSpeed() : 1.0f;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        if (itemNamesMade_[i]) itemNames_[i].Update(sceneDisplay_, speed);
    }
}

void PartyMode::UpdateNextDisplay(uint32_t player) { RequestNextEffects(player, true); }

void PartyMode::UpdateNextDisplay2(uint32_t player) { RequestNextEffects(player, false); }

void PartyMode::RequestNextEffects(uint32_t player, bool good) {
    if (!sceneDisplay_ || !PartyPlayerAt(player)) return;
    if (good) {
        sceneDisplay_->ShowNextGood(player);
    } else {
        sceneDisplay_->ShowNextBad(player);
    }
}

}  // namespace Gumo::GameMode
