#include "src/game/mode/ability/ability_chance_manager.h"

#include <algorithm>
#include <cmath>

namespace app::ability {

namespace {

constexpr int32_t kChanceMaxParticipants = 4;
constexpr uint32_t kChanceLostStatus = 2;

}  // namespace

// --- Start checks ---------------------------------------------------------------------------------

uint32_t ChanceDamageCheck::GetRemainder() const {
    const uint64_t reached = Reached();
    return reached >= target_ ? 0 : static_cast<uint32_t>(target_ - reached);
}

void ChanceDamageCheck::AddDamage(uint32_t damage) {
    total_ += damage;
    largest_ = std::max(largest_, damage);
}

ChanceSurvivalCheck::ChanceSurvivalCheck(const ChanceTimeHost& host, int32_t participants, float target)
    : host_(host), participants_(participants), target_(target) {}

uint32_t ChanceSurvivalCheck::GetRemainder() const {
    const float left = target_ - elapsed_;
    return left > 0.0f ? static_cast<uint32_t>(std::trunc(left)) : 0;
}

void ChanceSurvivalCheck::Update(float seconds) {
    for (int32_t p = 0; p < std::min(participants_, kChanceMaxParticipants); ++p) {
        if (host_.GetRelayStatus(p) == kChanceLostStatus) return;
    }
    elapsed_ += seconds;
}

// --- Manager ----------------------------------------------------------------------------------------

AbilityChanceManager::AbilityChanceManager(ChanceTimeHost& host, const ChanceTimeSettings& settings)
    : host_(host), settings_(settings) {}

void AbilityChanceManager::InitializeGame(uint32_t continueCount, uint32_t sharedSeed) {
    sequence_.Start(continueCount, sharedSeed);
    flags_ = 0;
    DrawCondition();
    host_.HideTimer();
    host_.SetConditionValues(condition_.kind, condition_.value);
    Enter(ChanceState::kStart);
}

void AbilityChanceManager::FinalizeGame() {
    state_ = ChanceState::kIdle;
    host_.KillChanceFields();
    check_.reset();
}

void AbilityChanceManager::OnTurnEnd(uint8_t player, bool registered) {
    if (!registered || IsDecided() || state_ != ChanceState::kRequestChance) return;
    if (host_.GetRelayStatus(0) == kChanceLostStatus) return;
    host_.SuspendField(player);
    flags_ |= kFlagTurnEnded;
}

int32_t AbilityChanceManager::FurthestRelayedIndex() const {
    int32_t furthest = 0;
    for (int32_t p = 0; p < std::min(settings_.participants, kChanceMaxParticipants); ++p) {
        furthest = std::max(furthest, host_.GetRelayChanceCount(p));
    }
    return furthest;
}

void AbilityChanceManager::DrawCondition() {
    condition_ = sequence_.Draw(FurthestRelayedIndex(), settings_.records, settings_.difficulty);
}

void AbilityChanceManager::MakeCheck() {
    check_.reset();
    const auto target = static_cast<uint32_t>(std::max(0, condition_.value));
    switch (condition_.kind) {
        case kChanceTotalDamage: check_ = std::make_unique<ChanceDamageCheck>(false, target); break;
        case kChanceOneDamage: check_ = std::make_unique<ChanceDamageCheck>(true, target); break;
        case kChanceSurvival:
            check_ = std::make_unique<ChanceSurvivalCheck>(host_, settings_.participants, static_cast<float>(target));
            break;
        default: break;
    }
}

void AbilityChanceManager::Enter(ChanceState next) {
    Exit(state_);
    state_ = next;
    switch (next) {
        case ChanceState::kWaitCondition:
            MakeCheck();
            shownRemainder_ = -1;
            host_.ShowCondition(condition_.kind, condition_.value);
            break;
        case ChanceState::kChanceTime: {
            host_.SwapInChanceFields();
            const int32_t count = settings_.participants;
            chanceTimer_ = count >= 1 && count <= kChanceMaxParticipants ? settings_.durations[static_cast<size_t>(count - 1)] : 0.0f;
            host_.SendStartChanceTime(static_cast<uint16_t>(sequence_.Index()));
            shownSeconds_ = static_cast<int32_t>(std::ceil(chanceTimer_));
            host_.ShowTimer(shownSeconds_);
            DrawCondition();
            flags_ |= kFlagRunning;
            break;
        }
        case ChanceState::kCooldown: coolTimer_ = settings_.coolTime; break;
        case ChanceState::kFinished:
            if ((flags_ & kFlagRunning) == 0) host_.ResumeSuspendedFields();
            break;
        default: break;
    }
}

void AbilityChanceManager::Exit(ChanceState leaving) {
    switch (leaving) {
        case ChanceState::kRequestChance: flags_ &= static_cast<uint8_t>(~kFlagTurnEnded); break;
        case ChanceState::kChanceEnd:
            host_.SwapBackNormalFields();
            host_.SendFinishChanceTime();
            host_.HideTimer();
            flags_ &= static_cast<uint8_t>(~kFlagRunning);
            break;
        default: break;
    }
}

void AbilityChanceManager::UpdateWaitCondition(float seconds) {
    if (check_) check_->Update(seconds);
    const uint32_t remainder = check_ ? check_->GetRemainder() : kChanceUnknownRemainder;
    if (remainder != kChanceUnknownRemainder && static_cast<int64_t>(remainder) != shownRemainder_) {
        host_.ShowRemainder(remainder);
        shownRemainder_ = remainder;
    }
    bool start = check_ && check_->IsMet();
    for (int32_t p = 0; p < std::min(settings_.participants, kChanceMaxParticipants) && !start; ++p) {
        start = host_.GetRelayChanceCount(p) > sequence_.Index() && host_.IsRelayChanceFlagSet(p);
    }
    if (!start || host_.IsChanceTimeBlocked()) return;
    requestKind_ = 1;
    Enter(ChanceState::kRequestChance);
}

void AbilityChanceManager::UpdateChanceTime(float seconds) {
    chanceTimer_ -= seconds;
    const auto whole = static_cast<int32_t>(std::ceil(std::max(0.0f, chanceTimer_)));
    if (whole != shownSeconds_) {
        shownSeconds_ = whole;
        host_.ShowTimer(whole);
    }
    if (chanceTimer_ > 0.0f && !host_.IsLocalPlayerCleared()) return;
    host_.MarkChanceFieldsEnding();
    Enter(ChanceState::kChanceEnd);
}

void AbilityChanceManager::Update(float seconds) {
    if (paused_) return;
    const bool decidable = state_ == ChanceState::kWaitCondition || state_ == ChanceState::kRequestChance ||
                           state_ == ChanceState::kChanceTime || state_ == ChanceState::kCooldown;
    if (decidable && IsDecided()) {
        Enter(ChanceState::kFinished);
        return;
    }
    switch (state_) {
        case ChanceState::kStart:
            if (host_.IsAnyPlayerPlaying()) Enter(ChanceState::kWaitCondition);
            return;
        case ChanceState::kWaitCondition: UpdateWaitCondition(seconds); return;
        case ChanceState::kRequestChance:
            if ((flags_ & kFlagTurnEnded) == 0) return;
            if (requestKind_ == 1 && host_.IsAnySkillBusy()) return;
            Enter(requestKind_ == 1 ? ChanceState::kChanceTime : ChanceState::kIdle);
            return;
        case ChanceState::kChanceTime: UpdateChanceTime(seconds); return;
        case ChanceState::kChanceEnd:
            if (host_.HaveChanceFieldsEnded()) Enter(ChanceState::kCooldown);
            return;
        case ChanceState::kCooldown:
            coolTimer_ -= seconds;
            if (coolTimer_ <= 0.0f) Enter(ChanceState::kWaitCondition);
            return;
        default: return;
    }
}

}  // namespace app::ability
