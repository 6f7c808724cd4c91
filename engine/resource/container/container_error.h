#pragma once
#include <cstdint>

namespace rk::fnd {

// Why a container was refused. The readers fill it with what was wrong; the code that knows
// the file's name puts the name in front when it reports the error. The first error stays.
struct ContainerError {
    static constexpr uint32_t kCapacity = 200;

    char text[kCapacity] = {};

    [[nodiscard]] bool IsSet() const { return text[0] != '\0'; }
    void Clear() { text[0] = '\0'; }
    void Set(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// Sets the error when there is one to fill; always answers false, so that checks read
// `return Fail(error, "...")`.
bool Fail(ContainerError* error, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes "<kind> "<name>": <error>" to the debug output.
void ReportContainerError(const char* kind, const char* name, const ContainerError& error);

}  // namespace rk::fnd
