#include "src/overlay/gumo2p/gumo2p_result_manager.h"

#include <cmath>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/ability/ability_boss_lookup.h"
#include "src/game/mode/ability/team_data_build.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/rules/game_kind.h"

namespace Gumo::P2P {
namespace {
constexpr uint32_t kPointTypeLeague = 2;
}  // namespace

ResultWindowManager::FlowKind ResultWindowManager::ChooseFlowKind(const ResultFlowInputs& in) {
    if (in.internetSession) {
        if (in.leaguePoints) return kFlowLeague;
        return in.gameKind == kKindSkillBattleBoss ? kFlowParty : kFlowNormal;
    }
    if ((in.playContext == kContextStory && in.gameKind == kKindSkillBattle) || in.gameKind == kKindSkillBattleBoss) {
        return kFlowParty;
    }
    if (in.playContext == kContextTournament) return kFlowTournament;
    if (in.playContext == kContextSpecialScene) return kFlowPointsOnly;
    if (in.playContext == kContextSpecialRules) return kFlowSpecialRules;
    return kFlowNormal;
}

void ResultWindowManager::TakeWinner(Manager& manager) {
    constexpr uint32_t kRulesPlayerSelector = 2;
    constexpr uint8_t kNoCharacter = 0xFF;
    uint8_t character = kNoCharacter;
    for (uint32_t p = 0; p < manager.GetPlayerCount(); ++p) {
        const GameState::PlayerSetup* setup = manager.GetPlayerSetup(p);
        const Player::GumoPlayerBase* player = manager.GetPlayer(p, kRulesPlayerSelector);
        if (player != nullptr && player->IsFinished()) {
            SetWinner(setup != nullptr ? setup->characterId : kNoCharacter, 0, p);
            return;
        }
        if (character == kNoCharacter && setup != nullptr) character = setup->characterId;
    }
    SetWinner(character, 0, 0);
}

void ResultWindowManager::BuildAbilityResult(AbilityResultRecord* record) {
    constexpr uint8_t kNoMember = 0xFF;
    *record = AbilityResultRecord{};
    record->priority = kPointPriority;
    Manager* manager = Manager::GetCurrent();
    const GameState::PlayerSetup* setup = manager != nullptr ? manager->GetPlayerSetup(0) : nullptr;
    if (setup == nullptr) return;
    const Ability::TeamSources sources = Ability::CurrentTeamSources();
    for (uint32_t i = 0; i < AbilityResultRecord::kMembers; ++i) {
        const uint8_t character = setup->members[i].characterId;
        if (character == kNoMember) continue;
        record->members[i].character = static_cast<int8_t>(character);
        record->members[i].level = static_cast<uint32_t>(Ability::GetCharacterLevel(sources, character));
    }
}

bool ResultWindowManager::ShouldShowResultWindow(bool skip, int32_t playContext, int32_t link) {
    constexpr int32_t kLeagueLink = 2;
    if (skip) return false;
    return !((playContext == kContextVersus || playContext == kContextSpecialRules) && link == kLeagueLink);
}

// The boss battle's party result moves on by itself after the battle's own wait.
void ResultWindowManager::Open(const ResultFlowInputs& inputs, bool skip) {
    ResultFlowInputs flow = inputs;
    if (flow.gameKind == kKindSkillBattleBoss) {
        const app::rfl::AbilityBossParam* params = app::ability::CurrentBossParams();
        if (params != nullptr) flow.partyWaitSeconds = params->battleBaseParam.waitSecForWinDialogue;
    }
    SetupFlow(skip ? kFlowNone : ChooseFlowKind(flow), flow);
}

void ResultWindowManager::AddStep(Step step) {
    if (stepCount_ < kMaxSteps) steps_[stepCount_++] = step;
}

void ResultWindowManager::SetupFlow(FlowKind kind, const ResultFlowInputs& inputs) {
    kind_ = kind;
    steps_ = {};
    stepCount_ = 0;
    step_ = -1;
    partyWaitSeconds_ = inputs.partyWaitSeconds;
    const bool dialogueFlow = kind == kFlowNormal || kind == kFlowLeague || kind == kFlowParty || kind == kFlowSpecialRules;
    const bool pointFlow = dialogueFlow || kind == kFlowPointsOnly;
    const bool setFlow = inputs.multiGame && (kind == kFlowNormal || kind == kFlowParty);
    // A spectator of an internet match sees neither the dialogue nor the points.
    if (dialogueFlow && !inputs.spectating && makers_.dialogue != nullptr) {
        dialogue_ = makers_.dialogue(winnerCode_, winnerFlag_, kDialoguePriority);
    }
    if (pointFlow && !inputs.spectating && makers_.point != nullptr) {
        const uint32_t type = kind == kFlowLeague ? kPointTypeLeague : kPointTypeNormal;
        point_ = makers_.point(type, localResult_, kPointPriority, setValue_);
    }
    if (setFlow && makers_.point != nullptr) {
        setPoint_ = makers_.point(kPointTypeSetMatch, localResult_, kPointPriority, setValue_);
    }
    if (kind == kFlowParty && makers_.party != nullptr) {
        AbilityResultRecord record;
        BuildAbilityResult(&record);
        party_ = makers_.party(record);
    }
    if (kind == kFlowTournament && makers_.tournament != nullptr) {
        TournamentResultRecord record;
        record.character = winnerCode_;
        record.skinFlag = winnerFlag_;
        record.winner = winnerValue_;
        record.priority = kPointPriority;
        tournament_ = makers_.tournament(record);
    }
    const Step dialogue{nullptr, &ResultWindowManager::StartDialogue, &ResultWindowManager::PollDialogue};
    const Step pointUntilWaiting{nullptr, &ResultWindowManager::StartPoint, &ResultWindowManager::PollPointUntilWaiting};
    const Step setPoint{nullptr, &ResultWindowManager::StartSetPoint, &ResultWindowManager::PollSetPointUntilWaiting};
    const Step closeAll{nullptr, &ResultWindowManager::StartCloseAll, &ResultWindowManager::PollCloseAll};
    switch (kind) {
        case kFlowNormal:
        case kFlowParty:
            AddStep(dialogue);
            if (kind == kFlowParty) {
                AddStep({&ResultWindowManager::PartyReady, &ResultWindowManager::StartParty,
                         &ResultWindowManager::PollParty});
            }
            AddStep(pointUntilWaiting);
            if (setFlow) AddStep(setPoint);
            AddStep(closeAll);
            break;
        case kFlowLeague:
            AddStep(dialogue);
            AddStep({nullptr, &ResultWindowManager::StartPoint, &ResultWindowManager::PollLeaguePoint});
            AddStep(pointUntilWaiting);
            AddStep(closeAll);
            break;
        case kFlowPointsOnly:
            AddStep({nullptr, &ResultWindowManager::StartPoint, &ResultWindowManager::PollPointUntilClosed});
            break;
        case kFlowSpecialRules:
            AddStep(dialogue);
            AddStep(pointUntilWaiting);
            AddStep(closeAll);
            break;
        case kFlowTournament:
            AddStep({&ResultWindowManager::TournamentReady, &ResultWindowManager::StartTournament,
                     &ResultWindowManager::PollTournament});
            break;
        case kFlowNone:
        default:
            break;
    }
}

bool ResultWindowManager::NextStep() {
    ++step_;
    if (step_ >= static_cast<int32_t>(kMaxSteps)) return true;
    const Step& entry = steps_[static_cast<uint32_t>(step_)];
    if (entry.start == nullptr) {
        poll_ = nullptr;
        return true;
    }
    (this->*entry.start)();
    poll_ = entry.poll;
    return false;
}

bool ResultWindowManager::Update(const ResultInput& input) {
    if (dialogue_ != nullptr) dialogue_->Update();
    if (point_ != nullptr) point_->Update();
    if (setPoint_ != nullptr) setPoint_->Update();
    if (party_ != nullptr) party_->Update();
    if (tournament_ != nullptr) tournament_->Update();
    if (input.frameRate > 0.0f) frameRate_ = input.frameRate;
    if (!stepsReady_) {
        for (const Step& entry : steps_) {
            if (entry.ready != nullptr && !(this->*entry.ready)()) return false;
        }
        finished_ = NextStep();
        stepsReady_ = true;
    }
    if (finished_ || poll_ == nullptr) return true;
    ReadAdvance(input);
    if ((this->*poll_)()) finished_ = NextStep();
    return finished_;
}

// A decide press moves on at once; a tap counts when it is short and stays where it began.
void ResultWindowManager::ReadAdvance(const ResultInput& input) {
    advance_ = input.decideRepeat;
    if (input.pointerRepeat) {
        tapOn_ = true;
        tapTime_ = 0.0f;
        tapStart_[0] = input.pointer[0];
        tapStart_[1] = input.pointer[1];
    }
    if (input.pointerHeld) {
        tapTime_ += 1.0f / frameRate_;
        return;
    }
    if (!tapOn_) return;
    tapOn_ = false;
    const float dx = input.pointer[0] - tapStart_[0];
    const float dy = input.pointer[1] - tapStart_[1];
    if (tapTime_ <= kTapSeconds && std::sqrt(dx * dx + dy * dy) <= kTapDistance) advance_ = true;
}

bool ResultWindowManager::ClosePointDisplay() {
    if (point_ == nullptr) return false;
    point_->Close();
    return true;
}

void ResultWindowManager::StartDialogue() {
    if (dialogue_ != nullptr) dialogue_->EnterState1();
}

bool ResultWindowManager::PollDialogue() {
    if (dialogue_ == nullptr || dialogue_->GetState() == ResultDialogueWindow::kStateAcknowledged) return true;
    if (advance_ && dialogue_->IsInState3Or4()) dialogue_->OnDecide();
    return false;
}

void ResultWindowManager::StartPoint() {
    if (point_ == nullptr) return;
    if (party_ == nullptr && AppearsAtEnd()) {
        point_->AppearAtEnd();
    } else {
        point_->Appear();
    }
}

bool ResultWindowManager::PollPointUntilWaiting() {
    if (point_ == nullptr || point_->IsWaiting()) return true;
    if (point_->IsAppearing() && advance_) point_->SkipAppear();
    return false;
}

bool ResultWindowManager::PollPointUntilClosed() {
    if (point_ == nullptr || point_->IsClosed()) return true;
    if (point_->IsWaiting()) {
        point_->Close();
    } else if (point_->IsAppearing() && advance_) {
        point_->SkipAppear();
    }
    return false;
}

// The league's display closes and makes way for the match's points.
bool ResultWindowManager::PollLeaguePoint() {
    if (point_ == nullptr) {
        if (makers_.point != nullptr) point_ = makers_.point(kPointTypeNormal, localResult_, kPointPriority, 0);
        return true;
    }
    if (point_->IsClosed()) {
        point_.reset();
        return false;
    }
    if (point_->IsWaiting()) {
        point_->Close();
    } else if (point_->IsAppearing() && advance_) {
        point_->SkipAppear();
    }
    return false;
}

void ResultWindowManager::StartSetPoint() {
    if (setPoint_ == nullptr) return;
    if (AppearsAtEnd()) {
        setPoint_->AppearAtEnd();
    } else {
        setPoint_->Appear();
    }
}

bool ResultWindowManager::PollSetPointUntilWaiting() {
    if (setPoint_ == nullptr || setPoint_->IsWaiting()) return true;
    if (setPoint_->IsAppearing() && advance_) setPoint_->SkipAppear();
    return false;
}

// The party result may only start once its card pictures are in.
bool ResultWindowManager::PartyReady() {
    return party_ == nullptr || (party_->IsAdded() && party_->SetupTeamImages());
}

void ResultWindowManager::StartParty() {
    if (party_ == nullptr) return;
    if (AppearsAtEnd()) {
        party_->EnterState2();
    } else {
        party_->EnterState1();
    }
}

// A decide (or, where the battle sets a wait, its end) turns the page; the last page closes.
bool ResultWindowManager::PollParty() {
    if (party_ == nullptr) return true;
    bool automatic = false;
    if (partyWaitSeconds_ > 0.0f) {
        ++partyWait_;
        automatic = partyWait_ > static_cast<uint32_t>(frameRate_ * partyWaitSeconds_);
    }
    const uint32_t state = party_->GetState();
    if ((state == 3 || state == 6) && (advance_ || automatic)) {
        if (!party_->SetupStatus(automatic)) party_->OnDecide(automatic);
        partyWait_ = 0;
    }
    return party_->GetState() == ResultPartyWindow::kStateClosed;
}

bool ResultWindowManager::TournamentReady() { return tournament_ == nullptr || tournament_->IsAdded(); }

void ResultWindowManager::StartTournament() {
    if (tournament_ != nullptr) tournament_->EnterState1();
}

bool ResultWindowManager::PollTournament() {
    if (tournament_ == nullptr || tournament_->GetState() == ResultTournamentWindow::kStateClosed) return true;
    if (tournament_->IsWaitingInState2() && advance_) tournament_->EnterState3();
    return false;
}

void ResultWindowManager::StartCloseAll() {
    if (setPoint_ != nullptr) setPoint_->Close();
    if (point_ != nullptr) point_->Close();
    if (tournament_ != nullptr && tournament_->GetState() != ResultTournamentWindow::kStateClosed) {
        tournament_->EnterState3();
    }
    if (party_ != nullptr && party_->GetState() != ResultPartyWindow::kStateClosed) party_->OnDecide(false);
    if (dialogue_ != nullptr) dialogue_->EnterState6();
}

bool ResultWindowManager::PollCloseAll() {
    if (setPoint_ != nullptr && !setPoint_->IsClosed()) return false;
    if (point_ != nullptr && !point_->IsClosed()) return false;
    if (tournament_ != nullptr && tournament_->GetState() != ResultTournamentWindow::kStateClosed) return false;
    if (party_ != nullptr && party_->GetState() != ResultPartyWindow::kStateClosed) return false;
    return dialogue_ == nullptr || dialogue_->GetState() == ResultDialogueWindow::kStateClosed;
}

}  // namespace Gumo::P2P
