#pragma once
#include <cstdint>

// The process environment. Reads and changes are serialised, so any thread may read while
// another one sets a variable.
namespace platform::os {

// False when the variable is not set. Otherwise *length (when given) receives the length of
// the value, and the value is copied into buffer (terminated) only when it fits, that is
// when length < size; a buffer that is too small is left untouched.
bool GetEnvironmentVariable(const char* name, char* buffer, uint64_t size, uint64_t* length);

// Sets the variable, or removes it for a null value. False for an empty name or a name
// holding '='.
bool SetEnvironmentVariable(const char* name, const char* value);

}  // namespace platform::os
