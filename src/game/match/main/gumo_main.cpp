#include "src/game/match/main/gumo_main.h"
#include "src/game/match/main/gumo_main_common.h"

#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/dev_text_manager.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/match/main/main_services.h"
#include "src/game/match/main/manager_port.h"
#include "src/game/match/main/replay_link.h"
#include "src/game/match/main/skill_battle_team_hooks.h"

namespace Gumo::Main {
namespace {

constexpr int32_t kSkillBattleBossKind = 6;
constexpr uint32_t kRandomCharacterLimit = 42;


}  // namespace

Base::Base(TaskBase* parent, rk::game::GameManager* gameManager)
    : TaskBase(1, parent), gameManager_(gameManager) {
    memberCount_ = GetPlayerCount();
    MatchContext::Current().mainTask = this;
    CreateDevTexts();
}

Base::~Base() {
    Svc().StatsFlush();
    if (MatchContext::Current().mainTask == this) {
        MatchContext::Current().mainTask = nullptr;
    }
    if (app::dbg::DevTextManager* texts = FindDevTextService()) {
        texts->DestroyTexts();
    }
    MatchContext::Current().matchSceneCreated = false;
    // The pause record is a work of this task: the task base deletes it with the others.
    pause_ = nullptr;
}

Base* Base::GetCurrent() { return MatchContext::Current().mainTask; }
bool Base::IsMatchSceneCreated() { return MatchContext::Current().matchSceneCreated; }

void Base::SetRunning(bool run) {
    if (!run) {
        if (pause_ == nullptr) {
            // Groups 2 to 7 (modes, players, fields and their works) stand still.
            pause_ = new TaskManager::Pause(this, 0xFC, 1);
        }
        return;
    }
    if (pause_ != nullptr) {
        delete pause_;
        pause_ = nullptr;
    }
}

void Base::BeginGame() {
    newMatch_ = 0;
    skipRequest_ = 0;
    Svc().CountGamePlayed();
}

void Base::KillMatchTaskGroups() {
    TaskManager::KillGroup(4);
    TaskManager::KillGroup(6);
}

bool Base::HasRestartRequest() const { return exitCode_ != 0 || restartRequest_ != 0; }

bool Base::GetEndRequest() const { return manager_ != nullptr && manager_->GetEndRequest(); }

bool Base::IsNetworkIdle() const { return Svc().IsNetworkIdle(); }

void Base::RequestGameStartEffect() {
    if (startEffect_ == 0) {
        return;
    }
    if (Effect::Base* effect = Effect::Base::GetCurrent()) {
        effect->RequestGameStart();
    }
}

void Base::SetupGame() {
    if (gameSetUp_ != 0) {
        return;
    }
    BeginGame();
    if (manager_ != nullptr) {
        manager_->InitGame();
        if (restartRequest_ != 0) {
            for (uint32_t i = 0; i < manager_->GetPlayerCount(); ++i) {
                manager_->SetSetCount(i, 0);
            }
            decidedGames_ = 0;
        }
    }
    gameSetUp_ = 1;
    matchOver_ = 0;
    restartRequest_ = 0;
    gamesPlayed_ = 0;
    decidedLatch_ = 0;
}

bool Base::CheckResultReady() {
    if (manager_ == nullptr || !manager_->IsPlayEnded()) {
        return false;
    }
    if (manager_->UsesSetCount()) {
        resultReady_ = 1;
    }
    return true;
}

void Base::ShowMatchResultFonts() {
    // A lesson's game that left the match undecided has no match result to show.
    if (Settings().playContext == kContextLesson && !GetEndRequest()) return;
    if (manager_ == nullptr || (!manager_->UsesSetCount() && manager_->GetWinsPerSet() < 2)) {
        return;
    }
    Effect::Base* effect = Effect::Base::GetCurrent();
    const uint32_t count = GetPlayerCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (!manager_->HasPlayer(i) || effect == nullptr) {
            continue;
        }
        const uint32_t display = manager_->GetDisplayIndex(i);
        if (manager_->GetWinCount(display) < manager_->GetWinsPerSet()) {
            effect->RequestMatchLoseFont(static_cast<uint8_t>(display));
        } else {
            effect->RequestMatchWinFont(static_cast<uint8_t>(display));
        }
    }
}

GameState::PlayerSetup* Base::GetPlayerSetup(uint32_t index) const {
    if (Settings().gameKind == kSkillBattleBossKind) {
        if (index == 1) {
            return GetSpecialPlayerSetup();
        }
        const uint32_t local = GetLocalPlayerIndex();
        return ::GetPlayerSetup(&local);
    }
    return ::GetPlayerSetup(&index);
}

void Base::SetPlayerSetup(uint32_t index, const GameState::PlayerSetup& setup) const {
    if (Settings().gameKind == kSkillBattleBossKind) {
        if (index == 1) {
            SetSpecialPlayerSetup(&setup);
            return;
        }
        const uint32_t local = GetLocalPlayerIndex();
        ::SetPlayerSetup(&local, &setup);
        return;
    }
    ::SetPlayerSetup(&index, &setup);
}

bool Base::IsHumanPlayer(uint32_t index) const {
    return (GetPlayerSetup(index)->control & kComputerBits) == 0;
}

void Base::RestartGameFromPlay() {
    if (state_ != kStatePlay) return;
    // The fields stop where they are while the game fades out.
    if (manager_ != nullptr) manager_->ForceFinish();
    matchOver_ = 1;
    restartRequest_ = 1;
    exitCode_ = 0;
    state_ = kStateLeaveGame;
}

void Base::JumpToEndState() {
    onlineRematch_ = 0;
    exitCode_ = 13;
    state_ = kStateLeaveGame;
}

void Base::MarkMatchWinners() {
    if (manager_ == nullptr) {
        return;
    }
    const uint32_t count = GetPlayerCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (!manager_->HasPlayer(i)) {
            continue;
        }
        GameState::PlayerSetup setup = *GetPlayerSetup(i);
        if (manager_->GetWinCount(i) >= manager_->GetWinsPerSet()) {
            setup.control = static_cast<uint16_t>(setup.control | kWinnerBit);
        } else {
            setup.control = static_cast<uint16_t>(setup.control & ~kWinnerBit);
        }
        SetPlayerSetup(i, setup);
    }
}

void Base::ResolveRandomCharacters() {
    const ReplayLink* replay = ReplayLink::GetCurrent();
    if (replay != nullptr && replay->IsPlayback()) {
        return;
    }
    int8_t available[kRandomCharacterLimit];
    uint32_t availableCount = 0;
    for (uint32_t id = 0; id < kRandomCharacterLimit; ++id) {
        if (IsCharacterAvailableGlobal(static_cast<int32_t>(id))) {
            available[availableCount++] = static_cast<int8_t>(id);
        }
    }
    const uint32_t count = GetPlayerCount();
    for (uint32_t i = 0; i < count; ++i) {
        GameState::PlayerSetup setup = *GetPlayerSetup(i);
        if ((setup.control & kAbsentBit) != 0) {
            continue;
        }
        const uint32_t choiceMode = (setup.control >> 7) & 3u;
        if (choiceMode == 2 && availableCount > 0 && manager_ != nullptr) {
            const int8_t character = available[manager_->Random(availableCount) % availableCount];
            setup.characterId = static_cast<uint8_t>(character);
            const uint8_t traits = *GetCharaGumoTraits(character);
            const uint16_t level = static_cast<uint16_t>((traits >> 3) & 0xF);
            setup.gumoLevel = static_cast<uint16_t>((setup.gumoLevel & ~0x3Cu) | (level << 2));
        } else if (choiceMode == 1) {
            setup.control = static_cast<uint16_t>((setup.control & ~0x180u) | (2u << 7));
        }
        OnPlayerEvent(i, &setup);
        SetPlayerSetup(i, setup);
    }
}

void Base::RefreshBossBattleSetups() {
    if (Settings().gameKind != kSkillBattleBossKind) {
        return;
    }
    // The boss's team is built again by the team set-up; the scene sees the new setup.
    const SkillBattleTeamHooks* teams = GetSkillBattleTeamHooks();
    if (teams != nullptr && teams->setupBossBattleTeams != nullptr) teams->setupBossBattleTeams();
    GameState::PlayerSetup setup = *GetPlayerSetup(1);
    OnPlayerEvent(1, &setup);
    SetPlayerSetup(1, setup);
}

void Base::ResetRoundIndex() {
    if (Settings().gameKind == kSkillBattleBossKind) {
        Settings().gameIndex = 0;
    }
}

void Base::CountDecidedGame() {
    if (decidedLatch_ != 0) {
        return;
    }
    if (GetEndRequest()) {
        decidedLatch_ = 1;
        if (decidedGames_ < kDecidedGamesCap) {
            ++decidedGames_;
        }
    }
}

bool Base::IsMatchDecided() const {
    if (manager_ == nullptr) {
        return true;
    }
    const uint32_t needed = manager_->GetSetsForMatch();
    if (needed <= 1) {
        return true;
    }
    Services& services = Svc();
    for (uint32_t i = 0; i < manager_->GetPlayerCount(); ++i) {
        const uint32_t sets = services.HasSetCounter() ? services.GetSetCounterWins(i)
                                                       : manager_->GetSetCount(i);
        if (sets >= needed) {
            return true;
        }
    }
    return false;
}

void Base::ResetHandicaps() {
    if (manager_ != nullptr) {
        manager_->ResetAssistLevels();
    }
}

bool Base::IsReplayViewing() const { return Settings().link == 3; }

bool Base::IsReplayFinished() const {
    const ReplayLink* replay = ReplayLink::GetCurrent();
    return replay != nullptr && replay->IsPlayback() && replay->IsReplayFinished();
}

bool IsOnlineSession() {
    const ReplayLink* replay = ReplayLink::GetCurrent();
    if (replay != nullptr && replay->IsPlayback()) {
        return false;
    }
    return Services::Get().IsOnlineSession();
}

}  // namespace Gumo::Main

namespace Gumo {
void NotifyTutorialEvent(uint32_t code, uint32_t value) {
    Main::Services& services = Main::Services::Get();
    if (services.HasTutorial()) {
        services.NotifyTutorialEvent(code, value);
    }
}
}  // namespace Gumo
