#include "src/script/script_context.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "src/script/gumo_script.h"
#include "src/script/script_commands.h"

namespace {

constexpr size_t kScriptWordLimit = 31;

bool StartsNumber(std::string_view word) {
    return !word.empty() && ((word[0] >= '0' && word[0] <= '9') || word[0] == '-');
}

bool StartsDigit(std::string_view word) { return !word.empty() && word[0] >= '0' && word[0] <= '9'; }

int32_t AddScriptSlot(int32_t* slots, int32_t count, int32_t id) {
    for (int32_t i = 0; i < count; ++i) {
        if (slots[i] == -1) {
            slots[i] = id;
            return i;
        }
    }
    return -1;
}

int32_t FindScriptSlot(const int32_t* slots, int32_t count, int32_t id) {
    for (int32_t i = 0; i < count; ++i) {
        if (slots[i] == id) return i;
    }
    return -1;
}

}  // namespace

bool IsScriptDelimiter(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }

bool IsScriptIntLiteral(std::string_view word) {
    return StartsNumber(word) && word.find('.') == std::string_view::npos;
}

// Base-10 leading digits after an optional sign; out-of-range values saturate.
int32_t ParseScriptInt(std::string_view word) {
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
    int64_t value = 0;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        value = std::min<int64_t>(value * 10 + (word[i] - '0'), kLimit);
    }
    if (negative) return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

float ParseScriptFloat(std::string_view word) {
    std::array<char, ScriptContext::kTokenCapacity> buffer{};
    const size_t length = std::min(word.size(), buffer.size() - 1);
    std::copy_n(word.data(), length, buffer.data());
    return std::strtof(buffer.data(), nullptr);
}

ScriptContext::ScriptContext() { ScriptResetGlobals(*this); }

void ScriptResetGlobals(ScriptContext& context) {
    context.stack_ = TScriptStack::Create();
    context.loopCount_ = 0;
    context.bgmSlots_.fill(-1);
    context.voiceSlots_.fill(-1);
    context.lastSeHandle = -1;
}

void ScriptReleaseStack(ScriptContext& context) { context.stack_.reset(); }

bool ScriptAtEnd(const ScriptContext& context) {
    return context.current_ == nullptr || context.position_ == nullptr || context.current_->AtEnd(*context.position_);
}

void ScriptContext::StoreToken(std::string_view text, size_t from, size_t to) {
    tokenLength_ = 0;
    for (size_t i = from; i < to; ++i) {
        if (text[i] == '"' || tokenLength_ + 1 >= kTokenCapacity) continue;
        token_[tokenLength_++] = text[i];
    }
    token_[tokenLength_] = '\0';
}

bool ScriptReadTokenAt(ScriptContext& context, size_t& position) {
    context.tokenLength_ = 0;
    context.token_[0] = '\0';
    const TGumoScript* script = context.current_;
    if (script == nullptr || position == ScriptContext::kNoPosition) return false;
    const std::string_view text = script->Text();
    while (!script->AtEnd(position) && IsScriptDelimiter(text[position])) ++position;
    if (script->AtEnd(position)) return false;
    const size_t start = position;
    while (!script->AtEnd(position) && !IsScriptDelimiter(text[position])) ++position;
    context.StoreToken(text, start, position);
    return context.tokenLength_ > 0;
}

std::string_view ScriptReadToken(ScriptContext& context) {
    if (context.position_ == nullptr) return {};
    while (!ScriptReadTokenAt(context, *context.position_)) {
        if (ScriptAtEnd(context)) return {};
        ++*context.position_;  // a word of quotes only
    }
    return context.Token();
}

std::string ScriptReadWordArg(ScriptContext& context) {
    const std::string_view word = ScriptReadToken(context);
    return std::string(word.substr(0, kScriptWordLimit));
}

int32_t ScriptContext::DispatchArgument(std::string_view word) {
    const ScriptCommandEntry* entry = FindScriptCommand(word);
    if (entry == nullptr || dispatchDepth_ >= kMaxDispatchDepth) return kScriptNoCommand;
    ++dispatchDepth_;
    const int32_t result = RunScriptCommand(*this, *entry);
    --dispatchDepth_;
    return result;
}

int32_t ScriptReadIntArg(ScriptContext& context) {
    if (ScriptAtEnd(context)) return 0;
    const std::string word(ScriptReadToken(context));
    if (StartsDigit(word)) return ParseScriptInt(word);
    if (const ScriptVariable* v = context.current_->FindVariable(word, ScriptVariableType::Int)) return v->intValue;
    if (StartsNumber(word)) return ParseScriptInt(word);
    if (context.DispatchArgument(word) != kScriptResultValue) return 0;
    int32_t value = 0;
    return context.stack_ != nullptr && context.stack_->PopValue(value) ? value : 0;
}

float ScriptReadFloatArg(ScriptContext& context) {
    if (ScriptAtEnd(context)) return 0.0f;
    const std::string word(ScriptReadToken(context));
    if (StartsDigit(word)) return ParseScriptFloat(word);
    if (const ScriptVariable* v = context.current_->FindVariable(word, ScriptVariableType::Float)) {
        return v->floatValue;
    }
    if (StartsNumber(word)) return ParseScriptFloat(word);
    context.DispatchArgument(word);  // run for its effect: float results never come from the stack
    return 0.0f;
}

uint8_t ScriptReadBoolArg(ScriptContext& context) {
    if (ScriptAtEnd(context)) return 0;
    const std::string word(ScriptReadToken(context));
    if (StartsDigit(word)) return static_cast<uint8_t>(ParseScriptInt(word));
    if (const ScriptVariable* v = context.current_->FindVariable(word, ScriptVariableType::Int)) {
        return static_cast<uint8_t>(v->intValue);
    }
    if (StartsNumber(word)) return static_cast<uint8_t>(ParseScriptInt(word));
    if (context.DispatchArgument(word) != kScriptResultByte) return 0;
    uint8_t value = 0;
    return context.stack_ != nullptr && context.stack_->PopByte(value) ? value : 0;
}

int32_t ScriptGetArgType(const ScriptContext& context, std::string_view word) {
    if (const TGumoScript* script = TGumoScript::GetCurrent(context)) {
        if (const ScriptVariable* v = script->FindFirstVariable(word)) return static_cast<int32_t>(v->type);
    }
    if (!StartsNumber(word)) return 0;
    return word.find('.') == std::string_view::npos ? 2 : 3;
}

bool ScriptGetVariableInt(const ScriptContext& context, std::string_view word, int32_t& out) {
    if (const TGumoScript* script = TGumoScript::GetCurrent(context)) {
        if (const ScriptVariable* v = script->FindVariable(word, ScriptVariableType::Int)) {
            out = v->intValue;
            return true;
        }
    }
    if (!StartsNumber(word)) return false;
    out = ParseScriptInt(word);
    return true;
}

bool ScriptSetVariableInt(ScriptContext& context, std::string_view name, int32_t value) {
    TGumoScript* script = TGumoScript::GetCurrent(context);
    return script != nullptr && script->SetVariableInt(name, value);
}

bool ScriptSetVariableFloat(ScriptContext& context, std::string_view name, float value) {
    TGumoScript* script = TGumoScript::GetCurrent(context);
    return script != nullptr && script->SetVariableFloat(name, value);
}

bool ScriptSetVariableString(ScriptContext& context, std::string_view name, std::string_view text) {
    TGumoScript* script = TGumoScript::GetCurrent(context);
    return script != nullptr && script->SetVariableString(name, text);
}

bool ScriptPushValue(ScriptContext& context, int32_t value) {
    return context.stack_ != nullptr && context.stack_->PushValue(value);
}

void ScriptYield(ScriptContext& context) { context.yieldRequest_ = true; }

void ScriptSetWait(ScriptContext& context, int32_t frames) {
    if (TGumoScript* script = TGumoScript::GetCurrent(context)) script->SetWait(frames);
}

void ScriptRetryNextFrame(ScriptContext& context) {
    ScriptSetWait(context, 1);
    context.repeatRequest_ = true;
}

void ScriptPushFrame(ScriptContext& context, size_t position) {
    if (context.loopCount_ < ScriptContext::kLoopCapacity) {
        context.loops_[static_cast<size_t>(context.loopCount_++)] = position;
    }
}

void ScriptPopFrame(ScriptContext& context) {
    if (context.loopCount_ > 0) --context.loopCount_;
}

size_t ScriptGetTopFrame(const ScriptContext& context) {
    return context.loopCount_ > 0 ? context.loops_[static_cast<size_t>(context.loopCount_ - 1)]
                                  : ScriptContext::kNoPosition;
}

int32_t ScriptAddBgmSlot(ScriptContext& context, int32_t id) {
    return AddScriptSlot(context.bgmSlots_.data(), ScriptContext::kBgmSlotCount, id);
}

int32_t ScriptFindBgmSlot(const ScriptContext& context, int32_t id) {
    return FindScriptSlot(context.bgmSlots_.data(), ScriptContext::kBgmSlotCount, id);
}

int32_t ScriptAddSecondSlot(ScriptContext& context, int32_t id) {
    return AddScriptSlot(context.voiceSlots_.data(), ScriptContext::kVoiceSlotCount, id);
}

int32_t ScriptFindSecondSlot(const ScriptContext& context, int32_t id) {
    return FindScriptSlot(context.voiceSlots_.data(), ScriptContext::kVoiceSlotCount, id);
}
