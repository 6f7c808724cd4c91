#pragma once
#include <cstdint>

// The runtime's tick thread "WolmTickThread": calls up to 32 registered entries about every
// 16 milliseconds. It exists from the first registration to the removal that leaves none.
namespace rk::wolm {

using SystemEventEntry = void (*)(void* argument);

inline constexpr uint32_t kSystemTickSlotCount = 32;
inline constexpr uint32_t kSystemTickIntervalMs = 16;
inline constexpr uint32_t kSystemTickNoSlot = 0xFFFFFFFFu;

// Puts the entry into the lowest free slot and answers its index; kSystemTickNoSlot (and a
// failed check) when every slot is taken. The same entry may be registered more than once.
uint32_t RegisterSystemEventEntry(SystemEventEntry entry, void* argument);

// Clears every slot holding the entry and answers how many were cleared. Once it returns,
// the entry is not called again.
uint32_t RemoveSystemEventEntry(SystemEventEntry entry);

// Number of registrations the tick thread is kept alive for (0 when it does not exist).
[[nodiscard]] uint32_t GetSystemEventEntryCount();

}  // namespace rk::wolm
