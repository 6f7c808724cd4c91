#pragma once
#include <cstdint>

// Thread-local slots: each slot holds one pointer per thread.
namespace qel::fnd {

inline constexpr uint32_t kInvalidTlsSlot = 0xFFFFFFFFu;

// A new slot index, kInvalidTlsSlot on failure.
[[nodiscard]] uint32_t AllocTlsSlot();
// False for the invalid index.
bool FreeTlsSlot(uint32_t slot);
// The calling thread's value; null for the invalid index.
[[nodiscard]] void* GetTlsValue(uint32_t slot);
// False for the invalid index or on failure.
bool SetTlsValue(uint32_t slot, void* value);

}  // namespace qel::fnd
