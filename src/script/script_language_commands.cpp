#include "src/script/script_language_commands.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "src/script/gumo_script.h"
#include "src/script/script_commands.h"
#include "src/script/script_context.h"

namespace {

constexpr size_t kScriptOperandLimit = 31;
constexpr int32_t kFirstBgmCue = 25;
constexpr float kBgmVolumeScale = 127.0f;
constexpr uint32_t kKeyOkBits = 0x2009;
constexpr uint32_t kKeyCancelBit = 0x2;

constexpr std::array<const char*, 11> kDialogueSeCues = {
    "se_mz00_alarm_lp", "se_mz01_crash", "se_mz02_fall",    "se_mz03_impact",
    "se_mz04_shock",    "se_mz05_think", "se_mz06_smash",   "se_mz07_step",
    "se_mz08_warp",     "se_mz09_pokosuka", "se_mz10_pokosuka_stop"};

// Moves the position past the rest of the line.
void SkipScriptLine(ScriptContext& context) {
    TGumoScript* script = TGumoScript::GetCurrent(context);
    if (script == nullptr) return;
    size_t at = context.CurrentPosition();
    while (!script->AtEnd(at) && script->Text()[at] != '\n') ++at;
    if (!script->AtEnd(at)) ++at;
    context.SetCurrentPosition(at);
}

void SkipScriptBlockComment(ScriptContext& context) {
    for (;;) {
        const std::string_view word = ScriptReadToken(context);
        if (word.empty() || word == "*/") return;
    }
}

// Passes over a comment word met during a skip; true when the word opened one.
bool SkipScriptComment(ScriptContext& context, std::string_view word) {
    if (word == "//") {
        SkipScriptLine(context);
        return true;
    }
    if (word == "/*") {
        SkipScriptBlockComment(context);
        return true;
    }
    return false;
}

// Skips forward to just after the word that closes the open block; false at the end of the
// text. With `stopAtElse`, an "else" of the block's own depth ends the skip too.
bool SkipScriptBlock(ScriptContext& context, std::string_view open, std::string_view close, bool stopAtElse) {
    int32_t depth = 1;
    for (;;) {
        const std::string word(ScriptReadToken(context));
        if (word.empty()) return false;
        if (SkipScriptComment(context, word)) continue;
        if (word == open) {
            ++depth;
        } else if (word == close) {
            if (--depth < 1) return true;
        } else if (stopAtElse && depth == 1 && word == "else") {
            return true;
        }
    }
}

std::string ReadScriptOperand(ScriptContext& context) { return std::string(ScriptReadToken(context)); }

bool CompareScriptInts(std::string_view op, int32_t a, int32_t b) {
    const std::string_view head = op.substr(0, 2);
    if (head == "<") return a < b;
    if (head == "<=") return a <= b;
    if (head == ">") return a > b;
    if (head == ">=") return a >= b;
    if (head == "=") return a == b;
    if (head == "!=") return a != b;
    return false;
}

bool EvaluateScriptCondition(ScriptContext& context) {
    const std::string left = ReadScriptOperand(context);
    const std::string op = ReadScriptOperand(context);
    const std::string right = ReadScriptOperand(context);
    if (left.size() > kScriptOperandLimit || right.size() > kScriptOperandLimit) return false;
    if (ScriptGetArgType(context, left) != 2 || ScriptGetArgType(context, right) != 2) return false;
    int32_t a = 0;
    int32_t b = 0;
    ScriptGetVariableInt(context, left, a);
    ScriptGetVariableInt(context, right, b);
    return CompareScriptInts(op, a, b);
}

enum class ScriptArithmetic { Add, Dec, Mul };

int32_t WrapScriptInt(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

int32_t RunScriptArithmetic(ScriptContext& context, ScriptArithmetic op) {
    const bool hasScript = TGumoScript::GetCurrent(context) != nullptr;
    const std::string name(ScriptReadToken(context));
    if (!hasScript) return kScriptResultNone;
    const int32_t type = ScriptGetArgType(context, name);
    if (type == 2) {
        const int64_t a = ScriptReadIntArg(context);
        const int64_t b = ScriptReadIntArg(context);
        const int64_t r = op == ScriptArithmetic::Add ? a + b : op == ScriptArithmetic::Dec ? a - b : a * b;
        ScriptSetVariableInt(context, name, WrapScriptInt(r));
    } else if (type == 3) {
        const float a = ScriptReadFloatArg(context);
        const float b = ScriptReadFloatArg(context);
        const float r = op == ScriptArithmetic::Add ? a + b : op == ScriptArithmetic::Dec ? a - b : a * b;
        ScriptSetVariableFloat(context, name, r);
    }
    return kScriptResultNone;
}

}  // namespace

int32_t ScriptNothing(ScriptContext&) { return kScriptResultNone; }

int32_t ScriptReadOneInt(ScriptContext& context) {
    ScriptReadIntArg(context);
    return kScriptResultNone;
}

int32_t ScriptIf(ScriptContext& context) {
    if (!EvaluateScriptCondition(context)) SkipScriptBlock(context, "if", "endif", true);
    return kScriptResultNone;
}

int32_t ScriptElse(ScriptContext& context) {
    SkipScriptBlock(context, "if", "endif", true);
    return kScriptResultNone;
}

int32_t ScriptWhile(ScriptContext& context) {
    ScriptPushFrame(context, context.CurrentPosition());
    return kScriptResultNone;
}

int32_t ScriptBreak(ScriptContext& context) {
    SkipScriptBlock(context, "while", "loop", false);
    ScriptPopFrame(context);
    return kScriptResultNone;
}

int32_t ScriptLoop(ScriptContext& context) {
    if (context.LoopCount() > 0) context.SetCurrentPosition(ScriptGetTopFrame(context));
    return kScriptResultNone;
}

int32_t ScriptSwitch(ScriptContext& context) {
    const int32_t value = ScriptReadIntArg(context);
    int32_t depth = 1;
    for (;;) {
        const std::string word(ScriptReadToken(context));
        if (word.empty()) return kScriptResultNone;
        if (SkipScriptComment(context, word)) continue;
        if (word == "case" && depth == 1) {
            if (ScriptReadIntArg(context) == value) return kScriptResultNone;
        } else if (word == "default" && depth == 1) {
            return kScriptResultNone;
        } else if (word == "switch") {
            ++depth;
        } else if (word == "endswitch" && --depth < 1) {
            return kScriptResultNone;
        }
    }
}

int32_t ScriptEndcase(ScriptContext& context) {
    SkipScriptBlock(context, "switch", "endswitch", false);
    return kScriptResultNone;
}

int32_t ScriptWaitYield(ScriptContext& context) {
    ScriptSetWait(context, ScriptReadIntArg(context));
    ScriptYield(context);
    return kScriptResultNone;
}

int32_t ScriptWaitNoYield(ScriptContext& context) {
    ScriptSetWait(context, ScriptReadIntArg(context));
    return kScriptResultNone;
}

int32_t ScriptSystemAbort(ScriptContext& context) {
    ScriptYield(context);
    return kScriptResultNone;
}

int32_t ScriptReturn(ScriptContext& context) {
    if (TGumoScript* script = TGumoScript::GetCurrent(context)) script->ReturnFromCall();
    return kScriptResultNone;
}

int32_t ScriptCall(ScriptContext& context) {
    const std::string label(ScriptReadToken(context));
    if (TGumoScript* script = TGumoScript::GetCurrent(context)) script->JumpToLabel(label);
    return kScriptResultNone;
}

int32_t ScriptCreateThread(ScriptContext& context) {
    const std::string label(ScriptReadToken(context));
    if (TGumoScript* script = TGumoScript::GetCurrent(context)) script->CreateThread(label);
    return kScriptResultNone;
}

int32_t ScriptLineComment(ScriptContext& context) {
    SkipScriptLine(context);
    return kScriptResultNone;
}

int32_t ScriptBlockComment(ScriptContext& context) {
    SkipScriptBlockComment(context);
    return kScriptResultNone;
}

int32_t ScriptInt(ScriptContext& context) {
    const std::string name(ScriptReadToken(context));
    const int32_t value = ScriptReadIntArg(context);
    ScriptSetVariableInt(context, name, value);
    return kScriptResultNone;
}

int32_t ScriptFloat(ScriptContext& context) {
    const std::string name(ScriptReadToken(context));
    const float value = ScriptReadFloatArg(context);
    ScriptSetVariableFloat(context, name, value);
    return kScriptResultNone;
}

int32_t ScriptString(ScriptContext& context) {
    const std::string name(ScriptReadToken(context));
    const std::string text = ScriptReadWordArg(context);
    ScriptSetVariableString(context, name, text);
    return kScriptResultNone;
}

int32_t ScriptSet(ScriptContext& context) {
    const bool hasScript = TGumoScript::GetCurrent(context) != nullptr;
    const std::string name(ScriptReadToken(context));
    if (!hasScript) return kScriptResultNone;
    switch (ScriptGetArgType(context, name)) {
        case 2: ScriptSetVariableInt(context, name, ScriptReadIntArg(context)); break;
        case 3: ScriptSetVariableFloat(context, name, ScriptReadFloatArg(context)); break;
        case 4: ScriptSetVariableString(context, name, ScriptReadWordArg(context)); break;
        default: break;
    }
    return kScriptResultNone;
}

int32_t ScriptAdd(ScriptContext& context) { return RunScriptArithmetic(context, ScriptArithmetic::Add); }
int32_t ScriptDec(ScriptContext& context) { return RunScriptArithmetic(context, ScriptArithmetic::Dec); }
int32_t ScriptMul(ScriptContext& context) { return RunScriptArithmetic(context, ScriptArithmetic::Mul); }

// The smallest integer divided by -1 wraps to itself rather than trapping.
int32_t ScriptDiv(ScriptContext& context) {
    const std::string name(ScriptReadToken(context));
    const int64_t a = ScriptReadIntArg(context);
    const int64_t b = ScriptReadIntArg(context);
    ScriptSetVariableInt(context, name, b == 0 ? 0 : WrapScriptInt(a / b));
    return kScriptResultNone;
}

int32_t ScriptGetKeyOk(ScriptContext& context) {
    ScriptPushValue(context, (context.SystemHost().RepeatWord() & kKeyOkBits) != 0 ? 1 : 0);
    return kScriptResultValue;
}

int32_t ScriptGetKeyCancel(ScriptContext& context) {
    ScriptPushValue(context, (context.SystemHost().RepeatWord() & kKeyCancelBit) != 0 ? 1 : 0);
    return kScriptResultValue;
}

int32_t ScriptGetLanguage(ScriptContext& context) {
    ScriptPushValue(context, context.SystemHost().Language());
    return kScriptResultValue;
}

int32_t ScriptLoadBgm(ScriptContext& context) {
    const int32_t id = ScriptReadIntArg(context);
    const int32_t slot = ScriptAddBgmSlot(context, id);
    if (slot >= 0) context.SystemHost().SetBgm(slot, kFirstBgmCue + id);
    return kScriptResultNone;
}

int32_t ScriptPlayBgm(ScriptContext& context) {
    const int32_t id = ScriptReadIntArg(context);
    const int32_t frames = ScriptReadIntArg(context);
    const int32_t slot = ScriptFindBgmSlot(context, id);
    if (slot >= 0) context.SystemHost().PlayBgm(slot, frames);
    return kScriptResultNone;
}

int32_t ScriptStopBgm(ScriptContext& context) {
    const int32_t id = ScriptReadIntArg(context);
    const int32_t fade = ScriptReadIntArg(context);
    const int32_t slot = ScriptFindBgmSlot(context, id);
    if (slot >= 0) context.SystemHost().StopBgm(slot, fade);
    return kScriptResultNone;
}

int32_t ScriptSetVolumeBgm(ScriptContext& context) {
    const int32_t id = ScriptReadIntArg(context);
    const int32_t level = ScriptReadIntArg(context);
    const int32_t slot = ScriptFindBgmSlot(context, id);
    if (slot >= 0) context.SystemHost().SetBgmVolume(slot, std::clamp(level / kBgmVolumeScale, 0.0f, 1.0f));
    return kScriptResultNone;
}

// Hands back result code 2 without pushing: used as an argument it pops what is there.
int32_t ScriptPlaySe(ScriptContext& context) {
    const int32_t n = ScriptReadIntArg(context);
    if (n >= 0 && n < static_cast<int32_t>(kDialogueSeCues.size())) {
        context.lastSeHandle = context.SystemHost().PlaySeByName(kDialogueSeCues[static_cast<size_t>(n)]);
    }
    return kScriptResultValue;
}

int32_t ScriptStopSe(ScriptContext& context) {
    const int32_t fade = ScriptReadIntArg(context);
    if (context.lastSeHandle != -1) context.SystemHost().StopSe(context.lastSeHandle, fade);
    context.lastSeHandle = -1;
    return kScriptResultNone;
}

int32_t ScriptPlayVoice(ScriptContext& context) {
    ScriptAddSecondSlot(context, ScriptReadIntArg(context));
    return kScriptResultNone;
}

int32_t ScriptStopVoice(ScriptContext& context) {
    const int32_t slot = ScriptFindSecondSlot(context, ScriptReadIntArg(context));
    if (slot >= 0) context.SystemHost().StopVoice(slot);
    return kScriptResultNone;
}
