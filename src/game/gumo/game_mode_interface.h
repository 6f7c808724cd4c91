#pragma once
#include <cstddef>
#include <cstdint>

#include "src/system/task_base.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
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

    static IMode* GetCurrent();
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
};

}  // namespace GameMode
}  // namespace Gumo
