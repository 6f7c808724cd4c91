#include "src/system/thread_value.h"

namespace {
thread_local int32_t t_threadValue = 0;
}  // namespace

int32_t GetThreadValue() { return t_threadValue; }

int32_t SetThreadValue(int32_t value) {
    const int32_t previous = t_threadValue;
    t_threadValue = value;
    return previous;
}
