#include "engine/framework/heap/heap_size_settings.h"

#include <cstdio>

#include "platform/os/environment.h"

namespace rk::fw {
namespace {

constexpr uint64_t kMaxSettingLength = 64;

int DigitValue(char c, uint32_t base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value >= 0 && static_cast<uint32_t>(value) < base ? value : -1;
}

uint32_t UnitShift(char c) {
    switch (c) {
        case 'k': case 'K': return 10;
        case 'm': case 'M': return 20;
        case 'g': case 'G': return 30;
        default: return 0;
    }
}

void ApplySetting(const char* name, uint64_t* word) {
    char text[kMaxSettingLength];
    uint64_t length = 0;
    if (!platform::os::GetEnvironmentVariable(name, text, sizeof(text), &length)) return;
    uint64_t size = 0;
    if (length < sizeof(text) && ParseHeapSize(text, &size)) {
        *word = size;
        return;
    }
    std::fprintf(stderr,
                 "%s is ignored: expected a size in bytes (a number, optionally followed by K, "
                 "M or G) of at most 1 TiB.\n",
                 name);
}

}  // namespace

bool ParseHeapSize(const char* text, uint64_t* size) {
    if (text == nullptr) return false;
    uint32_t base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    uint64_t value = 0;
    const char* at = text;
    for (; DigitValue(*at, base) >= 0; ++at) {
        value = value * base + static_cast<uint64_t>(DigitValue(*at, base));
        if (value > kMaxHeapSizeSetting) return false;
    }
    if (at == text) return false;
    if (const uint32_t shift = UnitShift(*at); shift != 0) {
        if (value > (kMaxHeapSizeSetting >> shift)) return false;
        value <<= shift;
        ++at;
    }
    if (*at != '\0' || value == 0) return false;
    *size = value;
    return true;
}

void ApplyHeapSizeSettings(HeapDesc* desc) {
    ApplySetting(kHeapReserveSetting, &desc->reserveSize);
    ApplySetting(kHeapMainSetting, &desc->mainSize);
    ApplySetting(kHeapEngineSetting, &desc->engineHeapSize);
}

}  // namespace rk::fw
