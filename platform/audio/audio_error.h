#pragma once
#include <cstdarg>
#include <cstdint>

namespace platform::audio {

// What went wrong with a file or call of the sound kit, as a sentence for the log.
struct AudioError {
    char text[192] = {};
};

// Writes the message (printf style) when `error` is not null; always answers false, so a
// reader can `return Fail(error, ...)`.
bool Fail(AudioError* error, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace platform::audio
