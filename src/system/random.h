#pragma once
#include <cstdint>

// Match generator: the sequence every machine of a match and every replay repeats. One step
// is x = state * 6364136223846793005 + 1 (64-bit); the new state is bits 32..62 of x. The
// result is x mod n, or the new state when n is 0.
uint64_t MatchRandom(uint32_t* state, uint32_t n);
// The match generator on the global word: the word of the match running on this thread, or
// the process word outside a match (match seeds are drawn from it).
int32_t GlobalRandom(uint32_t n);

// Quick generator for choices that need not repeat (menus, effects, idle animations):
// s = s * 1566083941 + 2531011; the result is s >> 16, or (n * (s >> 16)) >> 16 below n.
// The global form steps the same process-wide word as GlobalRandom.
uint64_t GlobalQuickRandom(uint16_t n);
int32_t StateQuickRandom(uint32_t* state, uint16_t n);

// Sets the process-wide state from the local time of day.
void SeedGlobalRandomFromClock();
// The seed for a time of day: ((hour * 60 + minute) * 60 + second) * 999 + millisecond.
uint32_t ClockSeed(int8_t hour, int8_t minute, int8_t second, int16_t millisecond);

uint32_t GetGlobalRandomState();
void SetGlobalRandomState(uint32_t state);

// Points the global forms at a match's own word on this thread (a match running here draws
// from its word, never another match's); null returns this thread to the process word.
void SetThreadRandomWord(uint32_t* word);
