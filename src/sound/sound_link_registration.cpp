#include "src/game/mode/match_sound_output.h"
#include "src/sound/match_sound_output.h"
#include "src/sound/sound_front_end.h"
#include "src/system/sound_link.h"

namespace Sound {
namespace {

MatchSoundOutput g_matchOutput;

void InitializeAndServeTheMatch() {
    Initialize();
    if (GetFrontEnd() != nullptr) Gumo::SetMatchSoundOutput(&g_matchOutput);
}

void TerminateAndLeaveTheMatch() {
    if (Gumo::GetMatchSoundOutput() == &g_matchOutput) Gumo::SetMatchSoundOutput(nullptr);
    Terminate();
}

bool Exists() { return GetFrontEnd() != nullptr; }

const SoundLink::Hooks kHooks = [] {
    SoundLink::Hooks hooks;
    hooks.initialize = &InitializeAndServeTheMatch;
    hooks.terminate = &TerminateAndLeaveTheMatch;
    hooks.exists = &Exists;
    hooks.update = &Update;
    hooks.attach = static_cast<void (*)(rk::game::GameManager*)>(&Attach);
    hooks.detach = &Detach;
    hooks.setCategoryVolume = &SetCategoryVolume;
    hooks.pauseAll = &PauseAll;
    return hooks;
}();

}  // namespace

void LinkToApplication() { SoundLink::SetHooks(&kHooks); }

}  // namespace Sound
