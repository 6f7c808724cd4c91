#pragma once
#include <bit>
#include <cstdint>

namespace rk::game {

// A small value with the kind it holds, used by engine services and reflected records.
class TaggedValue {
public:
    enum Kind : uint32_t { kNone = 0, kPointer = 1, kUnsigned = 2, kInt = 3, kFloat = 4 };

    void Reset() {
        kind_ = kNone;
        value_ = 0;
    }
    void SetPointer(uint64_t value) {
        kind_ = kPointer;
        value_ = value;
    }
    void SetUnsigned(uint32_t value) {
        kind_ = kUnsigned;
        value_ = value;
    }
    void SetInt(int32_t value) {
        kind_ = kInt;
        value_ = static_cast<uint64_t>(static_cast<int64_t>(value));
    }
    // The float's bits go to the low 32 bits of the value.
    void SetFloat(float value) {
        kind_ = kFloat;
        value_ = std::bit_cast<uint32_t>(value);
    }

    [[nodiscard]] uint32_t GetKind() const { return kind_; }
    [[nodiscard]] uint64_t GetValue() const { return value_; }
    [[nodiscard]] float GetFloat() const { return std::bit_cast<float>(static_cast<uint32_t>(value_)); }

private:
    uint32_t kind_ = kNone;
    uint64_t value_ = 0;
};
static_assert(sizeof(TaggedValue) == 16);

}  // namespace rk::game
