#include "engine/resource/container/container_error.h"

#include <cstdarg>
#include <cstdio>

#include "platform/os/debug.h"

namespace rk::fnd {

void ContainerError::Set(const char* format, ...) {
    if (IsSet()) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, kCapacity, format, arguments);
    va_end(arguments);
}

bool Fail(ContainerError* error, const char* format, ...) {
    if (error != nullptr && !error->IsSet()) {
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(error->text, ContainerError::kCapacity, format, arguments);
        va_end(arguments);
    }
    return false;
}

void ReportContainerError(const char* kind, const char* name, const ContainerError& error) {
    char line[ContainerError::kCapacity + 160];
    std::snprintf(line, sizeof(line), "%s \"%.120s\": %s\n", kind, name != nullptr ? name : "",
                  error.IsSet() ? error.text : "refused");
    platform::os::OutputDebugString(line);
}

}  // namespace rk::fnd
