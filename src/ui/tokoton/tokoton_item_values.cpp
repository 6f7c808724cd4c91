#include "src/ui/tokoton/tokoton_item_values.h"

#include <algorithm>
#include <cstdio>

#include "src/game/blob_rules/fever_gauge.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_fever_player.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/endless_records.h"
#include "src/game/param/tokoton_param.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/ui/outgameobject/record_format.h"

namespace app::ui::tokoton {
namespace {

constexpr uint32_t kFramesPerSecond = 60;
// The rule block's flags: no blob time limit, no four-block time limit.
constexpr uint32_t kNoBlobTimeLimitBit = 1u << 26;
constexpr uint32_t kNoFourBlockTimeLimitBit = 1u << 22;
constexpr uint16_t kUnlimitedSeconds = 65535;
constexpr uint16_t kHandicapBits = 0x7;
constexpr uint32_t kMostAllClears = 999;

constexpr uint8_t kFormatTime = static_cast<uint8_t>(RecordKind::kTime);
constexpr uint8_t kFormatSecondsHundredths = static_cast<uint8_t>(RecordKind::kSecondsHundredths);
constexpr uint8_t kFormatSecondOfMinute = static_cast<uint8_t>(RecordKind::kSecondOfMinute);
constexpr uint8_t kFormat99 = static_cast<uint8_t>(RecordKind::kCount99);
constexpr uint8_t kFormat999 = static_cast<uint8_t>(RecordKind::kCount999);
constexpr uint8_t kFormat9999 = static_cast<uint8_t>(RecordKind::kCount9999);
constexpr uint8_t kFormatBig = static_cast<uint8_t>(RecordKind::kCount99999999);

const Gumo::Player::GumoPlayerBase* ItemValuesPlayer(uint32_t index) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return manager != nullptr ? manager->GetPlayerRaw(index) : nullptr;
}

bool ItemValuesIsPlayerDone(const Gumo::Player::GumoPlayerBase& player) {
    return player.IsFinished() || player.IsFieldOver();
}

// The blob time limit in seconds, 0 without one.
uint32_t ItemValuesBlobLimit(const Gumo::RuleBlock& rules) {
    if ((rules.flags & kNoBlobTimeLimitBit) != 0 || rules.noTimeLimit != 0 || rules.timeLimit >= kUnlimitedSeconds) return 0;
    return rules.timeLimit;
}

uint32_t ItemValuesFourBlockLimit(const Gumo::RuleBlock& rules) {
    if ((rules.flags & kNoFourBlockTimeLimitBit) != 0) return 0;
    return rules.secondTimeLimit;
}

uint32_t ItemValuesFeverTime(const Gumo::Player::GumoPlayerBase& player, bool done) {
    const auto* fever = dynamic_cast<const Gumo::Player::FeverPlayer*>(&player);
    const Gumo::FeverGauge* gauge = fever != nullptr ? fever->GetFeverGauge() : nullptr;
    if (gauge == nullptr) return 0;
    return done ? 0 : gauge->GetFeverTime();
}

uint32_t ItemValuesBlobTime(int32_t gameKind, const Gumo::Player::GumoPlayerBase& player, uint8_t* format) {
    const bool done = ItemValuesIsPlayerDone(player);
    if (gameKind == Gumo::kKindFever) {
        *format = kFormatSecondOfMinute;
        return ItemValuesFeverTime(player, done);
    }
    const uint32_t elapsed = done ? player.GetElapsedFrames() : player.GetFrameCount();
    const uint32_t limit = ItemValuesBlobLimit(*player.GetRuleBlock());
    if (limit == 0) {
        *format = kFormatTime;
        return elapsed;
    }
    const bool story = GameState::Get().matchSettings.playContext == Gumo::kContextStory;
    *format = story ? kFormatTime : kFormatSecondsHundredths;
    return CountDownFrames(limit, elapsed);
}

uint32_t ItemValuesFourBlockTime(const Gumo::Player::GumoPlayerBase& player) {
    const uint32_t elapsed = ItemValuesIsPlayerDone(player) ? player.GetElapsedFrames() : player.GetFrameCount();
    const uint32_t limit = ItemValuesFourBlockLimit(*player.GetRuleBlock());
    return limit != 0 ? CountDownFrames(limit, elapsed) : elapsed;
}

// The best of the saved records for the player's handicap or the kind's list.
uint32_t ItemValuesRecord(int32_t gameKind, uint32_t item, const Gumo::Player::GumoPlayerBase& player) {
    const Gumo::GameMode::EndlessRecordBlock* block = Gumo::GameMode::GetEndlessRecordBlock();
    if (block == nullptr) return 0;
    const GameState::PlayerSetup& setup = GameState::Get().playerSetups[player.GetPlayerIndex() % GameState::kPlayerCount];
    const uint32_t handicap = std::min<uint32_t>(setup.control & kHandicapBits, Gumo::GameMode::EndlessRecordBlock::kHandicaps - 1);
    if (item == kItemBestScore || item == kItemBestLevel) {
        switch (gameKind) {
            case Gumo::kKindFever: return block->fever[handicap].a;
            case Gumo::kKindSmall: return block->small[handicap].a;
            case Gumo::kKindNormal: return block->normal[handicap].a;
            default: return 0;
        }
    }
    if (item == kItemHighScore) {
        if (gameKind == Gumo::kKindMarathon) {
            const bool endless = (player.GetRuleBlock()->flags & kNoFourBlockTimeLimitBit) != 0;
            return endless ? block->endlessMarathon.a : block->marathon.a;
        }
        return gameKind == Gumo::kKindTimeAttack ? block->timeAttack.a : 0;
    }
    return gameKind == Gumo::kKindLineRace ? block->lineRace.b : 0;
}

bool IsInternetLink(int32_t link) { return link == Gumo::kLinkOnline || link == Gumo::kLinkOnlineRoom; }

// What a story stage's goal still asks: the goal less what the player has, never below 0.
uint32_t ItemValuesMissing(uint32_t goal, uint32_t reached) { return goal > reached ? goal - reached : 0; }

// The time left to a story stage's goal time, counted to when the player finished or its
// field went over (its clock while it still plays).
uint32_t ItemValuesGoalTime(const Gumo::Player::GumoPlayerBase& player) {
    const uint32_t at = player.IsFinished() ? player.GetWinFrame() : player.IsFieldOver() ? player.GetLoseFrame() : player.GetFrameCount();
    return CountDownFrames(player.GetRuleBlock()->goalTarget, at);
}

uint32_t ItemValuesOf(int32_t gameKind, uint32_t item, const Gumo::Player::GumoPlayerBase& player, uint8_t* format) {
    const Gumo::Field::GumoFieldBase* field = player.GetField();
    const Gumo::Score::IBase* score = player.GetScore();
    const uint32_t fallLevel = field != nullptr ? field->GetFallLevel() : 0;
    switch (item) {
        case kItemLevel:
        case kItemLevelShort: *format = kFormat99; return fallLevel;
        case kItemBoards: *format = kFormat999; return field != nullptr ? std::min<uint32_t>(field->GetAllClearCount(), kMostAllClears) : 0;
        case kItemBlobTime: return ItemValuesBlobTime(gameKind, player, format);
        case kItemErased: *format = kFormat9999; return score != nullptr ? score->GetTotalErased() : 0;
        case kItemAllClears: *format = kFormat999; return field != nullptr ? field->GetAllClearCount() : 0;
        case kItemBestChain: *format = kFormat99; return field != nullptr ? field->GetBestChain() : 0;
        case kItemScore: *format = kFormatBig; return score != nullptr ? score->GetScore() : 0;
        case kItemTotalScore: *format = kFormatBig; return score != nullptr ? score->GetFinalScore() : 0;
        case kItemAllClearBonus:
        case kItemChainBonus: *format = kFormatBig; return 0;
        case kItemLines: {
            *format = kFormat9999;
            const uint32_t lines = score != nullptr ? score->GetExtraTotal() : 0;
            if (gameKind == Gumo::kKindLineRace) return LinesMissing(player.GetRuleBlock()->kindGoalValue, lines);
            return lines;
        }
        case kItemFourBlockLevel: *format = kFormat99; return fallLevel;
        case kItemFourBlockTime:
        case kItemFourBlockTimeSmall: *format = kFormatTime; return ItemValuesFourBlockTime(player);
        case kItemFourBlockScore:
        case kItemFourBlockScoreBig:
        case kItemFourBlockScoreSmall: *format = kFormatBig; return score != nullptr ? score->GetScore() : 0;
        case kItemBestScore:
        case kItemBestLevel:
        case kItemHighScore: *format = kFormatBig; return ItemValuesRecord(gameKind, item, player);
        case kItemBestTime: *format = kFormatTime; return ItemValuesRecord(gameKind, item, player);
        case kItemGoalLevels: *format = kFormat99; return ItemValuesMissing(player.GetRuleBlock()->goalTarget, fallLevel);
        case kItemGoalTotalScore:
            *format = kFormatBig;
            return ItemValuesMissing(player.GetRuleBlock()->goalTarget, score != nullptr ? score->GetFinalScore() : 0);
        case kItemGoalScore:
            *format = kFormatBig;
            return ItemValuesMissing(player.GetRuleBlock()->goalTarget, score != nullptr ? score->GetScore() : 0);
        case kItemGoalTime: *format = kFormatTime; return ItemValuesGoalTime(player);
        default: *format = kFormatBig; return 0;
    }
}

}  // namespace

uint32_t GetItemValue(int32_t gameKind, uint32_t item, uint32_t player, uint8_t* format) {
    uint8_t local = 0;
    uint8_t* out = format != nullptr ? format : &local;
    const Gumo::Player::GumoPlayerBase* found = ItemValuesPlayer(player);
    if (found == nullptr) return kNoValue;
    return ItemValuesOf(gameKind, item, *found, out);
}

bool FormatItemValue(std::string* out, int32_t gameKind, uint32_t item, uint32_t player) {
    if (out == nullptr) return false;
    uint8_t format = 0;
    const uint32_t value = GetItemValue(gameKind, item, player, &format);
    if (value == kNoValue) return false;
    return FormatRecordValue(out, format, value, false);
}

bool FormatPlainNumber(std::string* out, uint32_t value) { return FormatRecordValue(out, kFormatBig, value, false); }

uint32_t CountDownFrames(uint32_t limitSeconds, uint32_t elapsedFrames) {
    const uint64_t limit = static_cast<uint64_t>(limitSeconds) * kFramesPerSecond;
    return limit > elapsedFrames ? static_cast<uint32_t>(limit - elapsedFrames) : 0;
}

uint32_t LinesMissing(uint32_t target, uint32_t lines) { return lines >= target ? 0 : target - lines; }

float AddedFeverSeconds(uint32_t frames) {
    constexpr uint32_t kTenthsPerSecond = 10;
    return static_cast<float>(frames * kTenthsPerSecond / kFramesPerSecond) * 0.1f;
}

std::string FormatAddedTime(float seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "+%1.1f", static_cast<double>(seconds));
    return text;
}

bool IsGumoEndlessKind(int32_t gameKind) {
    return gameKind == Gumo::kKindFever || gameKind == Gumo::kKindSmall || gameKind == Gumo::kKindNormal;
}

bool HasTimerSound(int32_t gameKind) {
    return gameKind == Gumo::kKindSmall || gameKind == Gumo::kKindNormal || gameKind == Gumo::kKindTimeAttack;
}

uint32_t DangerThresholdFrames() {
    const app::rfl::TokotonHudParam defaults{};
    return static_cast<uint32_t>(defaults.dangerInRemainingTime * static_cast<float>(kFramesPerSecond));
}

bool IsDangerTime(int32_t gameKind) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr || manager->IsReady() || manager->IsPlayEnded()) return false;
    const Gumo::RuleBlock& rules = *manager->GetRuleBlock();
    const uint32_t limitSeconds = IsGumoEndlessKind(gameKind) ? ItemValuesBlobLimit(rules) : ItemValuesFourBlockLimit(rules);
    if (limitSeconds == 0) return false;
    const uint32_t left = CountDownFrames(limitSeconds, manager->GetPlayFrames());
    return left > 0 && left <= DangerThresholdFrames();
}

bool IsPlayerFeverTimeLow(uint32_t player) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr || manager->IsReady() || manager->IsPlayEnded()) return false;
    const Gumo::Player::GumoPlayerBase* found = ItemValuesPlayer(player);
    if (found == nullptr) return false;
    const uint32_t left = ItemValuesFeverTime(*found, ItemValuesIsPlayerDone(*found));
    return left > 0 && left <= DangerThresholdFrames();
}

uint32_t GetRemainingTime(int32_t gameKind) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr || manager->IsReady() || manager->IsPlayEnded()) return 0;
    const Gumo::RuleBlock& rules = *manager->GetRuleBlock();
    const uint32_t limitSeconds = IsGumoEndlessKind(gameKind) ? ItemValuesBlobLimit(rules) : ItemValuesFourBlockLimit(rules);
    if (limitSeconds == 0) return 0;
    uint32_t elapsed = manager->GetPlayFrames();
    if (GameState::Get().matchSettings.playContext == Gumo::kContextSpecialRules) {
        const Gumo::Player::GumoPlayerBase* local = ItemValuesPlayer(GameState::Get().matchSettings.localPlayerIndex);
        elapsed = local != nullptr ? local->GetFrameCount() : 0;
    }
    return CountDownFrames(limitSeconds, elapsed);
}

bool HasRemainingTime(int32_t gameKind) { return GetRemainingTime(gameKind) != 0; }

bool FormatMatchTime(std::string* out, uint8_t format) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (out == nullptr || manager == nullptr) return false;
    const uint32_t limitSeconds = ItemValuesBlobLimit(*manager->GetRuleBlock());
    const uint64_t limit = static_cast<uint64_t>(limitSeconds) * kFramesPerSecond;
    uint64_t played = 0;
    if (manager->IsReady()) {
        played = 0;
    } else if (IsInternetLink(GameState::Get().matchSettings.link)) {
        const Gumo::Player::GumoPlayerBase* local = ItemValuesPlayer(GameState::Get().matchSettings.localPlayerIndex);
        played = local == nullptr ? 0 : manager->IsPlayEnded() ? local->GetElapsedFrames() : local->GetFrameCount();
    } else {
        played = manager->GetPlayFrames();
    }
    uint64_t value = played;
    if (limit != 0) value = limit > played ? limit - played : 0;
    return FormatRecordValue(out, format, static_cast<uint32_t>(value), false);
}

bool IsMatchInPlay() {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return manager != nullptr && !manager->IsReady() && !manager->IsPlayEnded();
}

bool IsPlayerDone(uint32_t player) {
    const Gumo::Player::GumoPlayerBase* found = ItemValuesPlayer(player);
    return found != nullptr && ItemValuesIsPlayerDone(*found);
}

bool AreAllPlayersDone(uint32_t count) {
    if (Gumo::Manager::GetCurrent() == nullptr || count < 1) return true;
    for (uint32_t p = 0; p < count; ++p) {
        if (!IsPlayerDone(p)) return false;
    }
    return true;
}

bool AreAllPlayersStopped(uint32_t count) {
    if (count < 1) return true;
    uint32_t stopped = 0;
    for (uint32_t p = 0; p < count; ++p) {
        const Gumo::Player::GumoPlayerBase* player = ItemValuesPlayer(p);
        const Gumo::Field::GumoFieldBase* field = player != nullptr ? player->GetField() : nullptr;
        if (field != nullptr && (field->IsTimeUp() || field->IsFinished() || field->IsStopped())) ++stopped;
    }
    return stopped >= count;
}

}  // namespace app::ui::tokoton
