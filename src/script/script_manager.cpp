#include "src/script/script_manager.h"

#include "src/script/gumo_script.h"

TScriptManager::TScriptManager(TaskBase* parent, std::string_view text) {
    ScriptResetGlobals(*context_);
    if (!text.empty()) interpreter_.Set(new TGumoScript(parent, context_, text));
}

TScriptManager::TScriptManager(TaskBase* parent, const char* packagePath, const char* resourceName) {
    ScriptResetGlobals(*context_);
    interpreter_.Set(TGumoScript::CreateByName(parent, context_, packagePath, resourceName));
}

TScriptManager::~TScriptManager() {
    interpreter_.KillTask();
    ScriptReleaseStack(*context_);
    interpreter_.Reset();
}

TGumoScript* TScriptManager::Script() const { return static_cast<TGumoScript*>(interpreter_.Get()); }

bool TScriptManager::RunPhaseFrom(int32_t phase, uint8_t) {
    TGumoScript* script = Script();
    if (phase < 0 || phase >= kPhaseCount || script == nullptr) return false;
    return script->RunFromLabel(kPhaseLabels[static_cast<size_t>(phase)]);
}

bool TScriptManager::RunPhase(int32_t phase, int32_t) {
    TGumoScript* script = Script();
    if (phase < 0 || phase >= kPhaseCount || script == nullptr) return false;
    return script->Execute(kPhaseLabels[static_cast<size_t>(phase)]);
}

void TScriptManager::Stop() {
    if (TGumoScript* script = Script()) script->Stop();
}

bool TScriptManager::IsStopped() const {
    const TGumoScript* script = Script();
    return script != nullptr && script->IsFinished();
}

void TScriptManager::Reset() {
    if (TGumoScript* script = Script()) script->Reset();
    ScriptReleaseStack(*context_);
    ScriptResetGlobals(*context_);
}
