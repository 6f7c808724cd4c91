#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "src/script/script_context.h"
#include "src/system/task_ref.h"

class TGumoScript;

// The owner-side handle of a running script: it keeps the interpreter state its scripts
// share, makes the interpreter task on a script text and runs the script's labels as the
// numbered phases the game reports.
class TScriptManager {
public:
    static constexpr int32_t kPhaseCount = 16;
    static constexpr std::array<std::string_view, kPhaseCount> kPhaseLabels = {
        "main",
        "phase_player_init",
        "phase_gumo_main",
        "phase_fall_start",
        "phase_landing",
        "phase_chain_start",
        "phase_chain_end",
        "phase_fever_start",
        "phase_fever_fall_tane",
        "phase_fever_chain_start",
        "phase_fever_chain_end",
        "phase_fever_end",
        "phase_manzai_init",
        "phase_manzai_main",
        "phase_chapter_init",
        "phase_stage_init",
    };

    // An empty text makes no interpreter: every later call then does nothing.
    TScriptManager(TaskBase* parent, std::string_view text);
    // On the script resource of that name in the loaded package of that path; without it the
    // manager has no interpreter.
    TScriptManager(TaskBase* parent, const char* packagePath, const char* resourceName);
    virtual ~TScriptManager();
    TScriptManager(const TScriptManager&) = delete;
    TScriptManager& operator=(const TScriptManager&) = delete;

    bool RunPhaseFrom(int32_t phase, uint8_t value);
    bool RunPhase(int32_t phase, int32_t value);
    void Stop();
    [[nodiscard]] bool IsStopped() const;
    void Reset();

    [[nodiscard]] TGumoScript* Script() const;
    [[nodiscard]] ScriptContext& Context() { return *context_; }

private:
    std::shared_ptr<ScriptContext> context_ = std::make_shared<ScriptContext>();
    TaskRef interpreter_;
};
