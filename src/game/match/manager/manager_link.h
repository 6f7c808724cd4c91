#pragma once
#include <cstdint>

#include "src/game/state/game_state.h"
#include "src/game/gumo/action_record.h"
#include "src/game/gumo/gumo_manager_interface.h"

namespace Gumo {

// What the match manager asks of the match around it: the main task (player setups, the
// pause menu), the replay recorder and player, and the scene's displays (set counter,
// win-star displays, cut-ins, the trick-command display). The defaults answer as an
// offline match without a scene or a replay, so a bare manager runs in a plain test.
// The match sets one link on the manager (Manager::SetLink); the link is not owned.
class ManagerLink {
public:
    virtual ~ManagerLink() = default;

    // Main task.
    // The 192-byte setup of a player index, or null to use the global game state's.
    virtual GameState::PlayerSetup* GetPlayerSetup(uint32_t /*index*/) { return nullptr; }
    virtual bool IsPauseMenuOpen() const { return false; }
    virtual bool IsMainTaskPlaying() const { return true; }

    // Replay playback: a replay is being played, its format version, and the check of the
    // stop frame before a player steps.
    virtual bool IsReplayPlayback() const { return false; }
    virtual uint8_t GetPlaybackVersion() const { return 0; }
    virtual void CheckStopFrame(uint32_t /*playerIndex*/, uint32_t /*frame*/) {}
    // Replay recording.
    virtual bool IsRecordingReplay() const { return false; }
    virtual void AddActionLog(const ActionRecord& /*record*/) {}
    virtual void NotifyChain(uint32_t /*playerIndex*/, uint32_t /*chain*/, uint32_t /*sent*/) {}
    virtual void SetOwnerValue(uint32_t /*value*/) {}

    // Set counter: whether it exists, the saved set count of a player, and its reset.
    virtual bool HasSetCounter() const { return false; }
    virtual uint16_t GetSavedSetCount(uint32_t /*index*/) const { return 0; }
    virtual void ResetSetCounter() {}

    // Win-star displays (two-player and four-player).
    virtual bool HasTwoPlayerStars() const { return false; }
    virtual bool HasFourPlayerStars() const { return false; }
    virtual void ShowMatchPoint(bool /*shown*/) {}
    virtual void ShowPlayerMatchPoints(const uint16_t* /*sets*/, uint16_t /*setsForMatch*/) {}
    virtual void ResetStarsForNewMatch() {}
    // The star layers and counts of the two-player or the four-player display go back to the
    // start of a round.
    virtual void ResetStarsForRound(bool /*fourPlayer*/) {}
    virtual void SetPreviousWins(const uint16_t* /*sets*/) {}
    // The display raises the player's set count (capped) and answers the new count.
    virtual uint16_t AddSetOnDisplay(uint32_t /*index*/, bool /*fourPlayer*/, uint16_t current) {
        return static_cast<uint16_t>(current + 1);
    }

    // A message of the rules to every game object of a layer of the scene.
    virtual void SendMessageToLayer(uint32_t /*layer*/, const MatchMessage& /*message*/) {}

    // Cut-ins of the scene.
    virtual bool HasCutIn() const { return false; }
    virtual void SetupCutIns() {}
    virtual void ResetCutIns() {}
    virtual void ReleaseCutIns() {}
    virtual void ReleaseAllCutIns() {}
    virtual void SetOffsetCutInMode(uint32_t /*mode*/) {}
    virtual void SetOffsetCutInState(uint32_t /*position*/, uint32_t /*state*/) {}
    // The rules' big moves for the scene's cut-ins and voices: a blob chain step (1 for the
    // first erase) of a chain of `total` with the attack level of its voice (0 none), and a
    // four-block clear; a cut-in entry the rules ask for by itself (the win and lose pictures,
    // a counterattack, garbage landing). Only shown, never answered.
    virtual void ShowChainStepCutIn(uint32_t /*index*/, uint32_t /*step*/, uint32_t /*total*/,
                                    uint32_t /*attackLevel*/) {}
    virtual void ShowPlayerCutIn(uint32_t /*index*/, uint32_t /*entry*/) {}
    virtual void ShowKlotanClearCutIn(uint32_t /*index*/, uint32_t /*secondCount*/, int32_t /*clearCount*/,
                                      uint32_t /*clearKind*/, uint32_t /*partyAttack*/) {}
    // A player's chain cancels `pending` incoming garbage; a field lost or began play, so the
    // offset cut-ins look again at who still attacks. Only shown, never answered.
    virtual void ShowOffsetCutIn(uint32_t /*index*/, uint32_t /*pending*/) {}
    virtual void CheckOffsetCutIns() {}

    // Story mode: the pair of fall levels (blob game, four-block game) that replays keep for
    // each player, and the count of plays of the current stage.
    virtual void RecordStoryFallLevels(uint32_t /*index*/, uint8_t /*blob*/, uint8_t /*klotan*/) {}
    virtual bool GetRecordedStoryFallLevels(uint32_t /*index*/, uint8_t* /*blob*/, uint8_t* /*klotan*/) const {
        return false;
    }
    virtual void CountStagePlay() {}
    // The story stage's goal as the fields test it (0xFF: no goal) and its score variant.
    virtual uint8_t GetStageGoalType() const { return 0xFF; }
    virtual uint8_t GetStageScoreVariant() const { return 0; }
    // The value the story stage's goal asks for (the threshold of its first clear rank); false
    // outside a story stage.
    virtual bool GetStageGoalTarget(uint32_t* /*target*/) const { return false; }

    // The input layer's mode: 1 while a game is played, 0 when it is stopped. In a lesson
    // the mode switches only while the lesson's step is the playing one.
    virtual void SetInputMode(uint32_t /*mode*/) {}
    virtual bool IsLessonStepPlaying() const { return false; }

    // The trick-command display.
    virtual void ShowTrickCommand(uint32_t /*command*/) {}
};

}  // namespace Gumo
