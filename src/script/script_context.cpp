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

ScriptContext::ScriptContext() { ResetGlobals(); }

void ScriptContext::ResetGlobals() {
    stack_ = std::make_unique<TScriptStack>();
    loopCount_ = 0;
    bgmSlots_.fill(-1);
    voiceSlots_.fill(-1);
    lastSeHandle = -1;
}

bool ScriptContext::AtEnd() const {
    return current_ == nullptr || position_ == nullptr || current_->AtEnd(*position_);
}

void ScriptContext::StoreToken(std::string_view text, size_t from, size_t to) {
    tokenLength_ = 0;
    for (size_t i = from; i < to; ++i) {
        if (text[i] == '"' || tokenLength_ + 1 >= kTokenCapacity) continue;
        token_[tokenLength_++] = text[i];
    }
    token_[tokenLength_] = '\0';
}

bool ScriptContext::ReadTokenAt(size_t& position) {
    tokenLength_ = 0;
    token_[0] = '\0';
    if (current_ == nullptr || position == kNoPosition) return false;
    const std::string_view text = current_->Text();
    while (!current_->AtEnd(position) && IsScriptDelimiter(text[position])) ++position;
    if (current_->AtEnd(position)) return false;
    const size_t start = position;
    while (!current_->AtEnd(position) && !IsScriptDelimiter(text[position])) ++position;
    StoreToken(text, start, position);
    return tokenLength_ > 0;
}

std::string_view ScriptContext::ReadToken() {
    if (position_ == nullptr) return {};
    while (!ReadTokenAt(*position_)) {
        if (AtEnd()) return {};
        ++*position_;  // a word of quotes only
    }
    return Token();
}

std::string ScriptContext::ReadWordArg() {
    const std::string_view word = ReadToken();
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

int32_t ScriptContext::ReadIntArg() {
    if (AtEnd()) return 0;
    const std::string word(ReadToken());
    if (StartsDigit(word)) return ParseScriptInt(word);
    if (const ScriptVariable* v = current_->FindVariable(word, ScriptVariableType::Int)) return v->intValue;
    if (StartsNumber(word)) return ParseScriptInt(word);
    if (DispatchArgument(word) != kScriptResultValue) return 0;
    int32_t value = 0;
    return stack_ != nullptr && stack_->PopValue(value) ? value : 0;
}

float ScriptContext::ReadFloatArg() {
    if (AtEnd()) return 0.0f;
    const std::string word(ReadToken());
    if (StartsDigit(word)) return ParseScriptFloat(word);
    if (const ScriptVariable* v = current_->FindVariable(word, ScriptVariableType::Float)) return v->floatValue;
    if (StartsNumber(word)) return ParseScriptFloat(word);
    DispatchArgument(word);  // run for its effect: float results never come from the stack
    return 0.0f;
}

uint8_t ScriptContext::ReadByteArg() {
    if (AtEnd()) return 0;
    const std::string word(ReadToken());
    if (StartsDigit(word)) return static_cast<uint8_t>(ParseScriptInt(word));
    if (const ScriptVariable* v = current_->FindVariable(word, ScriptVariableType::Int)) {
        return static_cast<uint8_t>(v->intValue);
    }
    if (StartsNumber(word)) return static_cast<uint8_t>(ParseScriptInt(word));
    if (DispatchArgument(word) != kScriptResultByte) return 0;
    uint8_t value = 0;
    return stack_ != nullptr && stack_->PopByte(value) ? value : 0;
}

int32_t ScriptContext::GetArgType(std::string_view word) const {
    if (current_ != nullptr) {
        if (const ScriptVariable* v = current_->FindFirstVariable(word)) return static_cast<int32_t>(v->type);
    }
    if (!StartsNumber(word)) return 0;
    return word.find('.') == std::string_view::npos ? 2 : 3;
}

bool ScriptContext::GetVariableInt(std::string_view word, int32_t& out) const {
    if (current_ != nullptr) {
        if (const ScriptVariable* v = current_->FindVariable(word, ScriptVariableType::Int)) {
            out = v->intValue;
            return true;
        }
    }
    if (!StartsNumber(word)) return false;
    out = ParseScriptInt(word);
    return true;
}

void ScriptContext::SetWait(int32_t frames) {
    if (current_ != nullptr) current_->SetWait(frames);
}

void ScriptContext::RetryNextFrame() {
    SetWait(1);
    repeatRequest_ = true;
}

void ScriptContext::PushLoop(size_t position) {
    if (loopCount_ < kLoopCapacity) loops_[static_cast<size_t>(loopCount_++)] = position;
}

void ScriptContext::PopLoop() {
    if (loopCount_ > 0) --loopCount_;
}

size_t ScriptContext::TopLoop() const {
    return loopCount_ > 0 ? loops_[static_cast<size_t>(loopCount_ - 1)] : kNoPosition;
}

int32_t ScriptContext::AddSlot(int32_t* slots, int32_t count, int32_t id) {
    for (int32_t i = 0; i < count; ++i) {
        if (slots[i] == -1) {
            slots[i] = id;
            return i;
        }
    }
    return -1;
}

int32_t ScriptContext::FindSlot(const int32_t* slots, int32_t count, int32_t id) {
    for (int32_t i = 0; i < count; ++i) {
        if (slots[i] == id) return i;
    }
    return -1;
}
