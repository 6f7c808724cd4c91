#include "platform/audio/audio_error.h"

#include <cstdio>

namespace platform::audio {

bool Fail(AudioError* error, const char* format, ...) {
    if (error != nullptr) {
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(error->text, sizeof(error->text), format, arguments);
        va_end(arguments);
    }
    return false;
}

}  // namespace platform::audio
