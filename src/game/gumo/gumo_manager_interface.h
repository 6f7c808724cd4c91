#pragma once
#include <cstdint>

#include "src/game/state/game_state.h"
#include "src/game/gumo/action_record.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/ingame_messages.h"
#include "src/game/rules/match_context.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace ColorBuf {
class Base;
}
namespace Input {
class IInput;
}

// Messages the rules send to the match's game objects (payload: the player index); the
// field layouts' own are in ingame_messages.h.
constexpr uint32_t kMsgIngameFallEnd = 8385;
constexpr uint32_t kMsgIngameTurnEnd = 8387;
constexpr uint32_t kMsgIngameSetVisibleScore = 8391;
constexpr uint32_t kMsgIngameTokoAddFeverTime = 8392;

// What the blob rules ask of the running match: its manager, the online relay, the replay
// recorder, the tutorial, the match scene's cut-ins and message layers, and the network
// manager. The match layer implements it and registers the one current instance; the
// defaults answer as an offline match without those parts would.
class IManager {
public:
    virtual ~IManager() = default;

    static IManager* GetCurrent() { return MatchContext::Current().manager; }
    static void SetCurrent(IManager* manager);

    // Manager.
    virtual uint32_t GetPlayerCount() const = 0;
    virtual Player::GumoPlayerBase* GetPlayer(uint32_t index, uint32_t selector) = 0;
    // Whether some seat below the player count is played, as GetPlayer(seat, 2) answers, by a
    // blob player (blob true) or by a player of another kind (blob false).
    virtual bool AnySeatPlays(bool blob);
    virtual const RuleBlock* GetRuleBlock() const = 0;
    virtual bool HasScene() const { return false; }
    virtual bool CanEndNow(uint32_t /*playerIndex*/) { return true; }
    virtual void SetPlayerStage(uint32_t /*playerIndex*/, uint32_t /*stage*/) {}
    virtual uint32_t GetAgreedEndFrame() const { return 0; }
    virtual void MarkPlayerEnded(uint32_t /*playerIndex*/) {}
    virtual void SetPlayerStatus(uint32_t /*playerIndex*/, uint32_t /*value*/) {}
    virtual bool IsFrameSynced(uint32_t /*playerIndex*/, uint32_t /*window*/) { return true; }
    virtual bool IsFrameSynced2(uint32_t /*playerIndex*/, uint32_t /*window*/, uint32_t /*value*/) {
        return true;
    }
    virtual uint32_t GetTickCount() const { return 0; }
    virtual uint32_t CountAlivePlayers() const { return GetPlayerCount(); }
    virtual uint8_t GetDisplayPosition(uint32_t seat) const { return static_cast<uint8_t>(seat); }
    virtual bool IsPlaying() const { return true; }
    virtual void UpdateSceneHold() {}
    virtual bool AreLosersDone() const { return true; }
    virtual bool IsEndStepAllowed(uint32_t /*seat*/) const { return true; }
    virtual bool AreAllGumoPlayers() const { return true; }
    virtual float GetSpeed() const { return 1.0f; }
    virtual float GetStepSpeed() const { return GetSpeed(); }
    virtual GameState::PlayerSetup* GetPlayerSetup(uint32_t seat) { return ::GetPlayerSetup(&seat); }
    virtual void SetPlayerSetup(uint32_t seat, const GameState::PlayerSetup& setup) {
        ::SetPlayerSetup(&seat, &setup);
    }
    virtual uint32_t GetSeatMode(uint32_t /*seat*/) const { return 0; }
    virtual ColorBuf::Base* GetColorBuf(uint32_t /*index*/) const { return nullptr; }
    // A number 0..n-1 from the match random generator.
    virtual uint32_t Random(uint32_t n) = 0;

    // Online relay (exists only in online matches).
    virtual bool IsRelayActive() const { return false; }
    // The relay runs for up to four players (mode 0) or for more (mode 1).
    virtual bool IsSmallGroupMode() const { return false; }
    virtual bool IsLargeGroupMode() const { return false; }
    virtual bool IsLocalPlayer(uint32_t /*seat*/) const { return true; }
    virtual bool IsRemotePlayer(uint32_t /*seat*/) const { return false; }
    virtual bool HasInput(uint32_t /*seat*/) const { return true; }
    virtual void PushMarker(uint32_t /*seat*/) {}
    virtual void ProcessPlayerPackets(uint32_t /*seat*/) {}

    // Replay recording and playback.
    virtual bool IsRecordingReplay() const { return false; }
    virtual void AddActionLog(const ActionRecord& /*record*/) {}
    virtual void NotifyChain(uint32_t /*playerIndex*/, uint32_t /*chain*/, uint32_t /*sent*/) {}
    virtual bool IsReplayPlayback() const { return false; }
    virtual uint8_t GetPlaybackVersion() const { return 0; }

    // Tutorial.
    virtual bool IsTutorialRunning() const { return false; }
    virtual void NotifyTutorialEvent(uint32_t /*event*/, uint32_t /*seat*/) {}
    virtual void RequestTutorialSuspend(uint32_t /*operation*/, uint32_t /*seat*/) {}
    // Runs a named section of the tutorial's script.
    virtual void RunTutorialSection(const char* /*section*/) {}

    // Match scene: cut-ins and message layers. HasCutIn changes what the rules do, so it stays
    // the same drawn or not; the cut-in requests (StartCutIn, EndPlayerCutIn, ChooseCutInKind,
    // StartOffsetCutIn, RefreshCutIns) are only shown and reach a drawn scene whatever HasCutIn
    // answers.
    virtual bool HasCutIn() const { return false; }
    // A chain step: the step, the chain's foreseen total and the attack level of its voice.
    virtual void StartCutIn(uint32_t /*playerIndex*/, uint32_t /*a*/, uint32_t /*b*/, uint32_t /*attackLevel*/) {}
    virtual void EndPlayerCutIn(uint32_t /*playerIndex*/, uint32_t /*kind*/) {}
    virtual void StartOffsetCutIn(uint32_t /*playerIndex*/, uint32_t /*pending*/) {}
    virtual void RefreshCutIns() {}
    // The offset cut-in display: its mode, and the state of the cut-in at a screen position
    // (3 is the state it takes itself when no attack towards the position remains).
    virtual void SetOffsetCutInMode(uint32_t /*mode*/) {}
    virtual void SetOffsetCutInState(uint32_t /*position*/, uint32_t /*state*/) {}
    // The four-block clear cut-in: the scene chooses its kind from the combo, the value and
    // the lines of a clear; the last three are the cut-in's display values.
    virtual void ChooseCutInKind(uint32_t /*playerIndex*/, uint32_t /*combo*/, uint32_t /*value*/,
                                 uint32_t /*lines*/, uint32_t /*a*/, uint32_t /*b*/, uint32_t /*c*/) {}
    // The four-block rush's clear voice: clears within the pattern, the level it reaches (255
    // none) and two display values.
    virtual void RequestKlotanChainVoice(uint32_t /*playerIndex*/, uint32_t /*clears*/, uint32_t /*level*/,
                                         uint32_t /*a*/, uint32_t /*b*/) {}
    virtual void SendMessageToLayer(uint32_t /*layer*/, const MatchMessage& /*message*/) {}

    // Network manager and application options.
    virtual bool IsNetworkActive() const { return false; }
    virtual uint32_t GetNetworkMode() const { return 0; }
    virtual bool IsNetworkReady() const { return false; }
    virtual void NotifyNetworkTimeout() {}
    virtual bool IsMatchInProgress() const { return IsRelayActive() || IsPlaying(); }
    virtual void ResetInputKeyRecord(Input::IInput* /*input*/) {}
    virtual bool IsVibrationEnabled() const { return false; }

    // Adventure stage of the story mode: goal type (byte 55) and score variant (byte 2).
    virtual uint8_t GetStageGoalType() const { return 0xFF; }
    virtual uint8_t GetStageScoreVariant() const { return 0; }
};

}  // namespace Gumo
