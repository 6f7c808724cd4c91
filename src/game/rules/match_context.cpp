#include "src/game/rules/match_context.h"

#include "src/game/state/game_state.h"
#include "src/system/param_edit.h"
#include "src/system/random.h"

namespace Gumo {
namespace {
MatchContext g_processContext;
thread_local MatchContext* t_installed = nullptr;
}  // namespace

constinit thread_local MatchContext* MatchContext::current_ = &g_processContext;

bool MatchContext::IsInstalled() { return t_installed != nullptr; }

MatchContext& MatchContext::Process() { return g_processContext; }

void MatchContextScope::Install(MatchContext* context) {
    t_installed = context;
    MatchContext::current_ = context != nullptr ? context : &g_processContext;
    SetThreadRandomWord(context != nullptr ? &context->randomWord : nullptr);
    GameState::SetThreadRecord(context != nullptr ? context->gameState : nullptr);
    ParamEdit::SetThreadListSlot(context != nullptr ? &context->parameterList : nullptr);
}

MatchContextScope::MatchContextScope(MatchContext* context, Tasks tasks) : previous_(t_installed) {
    if (tasks == Tasks::kInstall) tasks_.emplace(context != nullptr ? &context->taskTree : nullptr);
    Install(context);
}

MatchContextScope::~MatchContextScope() { Install(previous_); }

std::unique_ptr<GameState> MakeMatchRecord() {
    auto record = std::make_unique<GameState>();
    MatchContext context;
    context.gameState = record.get();
    MatchContextScope scope(&context);
    GameState::Reset();
    return record;
}

}  // namespace Gumo
