// The pause and end menus of a match and the exit choice they lead to.
#include <array>
#include <cstring>

#include "src/game/match/main/gumo_main.h"
#include "src/game/match/main/replay_save_switch.h"
#include "src/game/match/main/gumo_main_common.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/match/main/main_services.h"
#include "src/game/match/main/manager_port.h"
#include "src/game/match/main/replay_link.h"
#include "src/game/rules/game_kind.h"

namespace Gumo::Main {
namespace {

constexpr uint32_t kStartMask = 0x8;
constexpr uint32_t kConfirmMask = 0x9;
constexpr uint32_t kConfirmExtraMask = 0x2000;
constexpr uint32_t kSkipChord = 0xF03;
constexpr uint32_t kSkipChordMask = 0xCFFF;
constexpr uint32_t kSkipKey = 0x3F;
constexpr uint32_t kAutoReplaySaveBit = 0x1000;
// The lesson state's first bytes: the rule family and the lesson type (3, a try problem).
constexpr size_t kLessonFamilyByte = 0;
constexpr size_t kLessonTypeByte = 1;
constexpr uint8_t kLessonTypeTry = 3;
constexpr uint8_t kLessonFamilyMixed = 1;

// A lesson has no pause: its leave keys go back to the lesson menu at once. Only a try problem
// of the blob or four-block family pauses as a match does.
bool IsLessonWithoutPause(const GameState::MatchSettings& settings) {
    if (settings.playContext != kContextLesson) return false;
    const GameState::SessionValue* session = GetSessionLessonState();
    if (session == nullptr) return true;
    std::array<uint8_t, sizeof(GameState::SessionValue)> bytes{};
    std::memcpy(bytes.data(), session, bytes.size());
    return bytes[kLessonTypeByte] != kLessonTypeTry || bytes[kLessonFamilyByte] == kLessonFamilyMixed;
}

bool IsReplayViewingLink() { return Settings().link == 3; }


// The end-menu layouts after which the replay is saved at once when the user asked for
// automatic saving.
bool SavesReplayAutomatically(uint32_t layout) {
    static constexpr std::array<uint32_t, 21> kLayouts = {11, 12, 13, 15, 20, 23, 25, 28, 31, 32, 33,
                                                          34, 38, 39, 40, 41, 43, 44, 46, 50, 53};
    for (uint32_t entry : kLayouts) {
        if (entry == layout) {
            return true;
        }
    }
    return false;
}


// Whether the skip key or some present player's skip chord is down: the skip request can
// only come from one of them, and this is far cheaper than asking whether a result may be
// requested, so it is tested first. Asked only while the match takes pad input.
bool IsSkipInputDown(const Base& main, const ManagerPort& manager, const Services& services) {
    if (services.IsKeyPressed(kSkipKey)) {
        return true;
    }
    // The held buttons first: every seat has a setup, and a chord is rarely held, while asking
    // whether the seat is present goes through the manager.
    const uint32_t count = manager.GetPlayerCount();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t pad = main.GetPlayerSetup(i)->padIndex;
        if ((services.GetPadHold(pad) & kSkipChordMask) == kSkipChord && manager.HasPlayer(i) &&
            services.IsPadRepeat(pad, kSkipChord)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsAutomaticReplaySaveOn() {
    const SaveMainBlock* main = GetPrimarySaveMain();
    if (main == nullptr) {
        return false;
    }
    const uint32_t word = static_cast<uint32_t>(main->options[0]) |
                          (static_cast<uint32_t>(main->options[1]) << 8) |
                          (static_cast<uint32_t>(main->options[2]) << 16) |
                          (static_cast<uint32_t>(main->options[3]) << 24);
    return (word & kAutoReplaySaveBit) != 0;
}

void SetAutomaticReplaySave(bool on) {
    SaveMainBlock* main = GetPrimarySaveMain();
    if (main == nullptr) {
        return;
    }
    // The switch is bit 12 of the little-endian option word: its second byte's bit 4.
    constexpr uint32_t kSwitchByte = 1;
    constexpr auto kSwitchBit = static_cast<uint8_t>(kAutoReplaySaveBit >> 8);
    main->options[kSwitchByte] = static_cast<uint8_t>(on ? main->options[kSwitchByte] | kSwitchBit
                                                         : main->options[kSwitchByte] & ~kSwitchBit);
}

uint32_t Base::GetPauseRequester() {
    Services& services = Svc();
    const GameState::MatchSettings& settings = Settings();
    if (!services.HasPauseMenu() || !services.IsPauseMenuAvailable() || IsLessonWithoutPause(settings)) {
        return 0;
    }
    if (IsReplayViewingLink() && IsReplayFinished()) {
        return 0;
    }
    if (settings.link == 2) {
        return 0;
    }
    if (NetPlay* relay = NetPlay::GetCurrent(); relay != nullptr && manager_ != nullptr) {
        // A pause another machine asked for opens the menu here too.
        if (const uint32_t pending = relay->TakePendingPause(); pending != 0) return pending;
        // A result value another machine reported starts this machine's exchange; only the
        // local player may pause.
        const uint32_t pending = relay->PeekStatusValue();
        if (manager_->CanRequestResult() && pending != 0) {
            manager_->SetResultValue(static_cast<int32_t>(pending - 1));
            manager_->RequestResult(true);
            return 0;
        }
        const bool pressed = services.IsPadRepeat(services.GetCurrentPointerPad(), kStartMask);
        if (manager_->IsBeforeResult() && pressed) {
            return manager_->GetDisplayIndex(GetLocalPlayerIndex()) + 1;
        }
        return 0;
    }
    // The shared records' pause and skip bits come with the online play without a relay.
    if (manager_ == nullptr || !manager_->IsBeforeResult()) {
        return 0;
    }

    // Asked once for the whole question, and first: without pad input no skip chord can be
    // down, and nothing below changes whether pads can be pressed.
    const bool padInput = services.TakesPadInput();
    // Skip chord: every player still in play asks to settle the computers' games.
    if (padInput && manager_->UsesSetCount() && manager_->IsPlaying() &&
        IsSkipInputDown(*this, *manager_, services) && manager_->CanRequestResult()) {
        bool someoneInPlay = false;
        for (uint32_t i = 0; i < manager_->GetPlayerCount(); ++i) {
            if (manager_->HasPlayer(i) && !manager_->IsPlayerFinished(i)) {
                someoneInPlay = true;
            }
        }
        for (uint32_t i = 0; i < manager_->GetPlayerCount(); ++i) {
            if (!manager_->HasPlayer(i)) {
                continue;
            }
            const GameState::PlayerSetup* setup = GetPlayerSetup(i);
            const bool guest = (setup->teamVoice & GameState::PlayerSetup::kBrainSeatBit) != 0;
            const bool mayAct = !manager_->IsPlayerFinished(i) || guest;
            if (!mayAct || (someoneInPlay && manager_->IsPlayerFinished(i))) {
                continue;
            }
            const uint32_t pad = setup->padIndex;
            const bool chord = (services.GetPadHold(pad) & kSkipChordMask) == kSkipChord &&
                               services.IsPadRepeat(pad, kSkipChord);
            if (chord || services.IsKeyPressed(kSkipKey)) {
                if (settings.link == 1 || settings.link == 2) {
                    return 0;
                }
                skipRequest_ = 1;
                manager_->RetireComputersNow();
                return 0;
            }
        }
    }

    if (settings.link == 0 &&
        (settings.playContext == kContextVersus || settings.playContext == kContextSpecialRules)) {
        for (uint32_t i = 0; i < GetPlayerCount(); ++i) {
            if (!manager_->IsResultPending() && services.IsPadRepeat(i, kStartMask)) {
                return i + 1;
            }
            if (pauseOnDisconnect_ != 0 && !services.IsPadConnected(i) && IsHumanPlayer(i)) {
                return i + 1;
            }
        }
    }

    if (settings.playContext != kContextTournament) {
        // The press first: it is rarely there, and the result test asks the manager.
        const bool pressed = padInput &&
                             services.IsPadRepeat(services.GetCurrentPointerPad(), kStartMask) &&
                             !manager_->IsResultPending();
        if (pressed || pauseOnDisconnect_ != 0) {
            if (settings.link == 1 || settings.link == 2) {
                return 0;
            }
            return static_cast<uint32_t>(GetLocalPlayerIndex()) + 1;
        }
        const bool inactivePauses =
            services.IsWindowInactive() && services.PausesWhenWindowInactive();
        if (inactivePauses || services.IsPlatformOverlayShown()) {
            return 1;
        }
        return 0;
    }

    // Tournament context: any human at the machine may pause.
    if (IsReplayViewingLink()) {
        return services.IsPadRepeat(GetLocalPlayerIndex(), kStartMask)
                   ? static_cast<uint32_t>(GetLocalPlayerIndex()) + 1
                   : 0;
    }
    bool anyHuman = false;
    for (uint32_t i = 0; i < GetPlayerCount(); ++i) {
        if (!IsHumanPlayer(i)) {
            continue;
        }
        anyHuman = true;
        if (services.IsPadRepeat(GetPlayerSetup(i)->padIndex, kStartMask)) {
            return i + 1;
        }
    }
    if (!anyHuman) {
        for (uint32_t pad = 0; pad < 4; ++pad) {
            if (services.IsPadRepeat(pad, kStartMask)) {
                return pad + 1;
            }
        }
    }
    return pauseOnDisconnect_ != 0 ? ChooseMenuPlayer() + 1 : 0;
}

void Base::OpenPauseMenu(uint32_t player) {
    Services& services = Svc();
    services.NotifyModePause();
    bool restoreVoices = false;
    if (services.GetVoiceHoldByte() == 0) {
        services.SetVoiceHoldByte(1);
        restoreVoices = true;
    }
    services.PlaySeByName("se_sys04_pause");
    services.OnPlayerPause(player, GetPauseMenuKind(), restoreVoices);
    resumeState_ = state_;
    state_ = kStateMenu;
    const int32_t context = Settings().playContext;
    if (context != kContextDemo && context != kContextLesson && !IsReplayViewingLink()) {
        services.StatsBeginSessions();
    }
    services.SetColorFilterForPlayer(player);
}

void Base::OpenEndMenu(uint32_t player) {
    Services& services = Svc();
    exitCode_ = 0;
    resumeState_ = kStateLeaveGame;
    state_ = kStateMenu;
    const uint32_t layout = GetEndMenuKind();
    ReplayLink* replay = ReplayLink::GetCurrent();
    if (IsAutomaticReplaySaveOn() && SavesReplayAutomatically(layout) && replay != nullptr) {
        const uint32_t saver = Settings().playContext == kContextTournament ? ChooseMenuPlayer()
                                                           : services.GetCurrentPointerPad();
        replay->StartSave(saver, false);
        reopenMenu_ = 1;
        services.OpenPauseMenuForPlayer(player, layout);
    } else {
        services.OnPlayerPause(player, layout, false);
    }
    services.SetColorFilterForPlayer(player);
}

bool Base::UpdateMenuChoice() {
    Services& services = Svc();
    const uint32_t menuPlayer =
        Settings().playContext == kContextTournament ? ChooseMenuPlayer() : GetLocalPlayerIndex();
    if (reopenMenu_ != 0) {
        const ReplayLink* replay = ReplayLink::GetCurrent();
        if (replay != nullptr && replay->IsSaving()) {
            return false;
        }
        reopenMenu_ = 0;
        services.ResetPauseMenu();
        services.OnPlayerPause(menuPlayer, GetEndMenuKind(), false);
    }
    const uint32_t item = services.GetPauseMenuItem();
    if (item == 0) {
        return false;
    }
    // The menu result of an online match waits for every machine; that comes with the
    // online relay.
    if (IsOnlineSession() && services.IsLocalWirelessSession() && item != 23 &&
        !Synchronise(25)) {
        return false;
    }
    if (item == 23) {
        // Saving the replay never ends the menu: it opens again once the save is done.
        if (ReplayLink* replay = ReplayLink::GetCurrent()) {
            const uint32_t saver = Settings().playContext == kContextTournament ? ChooseMenuPlayer()
                                                               : services.GetCurrentPointerPad();
            replay->StartSave(saver, true);
        }
        reopenMenu_ = 1;
        return false;
    }
    CarryOutMenuItem(item);
    return true;
}

void Base::CarryOutMenuItem(uint32_t item) {
    Services& services = Svc();
    const int32_t context = Settings().playContext;
    auto leaveWith = [this](uint32_t code) {
        exitCode_ = code;
        resumeState_ = kStateLeaveGame;
    };
    auto resume = [this, &services]() {
        if (Settings().gameKind == kKindSkillBattleBoss) {
            ResetRoundIndex();
        }
        if (!services.GetPauseMenuStateFlag()) {
            services.ClosePauseMenu();
        }
    };
    switch (item) {
    case 1:
    case 22:
    case 26:
        if (services.GetPauseMenuStateValue() == 2) {
            matchOver_ = 1;
            restartRequest_ = 1;
            ResetHandicaps();
        }
        OnRetry();
        resume();
        break;
    case 12:
        resume();
        break;
    case 2:
    case 19:
        matchOver_ = 1;
        leaveWith(1);
        break;
    case 20:
        leaveWith(1);
        break;
    case 3:
        matchOver_ = 1;
        leaveWith(2);
        break;
    case 4:
        leaveWith(3);
        break;
    case 5:
        leaveWith(4);
        break;
    case 6:
        leaveWith(5);
        break;
    case 7:
    case 11:
    case 15:
    case 18:
        matchOver_ = 1;
        leaveWith(6);
        break;
    case 8:
    case 13:
        if (ReplayLink* playback = Playback()) {
            playback->Rewind();
        }
        ResetHandicaps();
        OnRetry();
        matchOver_ = 1;
        restartRequest_ = 1;
        leaveWith(0);
        ResetRoundIndex();
        break;
    case 9:
        matchOver_ = 1;
        restartRequest_ = 1;
        leaveWith(0);
        break;
    case 10:
        // The replay information overlay's page turn belongs to the replay overlays.
        resume();
        break;
    case 14:
        leaveWith(7);
        break;
    case 16:
    case 28:
        onlineRematch_ = 0;
        leaveWith(9);
        break;
    case 17:
        resume();
        break;
    case 21:
        if (services.GetSceneParam() == 3) {
            services.ResetSceneParam();
            leaveWith(10);
        } else {
            services.SetMenuReturnByte(0);
            leaveWith(6);
        }
        break;
    case 24:
        matchOver_ = 1;
        leaveWith(12);
        break;
    case 25:
        leaveWith(5);
        break;
    case 27:
        onlineRematch_ = 0;
        leaveWith(13);
        break;
    default:
        break;
    }
    static_cast<void>(context);
}

uint32_t Base::SceneForExitCode(uint32_t code) {
    Services& services = Svc();
    const GameState::MatchSettings& settings = Settings();
    switch (code) {
    case 1:
        if (settings.link != 1 && settings.link != 2) {
            services.SetMenuReturnByte(1);
        }
        return 5;
    case 2:
        return 8;
    case 3:
        if (settings.playContext == kContextStory) {
            services.ResetSceneParam();
            return 18;
        }
        return SceneForExitCode(6);
    case 5:
        if (settings.playContext == kContextStory) {
            services.ResetSceneParam();
            return 19;
        }
        return SceneForExitCode(6);
    case 6: {
        if (settings.link == 1) {
            return 1;
        }
        if (settings.link == 2) {
            return nextScene_;
        }
        const uint32_t param = services.GetSceneParam();
        if (settings.playContext == kContextStory && param != 24 && param != 25) {
            services.ResetSceneParam();
            services.SetMenuOptionB(0);
            return 5;
        }
        if (settings.playContext == kContextDemo) {
            if (demoSkipped_ != 0) {
                if (services.IsMatchSoundEnabled()) {
                    services.PlaySeByName("se_sys02_decide");
                }
                return 3;
            }
            return 0;
        }
        services.ResetSceneParam();
        if (services.GetMenuOptionB() == 0) {
            services.SetMenuOptionA(0);
        }
        services.SetMenuOptionB(0);
        return param;
    }
    case 7:
        return 22;
    case 8:
        return services.GetCurrentScene();
    case 9:
        // A spectator of the room goes back to the spectators' screen.
        return 23;
    case 10:
        return 3;
    case 12:
        return 9;
    case 13:
        return 27;
    default:
        return nextScene_;
    }
}

void Base::RequestExit(uint32_t code) {
    Services& services = Svc();
    if (code == 0) {
        RefreshBossBattleSetups();
        state_ = kStateNextGame;
    } else if (code != 4 && code != 11 && code <= 13) {
        if (code == 8) {
            RefreshBossBattleSetups();
        }
        nextScene_ = SceneForExitCode(code);
        CloseResult();
        DestroyMatchEndFade();
        const bool leavesByCodeSix = code == 3 || code == 5 || code == 6;
        state_ = leavesByCodeSix && services.IsLocalWirelessSession() ? kStateStopNetwork
                                                                      : kStateLeaveMatch;
    }
    if (services.HasSetCounter() && code != 0) {
        if (code == 8 || code == 9) {
            services.SaveSetCounterWins();
        } else {
            services.ResetSetCounter();
        }
        if (code != 8) {
            ResetHandicaps();
        }
    }
    if (manager_ != nullptr) {
        manager_->ResetResultExchange();
    }
}

bool Base::WaitConfirm() {
    if (waitFrames_ != 0) {
        --waitFrames_;
    }
    Services& services = Svc();
    const uint32_t pointer = services.GetCurrentPointerPad();
    bool confirm = services.IsPadRepeat(pointer, kConfirmMask) ||
                   services.IsPadRepeat(pointer, kConfirmExtraMask);
    uint32_t pad = 0;
    if (!confirm && Settings().playContext == kContextTournament) {
        confirm = FindPlayerPressing(kConfirmMask, &pad);
    }
    if (confirm && skipPlay_ == 0) {
        if (services.IsMatchSoundEnabled()) {
            services.PlaySeByName("se_sys02_decide");
        }
        return true;
    }
    return waitFrames_ == 0;
}

uint32_t Base::GetPauseMenuKind() const {
    const GameState::MatchSettings& settings = Settings();
    const bool viewing = settings.link == 3;
    switch (settings.playContext) {
    case 0:
        if (viewing) {
            return 35;
        }
        if (Svc().GetSceneParam() == 3) {
            return 22;
        }
        return settings.gameKind == kKindSkillBattle ? 48 : 24;
    case 1:
    case 6:
        if (viewing) {
            return 35;
        }
        if (settings.link == 0 || settings.link == 1) {
            return settings.gameKind == kKindSkillBattle ? 49 : 27;
        }
        return 4;
    case 2:
        if (viewing) {
            return 35;
        }
        return settings.gameKind == kKindSkillBattle ? 48 : 5;
    case 3:
        return 1;
    case 4: {
        if (viewing) {
            return 35;
        }
        for (uint32_t i = 0; i < GetPlayerCount(); ++i) {
            if ((GetPlayerSetup(i)->control & kComputerBits) == 0) {
                return 9;
            }
        }
        return 10;
    }
    case 5:
        if (settings.fromTitle != 0) {
            return 22;
        }
        return viewing ? 35 : 45;
    case 7:
        return 6;
    case 8:
        return viewing ? 35 : 30;
    default:
        return 1;
    }
}

uint32_t Base::GetEndMenuKind() const {
    const GameState::MatchSettings& settings = Settings();
    const int32_t context = settings.playContext;
    if (settings.link == 3 && context != kContextDemo && context != kContextLesson && context <= kContextStory) {
        return settings.replayFromList == 0 ? 36 : 37;
    }
    const bool decided = IsMatchDecided();
    switch (context) {
    case 0:
        if (Svc().GetSceneParam() == 3) {
            return 23;
        }
        if (!decided) {
            return 43;
        }
        if (settings.gameKind == kKindSkillBattle) {
            return 50;
        }
        return settings.gameKind == kKindSkillBattleBoss ? 51 : 25;
    case 1:
        if (settings.link == 0 || settings.link == 1) {
            if (!decided) {
                return 43;
            }
            if (settings.gameKind == kKindSkillBattle) {
                return 50;
            }
            return settings.gameKind == kKindSkillBattleBoss ? 51 : 28;
        }
        if (settings.link == 2) {
            if (settings.gameKind == kKindSkillBattleBoss) {
                return 51;
            }
            return decided ? 39 : 41;
        }
        return decided ? 11 : 43;
    case 2:
        return settings.gameKind == kKindSkillBattle ? 50 : 26;
    case 4:
        return decided ? 20 : 44;
    case 5:
        return Svc().GetSceneParam() == 3 ? 23 : 46;
    case 6:
        return settings.link == 2 ? 39 : 28;
    case 7:
        return 16;
    case 8: {
        const bool over = manager_ != nullptr && manager_->IsFieldOver(GetLocalPlayerIndex());
        // The story's stage-clear and progress records come with the story mode.
        return over ? 33 : 34;
    }
    default:
        return 11;
    }
}

uint32_t Base::ChooseMenuPlayer() const {
    if (IsReplayViewingLink()) {
        return GetLocalPlayerIndex();
    }
    for (uint32_t i = 0; i < GetPlayerCount(); ++i) {
        const GameState::PlayerSetup* setup = GetPlayerSetup(i);
        if ((setup->control & kComputerBits) == 0 && (setup->control & kWinnerBit) != 0 &&
            setup->padIndex < 4) {
            return setup->padIndex;
        }
    }
    for (uint32_t i = 0; i < GetPlayerCount(); ++i) {
        const GameState::PlayerSetup* setup = GetPlayerSetup(i);
        if ((setup->control & kComputerBits) == 0 && setup->padIndex < 4) {
            return setup->padIndex;
        }
    }
    return GetLocalPlayerIndex();
}

bool Base::FindPlayerPressing(uint32_t mask, uint32_t* pad) const {
    Services& services = Svc();
    if (IsReplayViewingLink()) {
        return services.IsPadRepeat(GetLocalPlayerIndex(), mask);
    }
    bool anyHuman = false;
    for (uint32_t i = 0; i < GetPlayerCount(); ++i) {
        const GameState::PlayerSetup* setup = GetPlayerSetup(i);
        if ((setup->control & (kComputerBits | kAbsentBit)) != 0) {
            continue;
        }
        anyHuman = true;
        if (services.IsPadRepeat(setup->padIndex, mask)) {
            *pad = setup->padIndex;
            return true;
        }
    }
    if (!anyHuman) {
        for (uint32_t p = 0; p < 4; ++p) {
            if (services.IsPadRepeat(p, mask)) {
                *pad = p;
                return true;
            }
        }
    }
    return false;
}

}  // namespace Gumo::Main
