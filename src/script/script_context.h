#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "src/script/script_host.h"
#include "src/script/script_stack.h"

class TGumoScript;

// The interpreter state that the scripts of one owner share: the script whose command runs,
// its position, the word last read, the requests of the last step, the value stack, the open
// loops and the sound slots. The owner (the script manager) keeps it; every script and thread
// it makes refers to it, so a second owner's scripts never see this one's state. The command
// handlers reach it through the free functions below.
class ScriptContext {
public:
    static constexpr size_t kTokenCapacity = 128;
    static constexpr size_t kNoPosition = SIZE_MAX;
    static constexpr int32_t kLoopCapacity = 32;
    static constexpr int32_t kBgmSlotCount = 4;
    static constexpr int32_t kVoiceSlotCount = 2;
    // Commands used as arguments may themselves take commands as arguments; deeper nests are
    // read as words that name no command, so a long run of such words cannot exhaust the stack.
    static constexpr int32_t kMaxDispatchDepth = 16;
    // Threads started by threads: one that starts itself would otherwise never come back.
    static constexpr int32_t kMaxLiveThreads = 32;

    ScriptContext();

    [[nodiscard]] TScriptStack* Stack() const { return stack_.get(); }

    void SetCommandTarget(ScriptCommandTarget* target) { target_ = target; }
    [[nodiscard]] ScriptCommandTarget* CommandTarget() const { return target_; }
    void SetSystemHost(ScriptSystemHost* host) { host_ = host != nullptr ? host : &defaultHost_; }
    [[nodiscard]] ScriptSystemHost& SystemHost() const { return *host_; }

    [[nodiscard]] std::string_view Token() const { return {token_.data(), tokenLength_}; }
    [[nodiscard]] size_t CurrentPosition() const { return position_ != nullptr ? *position_ : kNoPosition; }
    void SetCurrentPosition(size_t position) {
        if (position_ != nullptr) *position_ = position;
    }
    [[nodiscard]] int32_t LoopCount() const { return loopCount_; }
    int32_t lastSeHandle = -1;

    // What a nested run (a thread's first steps) overwrites: saved before and put back after,
    // so the creating script carries on with its own position and requests.
    struct RunState {
        TGumoScript* current = nullptr;
        size_t* position = nullptr;
        bool yieldRequest = false;
        bool repeatRequest = false;
    };
    [[nodiscard]] RunState SaveRunState() const { return {current_, position_, yieldRequest_, repeatRequest_}; }
    void RestoreRunState(const RunState& state) {
        current_ = state.current;
        position_ = state.position;
        yieldRequest_ = state.yieldRequest;
        repeatRequest_ = state.repeatRequest;
    }

private:
    friend class TGumoScript;
    friend void ScriptResetGlobals(ScriptContext& context);
    friend void ScriptReleaseStack(ScriptContext& context);
    friend bool ScriptReadTokenAt(ScriptContext& context, size_t& position);
    friend std::string_view ScriptReadToken(ScriptContext& context);
    friend bool ScriptAtEnd(const ScriptContext& context);
    friend int32_t ScriptReadIntArg(ScriptContext& context);
    friend float ScriptReadFloatArg(ScriptContext& context);
    friend uint8_t ScriptReadBoolArg(ScriptContext& context);
    friend bool ScriptPushValue(ScriptContext& context, int32_t value);
    friend void ScriptYield(ScriptContext& context);
    friend void ScriptRetryNextFrame(ScriptContext& context);
    friend void ScriptPushFrame(ScriptContext& context, size_t position);
    friend void ScriptPopFrame(ScriptContext& context);
    friend size_t ScriptGetTopFrame(const ScriptContext& context);
    friend int32_t ScriptAddBgmSlot(ScriptContext& context, int32_t id);
    friend int32_t ScriptFindBgmSlot(const ScriptContext& context, int32_t id);
    friend int32_t ScriptAddSecondSlot(ScriptContext& context, int32_t id);
    friend int32_t ScriptFindSecondSlot(const ScriptContext& context, int32_t id);

    // Runs a command word found where a value stands; -1 when it names no command.
    int32_t DispatchArgument(std::string_view word);
    void StoreToken(std::string_view text, size_t from, size_t to);

    TGumoScript* current_ = nullptr;
    size_t* position_ = nullptr;
    std::array<char, kTokenCapacity> token_{};
    size_t tokenLength_ = 0;
    bool yieldRequest_ = false;
    bool repeatRequest_ = false;
    int32_t dispatchDepth_ = 0;
    int32_t liveThreads_ = 0;
    std::unique_ptr<TScriptStack> stack_;
    std::array<size_t, kLoopCapacity> loops_{};
    int32_t loopCount_ = 0;
    std::array<int32_t, kBgmSlotCount> bgmSlots_{};
    std::array<int32_t, kVoiceSlotCount> voiceSlots_{};
    ScriptSystemHost defaultHost_;
    ScriptSystemHost* host_ = &defaultHost_;
    ScriptCommandTarget* target_ = nullptr;
};

// --- The interpreter's services. Command handlers call them on their owner's context: they
// work on the current script at the current position. ---

// A new value stack, no open loops, every sound slot free.
void ScriptResetGlobals(ScriptContext& context);
void ScriptReleaseStack(ScriptContext& context);

// One word from a position of the current script's text; false when it is empty.
bool ScriptReadTokenAt(ScriptContext& context, size_t& position);
// The next non-empty word (words of quotes only are passed over); empty at the end.
std::string_view ScriptReadToken(ScriptContext& context);
// The raw next word, cut to 31 characters as the 32-byte locals of the commands hold it.
std::string ScriptReadWordArg(ScriptContext& context);
int32_t ScriptReadIntArg(ScriptContext& context);
float ScriptReadFloatArg(ScriptContext& context);
uint8_t ScriptReadBoolArg(ScriptContext& context);
// True at the end of the current script's text, and without a current script.
[[nodiscard]] bool ScriptAtEnd(const ScriptContext& context);

[[nodiscard]] int32_t ScriptGetArgType(const ScriptContext& context, std::string_view word);
bool ScriptGetVariableInt(const ScriptContext& context, std::string_view word, int32_t& out);
// The current script's variable store; false when nothing was stored (no current script, or
// a full table for an integer).
bool ScriptSetVariableInt(ScriptContext& context, std::string_view name, int32_t value);
bool ScriptSetVariableFloat(ScriptContext& context, std::string_view name, float value);
bool ScriptSetVariableString(ScriptContext& context, std::string_view name, std::string_view text);

bool ScriptPushValue(ScriptContext& context, int32_t value);
void ScriptYield(ScriptContext& context);
void ScriptSetWait(ScriptContext& context, int32_t frames);
void ScriptRetryNextFrame(ScriptContext& context);

// The table of open loops; the top is kNoPosition when none is open.
void ScriptPushFrame(ScriptContext& context, size_t position);
void ScriptPopFrame(ScriptContext& context);
[[nodiscard]] size_t ScriptGetTopFrame(const ScriptContext& context);

// The first free slot taking the id, or the slot holding it; -1 when full or absent.
int32_t ScriptAddBgmSlot(ScriptContext& context, int32_t id);
[[nodiscard]] int32_t ScriptFindBgmSlot(const ScriptContext& context, int32_t id);
int32_t ScriptAddSecondSlot(ScriptContext& context, int32_t id);
[[nodiscard]] int32_t ScriptFindSecondSlot(const ScriptContext& context, int32_t id);

// Word rules shared by every reader of a script text.
[[nodiscard]] bool IsScriptDelimiter(char c);
[[nodiscard]] bool IsScriptIntLiteral(std::string_view word);
[[nodiscard]] int32_t ParseScriptInt(std::string_view word);
[[nodiscard]] float ParseScriptFloat(std::string_view word);
