#pragma once
#include <cstdint>

// Match generator: the sequence every machine of a match and every replay repeats.
// Steps the caller's state; answers x mod n, or the new 31-bit state when n is 0.
uint64_t MatchRandom(uint32_t* state, uint32_t n);
uint32_t GlobalRandom(uint32_t n);

// Quick generator on the process-wide state: menus, effects and idle animations.
uint64_t GlobalQuickRandom(uint16_t n);
int32_t StateQuickRandom(uint32_t* state, uint16_t n);

uint32_t GetGlobalRandomState();
void SetGlobalRandomState(uint32_t state);
