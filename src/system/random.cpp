#include "src/system/random.h"

#include "platform/os/local_time.h"

namespace {

uint32_t g_processWord = 0;
thread_local uint32_t* t_matchWord = nullptr;

uint32_t& GlobalWord() { return t_matchWord != nullptr ? *t_matchWord : g_processWord; }

uint32_t QuickStep(uint32_t* state, uint16_t n) {
    *state = *state * 1566083941u + 2531011u;
    const uint32_t high = *state >> 16;
    return n == 0 ? high : (static_cast<uint32_t>(n) * high) >> 16;
}

}  // namespace

uint64_t MatchRandom(uint32_t* state, uint32_t n) {
    const uint64_t x = static_cast<uint64_t>(*state) * 6364136223846793005ull + 1u;
    *state = static_cast<uint32_t>(x >> 32) & 0x7FFFFFFFu;
    return n == 0 ? *state : x % n;
}

int32_t GlobalRandom(uint32_t n) { return static_cast<int32_t>(MatchRandom(&GlobalWord(), n)); }

uint64_t GlobalQuickRandom(uint16_t n) { return QuickStep(&GlobalWord(), n); }

int32_t StateQuickRandom(uint32_t* state, uint16_t n) {
    return static_cast<int32_t>(QuickStep(state, n));
}

uint32_t ClockSeed(int8_t hour, int8_t minute, int8_t second, int16_t millisecond) {
    const int32_t seconds = (static_cast<int32_t>(hour) * 60 + minute) * 60 + second;
    return static_cast<uint32_t>(seconds) * 999u + static_cast<uint32_t>(millisecond);
}

void SeedGlobalRandomFromClock() {
    platform::os::LocalTime now{};
    platform::os::GetLocalTime(&now);
    GlobalWord() = ClockSeed(static_cast<int8_t>(now.hour), static_cast<int8_t>(now.minute),
                              static_cast<int8_t>(now.second),
                              static_cast<int16_t>(now.millisecond));
}

uint32_t GetGlobalRandomState() { return GlobalWord(); }
void SetGlobalRandomState(uint32_t state) { GlobalWord() = state; }

void SetThreadRandomWord(uint32_t* word) { t_matchWord = word; }
