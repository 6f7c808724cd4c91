#pragma once
#include <cstdint>

namespace app::rfl {
struct GameConfigKeyBindParam;
}

namespace Gumo::Input {

// What a player's input object reads of the application's input layer for one pad. The
// input layer registers its reader; without one every pad reads nothing.
class IPadReader {
public:
    virtual ~IPadReader() = default;
    // The pad's held buttons.
    virtual uint32_t GetHold(uint32_t pad) const = 0;
    // The pad's device bits (bit 2: a device whose key masks sit in the high half).
    virtual uint32_t GetDirectionBits(uint32_t pad) const = 0;
    // A byte injected into the pad's operation by tools (0 when none).
    virtual uint8_t GetInjectedByte(uint32_t /*pad*/) const { return 0; }
    virtual void SetKeyAssignPair(uint32_t /*pad*/, uint32_t /*first*/, uint32_t /*second*/) {}
    virtual void SetKeyAssign(uint32_t /*pad*/, uint32_t /*index*/, uint32_t /*code*/, uint32_t /*flag*/) {}
    // Controller feedback: both motors of the pad for a number of frames, or one motor with a
    // strength (0 to 255).
    virtual void Vibrate(uint32_t /*pad*/, uint16_t /*frames*/) {}
    virtual void SetVibration(uint32_t /*pad*/, uint32_t /*motor*/, uint16_t /*frames*/, uint8_t /*strength*/) {}
};

void SetPadReader(IPadReader* reader);
[[nodiscard]] IPadReader* GetPadReader();

// The key configurations as loaded from the parameter file; null while none is loaded,
// which maps every action to nothing.
void SetKeyBindRecord(const app::rfl::GameConfigKeyBindParam* record);
[[nodiscard]] const app::rfl::GameConfigKeyBindParam* GetKeyBindRecord();

}  // namespace Gumo::Input
