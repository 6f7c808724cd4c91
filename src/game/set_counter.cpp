#include "src/game/set_counter.h"

#include <algorithm>

#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/match_context.h"

static_assert(std::tuple_size_v<decltype(Gumo::MatchContext::SetCounterMirror::wins)> == SetCounter::kPlayerCount);

namespace {

Gumo::MatchContext& Context() { return Gumo::MatchContext::Current(); }

}  // namespace

SetCounter::SetCounter(TaskBase* parent, uint32_t setsToWin) : TaskBase(kGroup, parent), setsToWin_(setsToWin) {
    Context().setCounter = this;
}

SetCounter::~SetCounter() {
    if (Context().setCounter == this) Context().setCounter = nullptr;
}

SetCounter* SetCounter::GetCurrent() { return Context().setCounter; }

uint16_t SetCounter::GetWins(uint32_t player) const { return player < kPlayerCount ? wins_[player] : 0; }

uint16_t SetCounter::GetPreviousWins(uint32_t player) const {
    return player < kPlayerCount ? savedWins_[player] : 0;
}

void SetCounter::SetWins(uint32_t player, uint32_t count) {
    if (player < kPlayerCount) wins_[player] = static_cast<uint16_t>(std::min<uint32_t>(count, kMaxWins));
}

void SetCounter::Reset() {
    wins_.fill(0);
    savedWins_.fill(0);
    ClearMirrors();
}

void SetCounter::ClearMirrors() { Context().setCounterMirror = {}; }

void SetCounter::StoreToMirror() const {
    Gumo::MatchContext::SetCounterMirror& mirror = Context().setCounterMirror;
    mirror.wins = wins_;
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr) return;
    for (uint32_t i = 0; i < kPlayerCount; ++i) mirror.pointsWon[i] = manager->GetSetCount(i);
}

void SetCounter::LoadFromMirror() {
    const Gumo::MatchContext::SetCounterMirror& mirror = Context().setCounterMirror;
    wins_ = mirror.wins;
    savedWins_ = mirror.wins;
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr) return;
    for (uint32_t i = 0; i < kPlayerCount; ++i) manager->SetSetCount(i, mirror.pointsWon[i]);
}
