#pragma once
#include <cstdint>

namespace platform::os {

// Thread-local storage slots: one pointer per thread and slot, null until set.
inline constexpr uint32_t kTlsOutOfIndexes = 0xFFFFFFFFu;

// A new slot index, or kTlsOutOfIndexes when none is left.
[[nodiscard]] uint32_t TlsAlloc();
// False for kTlsOutOfIndexes or an index that is not allocated.
bool TlsFree(uint32_t index);
// Null for an invalid index.
[[nodiscard]] void* TlsGetValue(uint32_t index);
bool TlsSetValue(uint32_t index, void* value);

}  // namespace platform::os
