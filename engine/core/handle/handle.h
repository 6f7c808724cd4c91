#pragma once
#include <cstdint>

namespace rk::fnd {

class HandleManager;
class RefByHandleObject;

// A 32-bit reference to an object registered in a handle table: generation << 16 | slot
// index. Handed-out generations are never 0, so 0 (and any value below 0x10000) is the
// null handle. A handle does not keep its object alive; it resolves to null once the
// object has left the table.
struct Handle {
    static constexpr uint32_t kIndexMask = 0xFFFFu;
    static constexpr uint32_t kGenerationShift = 16;
    static constexpr uint32_t kGenerationStep = 1u << kGenerationShift;

    uint32_t value = 0;

    [[nodiscard]] static constexpr uint32_t IndexOf(uint32_t handle) { return handle & kIndexMask; }
    [[nodiscard]] static constexpr uint32_t GenerationOf(uint32_t handle) {
        return handle >> kGenerationShift;
    }

    Handle& Assign(Handle other) {
        value = other.value;
        return *this;
    }
    // The object's stored handle, or the null handle for no object.
    [[nodiscard]] static Handle FromObject(const RefByHandleObject* object);
    // The object the handle stands for in the given table, or null.
    [[nodiscard]] RefByHandleObject* Resolve(const HandleManager* table) const;

    [[nodiscard]] bool IsNull() const { return GenerationOf(value) == 0; }
    bool operator==(const Handle& other) const = default;
};

}  // namespace rk::fnd
