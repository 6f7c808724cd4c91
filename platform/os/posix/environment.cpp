#include "platform/os/environment.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform::os {
namespace {

// getenv hands out a pointer into the environment that setenv may free; every access holds
// this lock until the value is copied.
std::mutex& EnvironmentLock() {
    static std::mutex lock;
    return lock;
}

bool IsValidName(const char* name) {
    return name != nullptr && name[0] != '\0' && std::strchr(name, '=') == nullptr;
}

}  // namespace

bool GetEnvironmentVariable(const char* name, char* buffer, uint64_t size, uint64_t* length) {
    if (!IsValidName(name)) {
        return false;
    }
    std::lock_guard lock(EnvironmentLock());
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return false;
    }
    const uint64_t valueLength = std::strlen(value);
    if (length != nullptr) {
        *length = valueLength;
    }
    if (buffer != nullptr && valueLength < size) {
        std::memcpy(buffer, value, valueLength + 1);
    }
    return true;
}

bool SetEnvironmentVariable(const char* name, const char* value) {
    if (!IsValidName(name)) {
        return false;
    }
    std::lock_guard lock(EnvironmentLock());
    return value != nullptr ? setenv(name, value, 1) == 0 : unsetenv(name) == 0;
}

}  // namespace platform::os
