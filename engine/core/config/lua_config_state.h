#pragma once
#include <cstddef>
#include <cstdint>

struct lua_State;
struct lua_Debug;

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

// One Lua state that runs one configuration file and then lets the store walk the tables
// the file left behind. No standard library is opened: a file sees only the bare language.
//
// Configuration files live in folders their user can write to, so a file is never trusted:
// precompiled chunks are refused (only source text is loaded), and a file's run is bounded
// in executed instructions, in memory held and in the work it does, so that a bad file fails
// with an error instead of hanging or exhausting the program.
//
// Instructions alone do not bound the work: one concatenation or comparison of a long
// string is a single instruction that touches every byte. Every byte a run allocates is
// therefore counted against a total, and a run that still outlasts its time is stopped.
class LuaConfigState {
public:
    struct Limits {
        uint64_t memoryBytes;   // all memory the state may hold at once while the file runs
        uint32_t instructions;  // virtual-machine instructions one run may execute
        uint64_t allocatedBytes = 64u << 20;  // bytes one run may allocate in total
        uint32_t milliseconds = 1000;         // time one run may take
    };
    // Far above what a configuration file needs (a few kilobytes and a few thousand
    // instructions), far below what would hurt the program.
    static constexpr Limits kDefaultLimits{8u << 20, 1'000'000u, 64u << 20, 1000};
    // How often (in instructions) a run checks its instruction count and its time.
    static constexpr uint32_t kCheckInterval = 1000;
    static constexpr uint32_t kErrorSize = 256;
    static constexpr uint32_t kNumberTextSize = 32;

    // Receives the field's key (null when the key is not a string), this state and the
    // caller's context; the field's value is on top of the stack meanwhile.
    using FieldCallback = void (*)(const char* key, LuaConfigState& state, void* context);

    // A null allocator means the process-wide default allocator.
    explicit LuaConfigState(qel::fnd::IAllocator* allocator, const Limits& limits = kDefaultLimits);
    ~LuaConfigState();

    LuaConfigState(const LuaConfigState&) = delete;
    LuaConfigState& operator=(const LuaConfigState&) = delete;

    // Loads the bytes as source text and runs them. True when both steps succeeded; otherwise
    // GetError() tells why.
    [[nodiscard]] bool Run(const void* bytes, uint64_t size);

    // Visits the fields of the named table: a global at the outer level, or a field of the
    // table being walked when called from inside a walk. False (nothing visited) when the
    // value is not a table.
    bool ForEachField(const char* tableName, FieldCallback callback, void* context);
    // Visits the fields of the table on top of the stack (the value handed to a callback).
    bool ForEachEntry(FieldCallback callback, void* context);

    // The text form of the value on top of the stack: "true"/"false", a number in "%g", or a
    // string's text. False for any other type. A number's text lives in this state until the
    // next call; a string's lives while the value is on the stack.
    [[nodiscard]] bool ValueToText(const char** out);

    // Whether the value on top of the stack (the field handed to a callback) is a table.
    [[nodiscard]] bool IsTableOnTop() const;

    [[nodiscard]] bool IsValid() const { return state_ != nullptr; }
    [[nodiscard]] const char* GetError() const { return error_; }
    [[nodiscard]] uint64_t GetMemoryInUse() const { return memoryInUse_; }
    // Bytes the last run allocated in all (what counts against the allocation bound).
    [[nodiscard]] uint64_t GetAllocatedInRun() const { return allocatedInRun_; }

private:
    static void* Allocate(void* self, void* block, size_t oldSize, size_t newSize);
    static void OnInstructionCheck(lua_State* state, lua_Debug* debug);
    bool WalkTopTable(FieldCallback callback, void* context);
    void SetError(const char* text);

    qel::fnd::IAllocator* allocator_ = nullptr;
    lua_State* state_ = nullptr;
    uint64_t memoryLimit_ = 0;
    uint64_t memoryInUse_ = 0;
    uint32_t instructionLimit_ = 0;
    uint64_t allocationLimit_ = 0;
    uint64_t allocatedInRun_ = 0;
    uint32_t timeLimitMs_ = 0;
    uint64_t instructionsInRun_ = 0;
    int64_t runDeadlineNs_ = 0;
    bool running_ = false;
    bool allocationLimitHit_ = false;
    uint32_t walkDepth_ = 0;
    bool collectorStopped_ = false;
    char numberText_[kNumberTextSize] = {};
    char error_[kErrorSize] = {};
};

}  // namespace rk::fnd
