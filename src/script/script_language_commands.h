#pragma once
#include <cstdint>

class ScriptContext;

// The handlers of the language's own commands and of the system and sound commands.
int32_t ScriptNothing(ScriptContext& context);
int32_t ScriptReadOneInt(ScriptContext& context);
int32_t ScriptIf(ScriptContext& context);
int32_t ScriptElse(ScriptContext& context);
int32_t ScriptWhile(ScriptContext& context);
int32_t ScriptBreak(ScriptContext& context);
int32_t ScriptLoop(ScriptContext& context);
int32_t ScriptSwitch(ScriptContext& context);
int32_t ScriptEndcase(ScriptContext& context);
int32_t ScriptWaitYield(ScriptContext& context);
int32_t ScriptWaitNoYield(ScriptContext& context);
int32_t ScriptSystemAbort(ScriptContext& context);
int32_t ScriptReturn(ScriptContext& context);
int32_t ScriptCall(ScriptContext& context);
int32_t ScriptCreateThread(ScriptContext& context);
int32_t ScriptLineComment(ScriptContext& context);
int32_t ScriptBlockComment(ScriptContext& context);
int32_t ScriptInt(ScriptContext& context);
int32_t ScriptFloat(ScriptContext& context);
int32_t ScriptString(ScriptContext& context);
int32_t ScriptSet(ScriptContext& context);
int32_t ScriptAdd(ScriptContext& context);
int32_t ScriptDec(ScriptContext& context);
int32_t ScriptMul(ScriptContext& context);
int32_t ScriptDiv(ScriptContext& context);
int32_t ScriptGetKeyOk(ScriptContext& context);
int32_t ScriptGetKeyCancel(ScriptContext& context);
int32_t ScriptGetLanguage(ScriptContext& context);
int32_t ScriptLoadBgm(ScriptContext& context);
int32_t ScriptPlayBgm(ScriptContext& context);
int32_t ScriptStopBgm(ScriptContext& context);
int32_t ScriptSetVolumeBgm(ScriptContext& context);
int32_t ScriptPlaySe(ScriptContext& context);
int32_t ScriptStopSe(ScriptContext& context);
int32_t ScriptPlayVoice(ScriptContext& context);
int32_t ScriptStopVoice(ScriptContext& context);
