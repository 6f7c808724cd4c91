#pragma once
#include <cstdint>

#include "engine/framework/heap/heap_desc.h"

// The sizes the engine reserves and carves at start are settings, so that a small machine (or
// a test run under the sanitizers) can start the program with less: the environment
// variables below, read before anything else exists, replace the record's words. A value is
// a number of bytes, decimal or 0x-hexadecimal, optionally followed by K, M or G (binary
// units). A value that does not read as such is reported and the record's word is kept.
namespace rk::fw {

inline constexpr const char kHeapReserveSetting[] = "FALLBLOCK_HEAP_RESERVE";
inline constexpr const char kHeapMainSetting[] = "FALLBLOCK_HEAP_MAIN";
inline constexpr const char kHeapEngineSetting[] = "FALLBLOCK_HEAP_ENGINE";

// The largest size a setting may give.
inline constexpr uint64_t kMaxHeapSizeSetting = uint64_t{1} << 40;

// False for an empty text, anything after the unit, 0, or more than kMaxHeapSizeSetting.
[[nodiscard]] bool ParseHeapSize(const char* text, uint64_t* size);

// Replaces the record's reserve, main region and engine heap sizes with the settings that
// are given and valid; reports the others on standard error.
void ApplyHeapSizeSettings(HeapDesc* desc);

}  // namespace rk::fw
