#include "src/game/set_counter.h"

#include <algorithm>

#include "src/game/match/manager/gumo_manager.h"

namespace {

SetCounter* g_current = nullptr;

// What outlives a match scene between the games of a set.
struct Mirrors {
    std::array<uint16_t, SetCounter::kPlayerCount> wins{};
    std::array<uint16_t, SetCounter::kPlayerCount> pointsWon{};
};
Mirrors g_mirrors;

}  // namespace

SetCounter::SetCounter(TaskBase* parent, uint32_t setsToWin) : TaskBase(kGroup, parent), setsToWin_(setsToWin) {
    g_current = this;
}

SetCounter::~SetCounter() {
    if (g_current == this) g_current = nullptr;
}

SetCounter* SetCounter::GetCurrent() { return g_current; }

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

void SetCounter::ClearMirrors() { g_mirrors = Mirrors{}; }

void SetCounter::StoreToMirror() const {
    g_mirrors.wins = wins_;
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr) return;
    for (uint32_t i = 0; i < kPlayerCount; ++i) g_mirrors.pointsWon[i] = manager->GetSetCount(i);
}

void SetCounter::LoadFromMirror() {
    wins_ = g_mirrors.wins;
    savedWins_ = g_mirrors.wins;
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr) return;
    for (uint32_t i = 0; i < kPlayerCount; ++i) manager->SetSetCount(i, g_mirrors.pointsWon[i]);
}
