#include "src/game/klogumo/manager/klogumo_manager.h"

#include <array>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/klogumo/manager/result_exchange.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/state/game_state.h"

namespace KloGumo {

Manager::Manager(TaskBase* parent, uint32_t gameKind, int32_t playerCount, uint64_t optionWord)
    : Gumo::Manager(parent, gameKind, playerCount, optionWord) {}

Manager* Manager::GetCurrent() { return dynamic_cast<Manager*>(Gumo::Manager::GetCurrent()); }

void Manager::SetupRules() {
    Gumo::Manager::SetupRules();
    const ActiveRuleSettings* settings = GetActiveRuleSettings();
    if (settings && settings->extraFlag != 0) GetRuleBlock()->flags |= kRuleExtraFlag;
    // The shared rules looked at the flag before it was set here.
    SwapSidesForLocalVersus();
}

uint32_t Manager::GetRankingPlace(uint32_t /*place*/) { return kNoRankingPlace; }

bool Manager::CountsForLocalStats(uint32_t /*index*/) const { return false; }

bool Manager::RetireComputers(bool queryOnly) {
    std::array<ResultSeat, kMaxPlayers> seats{};
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const Gumo::Player::GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player) continue;
        const Gumo::Field::GumoFieldBase* field = player->GetField();
        seats[i].present = true;
        seats[i].human = !player->IsComputer();
        seats[i].inGame = !(field && field->IsOver());
        seats[i].score = player->GetScore() ? player->GetScore()->GetScore() : 0;
        seats[i].frame = player->GetFrameCount();
    }
    const RetirePlan plan = PlanComputerRetirement(seats, queryOnly, IsPlayEnded(), IsRelayActive());
    if (queryOnly) return plan.answer;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        if (!(plan.stopMask & (1u << i))) continue;
        Gumo::Player::GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player) continue;
        player->SetForcedEnd(1);
        if (Gumo::Field::GumoFieldBase* field = player->GetField()) field->Hold();
    }
    if (plan.setsResult) SetResultValue(plan.resultValue);
    return plan.answer;
}

void Manager::ResetGame() {
    Gumo::Manager::ResetGame();
    exchange_ = ResultExchange{};
}

bool Manager::IsLinkedPlay() const { return IsNetworkActive() && !IsReplayPlayback(); }

bool Manager::UpdateResultWait() {
    // The shared part: the answer while playing, and every player's step permission.
    bool answer = Gumo::Manager::UpdateResultWait();
    if (exchange_.GetState() == ResultExchange::kRequested) {
        if (!IsNetworkActive() || IsNetworkReady() || IsReplayPlayback()) {
            exchange_.OnLinkReady();
        } else if (answer) {
            answer = false;
            for (uint32_t i = 0; i < kMaxPlayers; ++i) {
                if (Gumo::Player::GumoPlayerBase* player = GetPlayerRaw(i)) player->SetActive(0);
            }
        }
    }
    return answer;
}

void Manager::SyncPlayers() {
    if (!UpdateResultWait()) return;
    const uint32_t localIndex = GetGameState()->localPlayerIndex;
    const uint32_t state = exchange_.GetState();
    const bool exchanging = state >= ResultExchange::kWaiting && state <= ResultExchange::kAgreed;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        Gumo::Player::GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player) continue;
        const uint32_t link = GetLinkState(i);
        const bool remoteHuman = link == 1 && !player->IsComputer() && i != localIndex;
        if (exchanging && !remoteHuman && !IsBehindAnySync(i)) {
            player->SetActive(0);
            continue;
        }
        bool step;
        if (player->IsComputer()) step = HoldIfAhead(i);
        else if (link == 2) step = IsNotAhead(i);
        else if (i == localIndex) step = HoldIfAheadOfRemote(i);
        else step = SyncLink(i);
        player->SetActive(step ? 1 : 0);
    }
    StepResultExchange();
}

bool Manager::IsBusy() const {
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const Gumo::Player::GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player) continue;
        // A human's wireless input that still waits belongs to the link layer, which answers
        // through the sync frames below.
        if (player->WantsExtraStep() || IsBehindAnySync(i)) return true;
    }
    return false;
}

void Manager::StepResultExchange() {
    if (!exchange_.IsPending()) return;
    if (IsNetworkActive() && !IsNetworkReady() && !IsReplayPlayback()) return;
    // Without a relay the other machines' status bytes would come with the matching object's
    // shared records, which the online layer does not hand to the match; this machine alone
    // has none to wait for. Over a relay the exchange runs in StepResultExchangeRelay.
    if (exchange_.Step(IsBusy(), {})) RetireComputersNow();
}

void Manager::StepResultExchangeRelay() {
    Gumo::NetPlay* relay = Gumo::NetPlay::GetCurrent();
    if (!relay) return;
    if (exchange_.GetState() == ResultExchange::kRequested) {
        const uint32_t local = GetGameState()->localPlayerIndex;
        if (relay->SendStatus(local, 0, GetResultValue() + 1, GetResultValue())) exchange_.OnStatusSent();
    } else if (exchange_.GetState() == ResultExchange::kWaiting) {
        const uint32_t agreed = relay->TakeAgreedValue();
        if (agreed == 0) return;
        SetResultValue(agreed - 1);
        RetireComputersNow();
        exchange_.OnAgreed();
    }
}

void Manager::RequestResult(bool start) {
    const bool retireAllowed = start && exchange_.GetState() == ResultExchange::kIdle && RetireComputers(true);
    exchange_.RequestResult(start, retireAllowed, IsRelayActive());
}

bool Manager::IsResultPending() const { return IsLinkedPlay() && exchange_.IsPending(); }

bool Manager::CanRequestResult() {
    if (IsReplayPlayback()) return false;
    if (IsNetworkActive() && exchange_.GetState() != ResultExchange::kIdle) return false;
    return RetireComputers(true);
}

}  // namespace KloGumo
