#pragma once
#include <array>
#include <cstdint>
#include <memory>

// The value stack through which a command used as an argument hands its result to the
// argument reader. Pushes beyond its capacity are dropped, so a script that leaves results
// on it as statements cannot grow it.
class TScriptStack {
public:
    static constexpr int32_t kCapacity = 32;

    // An empty stack.
    [[nodiscard]] static std::unique_ptr<TScriptStack> Create();

    virtual ~TScriptStack() = default;

    [[nodiscard]] bool PushValue(int32_t value);
    [[nodiscard]] bool PopValue(int32_t& out);
    [[nodiscard]] bool PushByte(uint8_t value);
    [[nodiscard]] bool PopByte(uint8_t& out);

    [[nodiscard]] int32_t ValueCount() const { return valueCount_; }

private:
    std::array<uint8_t, kCapacity> bytes_{};
    std::array<int32_t, kCapacity> values_{};
    int32_t byteCount_ = 0;
    int32_t valueCount_ = 0;
};
