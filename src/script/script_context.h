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
// it makes refers to it, so a second owner's scripts never see this one's state.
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

    // A new value stack, no open loops, every sound slot free.
    void ResetGlobals();
    void ReleaseStack() { stack_.reset(); }
    [[nodiscard]] TScriptStack* Stack() const { return stack_.get(); }

    void SetCommandTarget(ScriptCommandTarget* target) { target_ = target; }
    [[nodiscard]] ScriptCommandTarget* CommandTarget() const { return target_; }
    void SetSystemHost(ScriptSystemHost* host) { host_ = host != nullptr ? host : &defaultHost_; }
    [[nodiscard]] ScriptSystemHost& SystemHost() const { return *host_; }

    // --- For command handlers: they work on the current script at the current position. ---
    [[nodiscard]] TGumoScript* Current() const { return current_; }
    // The next non-empty word (words of quotes only are passed over); empty at the end.
    std::string_view ReadToken();
    // One word from a position of the current script's text; false when it is empty.
    bool ReadTokenAt(size_t& position);
    [[nodiscard]] std::string_view Token() const { return {token_.data(), tokenLength_}; }
    int32_t ReadIntArg();
    float ReadFloatArg();
    uint8_t ReadByteArg();
    // The raw next word, cut to 31 characters as the 32-byte locals of the commands hold it.
    std::string ReadWordArg();
    [[nodiscard]] bool AtEnd() const;
    [[nodiscard]] size_t CurrentPosition() const { return position_ != nullptr ? *position_ : kNoPosition; }
    void SetCurrentPosition(size_t position) {
        if (position_ != nullptr) *position_ = position;
    }

    [[nodiscard]] int32_t GetArgType(std::string_view word) const;
    bool GetVariableInt(std::string_view word, int32_t& out) const;

    bool PushValue(int32_t value) { return stack_ != nullptr && stack_->PushValue(value); }
    void Yield() { yieldRequest_ = true; }
    void SetWait(int32_t frames);
    void RetryNextFrame();

    void PushLoop(size_t position);
    void PopLoop();
    [[nodiscard]] size_t TopLoop() const;
    [[nodiscard]] int32_t LoopCount() const { return loopCount_; }

    int32_t AddBgmSlot(int32_t id) { return AddSlot(bgmSlots_.data(), kBgmSlotCount, id); }
    [[nodiscard]] int32_t FindBgmSlot(int32_t id) const { return FindSlot(bgmSlots_.data(), kBgmSlotCount, id); }
    int32_t AddVoiceSlot(int32_t id) { return AddSlot(voiceSlots_.data(), kVoiceSlotCount, id); }
    [[nodiscard]] int32_t FindVoiceSlot(int32_t id) const {
        return FindSlot(voiceSlots_.data(), kVoiceSlotCount, id);
    }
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

    // Runs a command word found where a value stands; -1 when it names no command.
    int32_t DispatchArgument(std::string_view word);
    static int32_t AddSlot(int32_t* slots, int32_t count, int32_t id);
    static int32_t FindSlot(const int32_t* slots, int32_t count, int32_t id);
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

// Word rules shared by every reader of a script text.
[[nodiscard]] bool IsScriptDelimiter(char c);
[[nodiscard]] bool IsScriptIntLiteral(std::string_view word);
[[nodiscard]] int32_t ParseScriptInt(std::string_view word);
[[nodiscard]] float ParseScriptFloat(std::string_view word);
