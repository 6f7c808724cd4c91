#pragma once
#include <cstddef>
#include <cstdint>

#include "src/system/task_base.h"
#include "src/game/rules/match_context.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace OjamaGauge {
class GumoOjamaGaugeBase;
}

// The seat's settings record by handicap: colour count, fall level, attack percentage.
struct HandicapEntry {
    uint8_t colourCount;
    uint8_t fallLevel;
    uint16_t attackPercent;
    uint32_t startingOjama;
    uint8_t klotanFallLevel;
    uint8_t reserved9;
    uint16_t klotanValueA;
    uint16_t klotanValueB;
    uint16_t reserved14;
};
static_assert(sizeof(HandicapEntry) == 16);
static_assert(offsetof(HandicapEntry, fallLevel) == 1);
static_assert(offsetof(HandicapEntry, klotanFallLevel) == 8);

struct EraseCountBonus {
    uint32_t borderEraseCount;
    uint32_t ojamaCount;
};

namespace GameMode {

// What the blob rules ask of the current game mode: tables, the seat settings, brains,
// match sounds and the mode-specific hooks. The game mode registers itself as current.
class IMode {
public:
    virtual ~IMode() = default;

    static IMode* GetCurrent() { return MatchContext::Current().modeInterface; }
    static void SetCurrent(IMode* mode);

    virtual const uint16_t* GetChainPowerTable(Player::GumoPlayerBase* player) = 0;  // 24 entries
    virtual const uint32_t* GetNextShapeTable(Player::GumoPlayerBase* player) = 0;   // 16 words
    virtual const HandicapEntry* GetHandicapEntry(Player::GumoPlayerBase* player,
                                                  uint32_t handicap) = 0;
    virtual void MakeComputerPlayer(Player::GumoPlayerBase* /*player*/) {}

    // Match sounds and voices of a seat.
    virtual void PlaySeForPlayer(uint32_t /*playerIndex*/, uint32_t /*sound*/, uint32_t /*option*/) {}
    virtual void PlayVoice(uint32_t /*playerIndex*/, uint32_t /*voice*/, uint32_t /*option*/,
                           uint32_t /*flag*/) {}
    virtual void ClearVoiceFlag(uint32_t /*playerIndex*/) {}

    // The disabled-button effect at a field position (key 0 or 1); false when the mode has no
    // such display for the index.
    virtual bool ShowDisabledButton(uint32_t /*displayIndex*/, uint32_t /*key*/, float /*column*/,
                                    float /*row*/) {
        return false;
    }
    // Skill-battle rules: a player asks to use one of its skills (0..2); an unusable skill is
    // answered by the mode itself. While a player's skill runs the player is busy and its
    // piece waits.
    virtual void RequestSkillUse(uint32_t /*playerIndex*/, uint32_t /*skillIndex*/) {}
    virtual bool IsSkillBusy(uint32_t /*playerIndex*/) const { return false; }
    // The piece change a skill armed for the player's falling piece is used up (the piece
    // locked or went on hold); answers whether one was armed.
    virtual bool SettlePieceChange(uint32_t /*playerIndex*/) { return false; }

    // Mode-specific hooks.
    virtual void SetBigBangTurnEnded(uint8_t /*displayPosition*/) {}
    virtual void PushSkillEvent(void* /*skillState*/, uint32_t /*event*/) {}
    // The simultaneous-erase bonus of the skill parameters for a count, or false.
    virtual bool FindEraseCountBonus(uint32_t /*count*/, EraseCountBonus* /*out*/) { return false; }
    virtual void OnFeverTimeAdded(uint32_t /*playerIndex*/, uint32_t /*frames*/) {}
    virtual uint8_t GetFeverPointsPerOffset() const { return 1; }
    // The party mode's glitter effect of an item (a task the item kills when done with it).
    virtual TaskBase* CreateItemGlitter(void* /*field*/, uint8_t /*playerIndex*/,
                                        const char* /*effectName*/) {
        return nullptr;
    }
    virtual void MoveItemGlitter(TaskBase* /*glitter*/, uint8_t /*playerIndex*/, float /*x*/,
                                 float /*y*/) {}

    // Party rules: the named animation ("in", "out", "hit") of the garbage block at a display
    // position, and whether a seat's block still holds at a landing frame.
    virtual bool HasPartyRules() const { return false; }
    // Swap rules' start presentation: the match sequence starts the animation once, then
    // shows the notice every tick until it answers that it has finished.
    virtual void PlaySwapAnimation() {}
    virtual bool ShowShuffleNotice() { return true; }
    virtual void PlayPartyAnimation(const char* /*name*/, uint8_t /*displayPosition*/) {}
    virtual bool PartyBlockHolds(Player::GumoPlayerBase* /*target*/, uint32_t /*landingFrame*/) {
        return false;
    }

    // Skill-battle rules: the gauge's announcement of an attack with a factor and flags,
    // the margin factor of a time level, and the arrival at a target whose result is set.
    virtual void AnnounceSkillAttack(OjamaGauge::GumoOjamaGaugeBase* /*gauge*/, uint32_t /*sender*/,
                                     uint32_t /*units*/, float /*factor*/, uint16_t /*flags*/) {}
    virtual float GetSkillMarginFactor(int32_t /*timeLevel*/, bool /*gumoAttacker*/) { return 1.0f; }
    virtual void TakeSkillArrival(Player::GumoPlayerBase* /*attacker*/, Player::GumoPlayerBase* /*target*/) {}

    // Fever rules: the per-character fever chain table (24 entries), the percentage the
    // fever rules apply to it, and the displays of bonus time and of fever start and end.
    virtual const uint16_t* GetFeverChainTable(int8_t /*character*/) { return nullptr; }
    virtual uint8_t GetFeverTablePercent() const { return 100; }
    virtual void ShowFeverBonusTime(uint32_t /*fromSeat*/, uint32_t /*toSeat*/, float /*frames*/) {}
    virtual void ShowFeverStart(uint32_t /*seat*/, float /*frames*/) {}
    virtual void ShowFeverEnd(uint32_t /*seat*/, float /*frames*/) {}
    // The mode's rule-settings record of a game kind (its bytes), or null.
    virtual const uint8_t* GetRuleSettings(int32_t /*gameKind*/) const { return nullptr; }
    // A voice of the seat's character played after a delay in frames.
    virtual void PlayVoiceAfter(uint32_t /*playerIndex*/, uint32_t /*voice*/, uint32_t /*delayFrames*/) {}
};

}  // namespace GameMode
}  // namespace Gumo
