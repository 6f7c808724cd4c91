#include "src/script/script_commands.h"

#include <array>
#include <string>

#include "src/script/gumo_script.h"
#include "src/script/script_context.h"
#include "src/script/script_language_commands.h"

namespace {

constexpr ScriptArgShape kNoArgs{};
constexpr ScriptArgShape Args(const char* letters) { return {letters, 0, 0, 0}; }
constexpr ScriptArgShape Ints(uint16_t count) { return {"", count, 0, 0}; }
constexpr ScriptArgShape List(uint16_t cap) { return {"", 0, cap, 0}; }
constexpr ScriptArgShape Grid(uint16_t cap) { return {"", 0, 0, cap}; }

using R = ScriptGameResult;

// A game command answered by the target.
constexpr ScriptCommandEntry Game(const char* name, ScriptArgShape shape = kNoArgs, R result = R::None) {
    return {nullptr, name, shape, result, false};
}
// A game command that only reads its arguments.
constexpr ScriptCommandEntry Inert(const char* name, ScriptArgShape shape = kNoArgs, R result = R::None) {
    return {nullptr, name, shape, result, true};
}
constexpr ScriptCommandEntry Own(const char* name, ScriptHandler handler) {
    return {handler, name, kNoArgs, R::None, false};
}

// The stage record SetStageData fills, field by field in text order.
constexpr const char* kStageDataArgs = "iibbbbbbbbbbiiiibbbbiibbbbbbiibiiib";

const std::array kScriptCommands = {
    Own("if", ScriptIf), Own("else", ScriptElse), Own("endif", ScriptNothing), Own("while", ScriptWhile),
    Own("break", ScriptBreak), Own("loop", ScriptLoop), Own("switch", ScriptSwitch),
    Own("endcase", ScriptEndcase), Own("wait", ScriptWaitYield), Own("return", ScriptReturn),
    Own("int", ScriptInt), Own("float", ScriptFloat), Own("string", ScriptString), Own("set", ScriptSet),
    Own("call", ScriptCall), Own(";", ScriptReturn), Own("//", ScriptLineComment),
    Own("/*", ScriptBlockComment), Own("add", ScriptAdd), Own("dec", ScriptDec), Own("mul", ScriptMul),
    Own("div", ScriptDiv), Own("createthread", ScriptCreateThread),
    // System.
    Own("DbgPrint", ScriptNothing), Own("TestWaitKey", ScriptNothing), Own("SystemAbort", ScriptSystemAbort),
    Own("Wait", ScriptWaitNoYield), Own("GetKeyOk", ScriptGetKeyOk), Own("GetKeyCancel", ScriptGetKeyCancel),
    // Sound.
    Own("LoadBGM", ScriptLoadBgm), Own("LoadSE", ScriptReadOneInt), Own("LoadManzaiVoice", ScriptNothing),
    Own("PlayBGM", ScriptPlayBgm), Own("PlaySE", ScriptPlaySe), Own("PlayVoice", ScriptPlayVoice),
    Own("StopBGM", ScriptStopBgm), Own("StopSE", ScriptStopSe), Own("StopVoice", ScriptStopVoice),
    Own("SetVolumeBGM", ScriptSetVolumeBgm),
    // The story session and the dialogue scene.
    Game("SetAreaID", Args("b")), Game("SetStageData", Args(kStageDataArgs)), Game("MzSetBG", Args("i")),
    Game("MzChangeBG", Args("i")), Game("MzLoadChr", Args("ii")), Game("MzLoadChrPos", Args("iii")),
    Game("MzDeleteChr", Args("i")), Game("MzEnterChr", Args("ii")), Game("MzExitChr", Args("i")),
    Game("MzWaitChr", Args("i")), Game("MzAttentionChr", Args("i")), Game("MzChangeAnime", Args("ii")),
    Game("MzSetText", Args("wiiii")), Game("MzWaitText"), Game("MzSetAutoTextWaitFrame", Args("i")),
    Game("MzBalloonExit", Args("i")), Game("MzChangeName", Args("ii")), Game("MzEffectChr", Args("ii")),
    Game("MzStartDemoDarkness"), Game("MzEffectBg", Args("iiii")), Game("MzEffectAll", Args("i")),
    Game("MzWaitEffectAll"), Game("MzPlayFade", Args("iibbbbbbbbiiiii")), Game("MzStopFade"),
    Game("MzFadeEffect", Args("iiiii")), Game("MzFadeEffectWait", Args("i")),
    Game("MzFadeOutMaster", Args("ii")), Game("MzFadeInMaster", Args("i")), Game("MzExitChrOpp", Args("i")),
    Game("MzExitChrFall", Args("i")), Own("MzPlayFallKlotrimino", ScriptNothing),
    Game("MzPlayFallKlotriminoEx", Args("fbbiiiii")), Game("MzStopFallKlotrimino", Args("i")),
    Game("MzWaitFallKlotrimino"), Game("MzPlaySE_loop", Args("i"), R::ValueUnsent),
    Game("MzStopSE", Args("i"), R::ValueUnsent),
    // The lesson match.
    Game("SetInitMode", Args("i")), Game("SetAllClear", Args("i")), Game("GetAllClearCount", kNoArgs, R::Value),
    Game("SetSousai", Args("i")), Game("SetBarrier", Args("i")), Game("SetFever", Args("i")),
    Game("SetRate", Args("i")), Game("SetMargin", Args("i")), Game("SetFallLevel", Args("i")),
    Game("SetRensaShibari", Args("i")), Game("SetColors", Args("i")), Game("SetFeverCount", Args("i")),
    Game("SetFeverHosei", Args("i")), Game("SetStartEff", Args("i")), Game("SetTutoreal", Args("i")),
    Game("NextTurn"), Game("WaitTurnEnd"), Game("ExitTutorial"), Game("SetClearIf"), Game("SetFailIf"),
    Inert("SetShadow", Ints(72)), Inert("SetShadowOff"), Inert("SetShadowFailCursol", kNoArgs, R::ValueUnsent),
    Game("SetArrow", Args("iii")), Game("SetArrowEx", Args("iiii")), Game("ClearArrow"),
    Game("GetUsedGumoSet", kNoArgs, R::Value), Game("GetChainCount", kNoArgs, R::Value),
    Game("GetChainCounter", kNoArgs, R::Value), Game("GetBtBCount", kNoArgs, R::Value),
    Game("GetTSpinnedLines", kNoArgs, R::Value), Game("GetEraseNum", kNoArgs, R::Value),
    Game("GetEraseColorNum", kNoArgs, R::Value), Game("GetTotalEraseColorNum", Args("i"), R::Value),
    Game("GetGumoOnField", Args("i"), R::Value), Game("GetScore", kNoArgs, R::Value),
    Game("GetScoreOne", kNoArgs, R::Value), Game("GetOjamaRemain", kNoArgs, R::Value),
    Inert("GetGameCount", kNoArgs, R::ValueUnsent), Inert("GetShadowSames", kNoArgs, R::Value),
    Game("SetKeyL"), Game("SetKeyR"), Game("SetKeyD"), Game("SetKeyU"), Game("SetHold"), Game("SetTurnLeft"),
    Game("SetTurnRight"), Game("DealDamage", Args("i")), Game("ActivateSkill", Args("i")),
    Game("SetSkillChangeGumoColor", Args("ii")), Game("SetSkills", Args("www")),
    Game("SetItemCards", Args("iiii")), Game("SetKeyMask", Args("i")), Game("SetField", Ints(78)),
    Game("SetFallField", Ints(72)), Game("SetFallFieldEx", Grid(180)), Game("WaitFallField"),
    Game("BreakField"), Game("UpdateField"), Game("SetKlotanField", Ints(200)),
    Game("SetKloGumoField", Ints(128)), Game("RestoreNextGumo", Args("ii")), Game("SetGumoColors", List(80)),
    Game("SetGumoPattern", List(32)), Game("GetGumoPatternNum", kNoArgs, R::Value),
    Game("SetKloriminoPattern", List(80)), Game("GetKloriminoPatternNum", kNoArgs, R::Value),
    Game("SetKloGumoPattern", List(32)), Game("ChkFail", Args("i"), R::Value), Game("SetOjamaTime", Args("fi")),
    Game("DisableCreateChainSeed"), Game("ReadyQuickTurn"), Game("SetEnableQuickDrop", Args("i")),
    Game("SetFallGumo"), Game("SetTanePattern", Args("iii")), Game("FallTane", Args("i")),
    Game("SetGumoPause", Args("i")), Game("SetStockGumoNum", Args("i")), Inert("AddStockGumoNum", Args("i")),
    Game("SetEnableStockDisp", Args("i")), Game("SetEnableTurn", Args("i")), Inert("HideFieldColumns", Args("i")),
    Inert("HideFieldColumnsOff"), Game("SetTaneFlagFieldGumo"), Game("SetVisibleTaneArea", Args("i")),
    Game("GetTaneGumoEraseFlag", kNoArgs, R::Value), Game("StopFeverTimer", Args("i")),
    Game("DecFeverTimer", Args("i")), Own("SetExamNum", ScriptNothing), Game("FadeIn", Args("i")),
    Game("FadeOut", Args("i")), Game("SetText", Args("w")), Inert("SetTextEx", Ints(3)), Game("WaitText"),
    Game("ClearText"), Own("ChangeItem", ScriptNothing), Own("ChangeItemExam", ScriptNothing),
    Own("SetItemDisp", ScriptNothing), Inert("SetEvalTable", Ints(5)), Game("SetChainFontType", Args("i")),
    Own("RegisterChainStartTime", ScriptNothing), Inert("RegisterChainCount", Args("i")),
    Inert("RegisterEraseNum", Args("i")), Own("StartChallengeTimer", ScriptNothing),
    Inert("PauseChallengeTimer", Args("i")), Game("SetTryGuide", Ints(72)), Game("SetKlotanTryGuide", Ints(200)),
    Game("AddKlotanTryGuide", Ints(200)), Game("CheckGuideSames", kNoArgs, R::Value), Game("DrawNextGuideField"),
    Game("StoreFieldGumo"), Game("SetGuideText"), Game("ClearGuideText"), Game("SetTryFrame", Ints(72)),
    Game("CheckFrameSames", kNoArgs, R::Value), Game("SetGuideTextColorBigGumo", List(32)),
    Own("GetLanguage", ScriptGetLanguage), Game("AnimateRightButton", Args("w")),
    Game("AnimateBottomButton", Args("w")), Game("AnimateLeftButton", Args("w")),
    Game("AnimateTopButton", Args("w")),
};
static_assert(kScriptCommands.size() == 196, "the command table holds the language's 196 names");

void ReadScriptArgLetters(ScriptContext& context, const char* letters, ScriptCommandArgs& args) {
    for (const char* c = letters; *c != '\0'; ++c) {
        switch (*c) {
            case 'i': args.ints.push_back(ScriptReadIntArg(context)); break;
            case 'b': args.ints.push_back(ScriptReadBoolArg(context)); break;
            case 'f': args.floats.push_back(ScriptReadFloatArg(context)); break;
            default: args.words.push_back(ScriptReadWordArg(context)); break;
        }
    }
}

// Counts read from the text are clamped to the command's room, so a huge count cannot make
// the reader spin through the end of the text.
void ReadScriptCountedInts(ScriptContext& context, int32_t count, uint16_t cap, ScriptCommandArgs& args) {
    const int32_t bounded = count < 0 ? 0 : (count > cap ? cap : count);
    for (int32_t i = 0; i < bounded; ++i) args.ints.push_back(ScriptReadIntArg(context));
}

void ReadScriptArgs(ScriptContext& context, const ScriptArgShape& shape, ScriptCommandArgs& args) {
    ReadScriptArgLetters(context, shape.args, args);
    ReadScriptCountedInts(context, shape.fixedInts, shape.fixedInts, args);
    if (shape.listCap > 0) {
        const int32_t count = ScriptReadIntArg(context);
        args.ints.push_back(count);
        ReadScriptCountedInts(context, count, shape.listCap, args);
    }
    if (shape.gridCap > 0) {
        const int32_t width = ScriptReadIntArg(context);
        const int32_t height = ScriptReadIntArg(context);
        args.ints.push_back(width);
        args.ints.push_back(height);
        const int64_t cells = (width > 0 && height > 0) ? int64_t{width} * height : 0;
        ReadScriptCountedInts(context, static_cast<int32_t>(cells > shape.gridCap ? shape.gridCap : cells),
                              shape.gridCap, args);
    }
}

int32_t RunScriptGameCommand(ScriptContext& context, const ScriptCommandEntry& entry) {
    ScriptCommandTarget* target = entry.inert ? nullptr : context.CommandTarget();
    if (target != nullptr && !target->TakesArguments(entry.name)) return kScriptResultNone;
    ScriptCommandArgs args;
    ReadScriptArgs(context, entry.shape, args);
    ScriptCommandOutcome outcome;
    if (target != nullptr) outcome = target->RunCommand(entry.name, args);
    switch (outcome.flow) {
        case ScriptFlow::Continue: break;
        case ScriptFlow::NextFrame:
            if (TGumoScript* script = TGumoScript::GetCurrent(context)) script->RequestResume();
            ScriptYield(context);
            break;
        case ScriptFlow::Retry: ScriptRetryNextFrame(context); break;
    }
    if (entry.result == ScriptGameResult::Value) ScriptPushValue(context, outcome.value);
    return entry.result == ScriptGameResult::None ? kScriptResultNone : kScriptResultValue;
}

}  // namespace

const ScriptCommandEntry* FindScriptCommand(std::string_view word) {
    for (const ScriptCommandEntry& entry : kScriptCommands) {
        if (word == entry.name) return &entry;
    }
    return nullptr;
}

int32_t ScriptCommandCount() { return static_cast<int32_t>(kScriptCommands.size()); }

const ScriptCommandEntry& ScriptCommandAt(int32_t index) { return kScriptCommands.at(static_cast<size_t>(index)); }

int32_t RunScriptCommand(ScriptContext& context, const ScriptCommandEntry& entry) {
    if (entry.handler != nullptr) return entry.handler(context);
    return RunScriptGameCommand(context, entry);
}
