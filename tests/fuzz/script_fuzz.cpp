// The operation script reader of the match runner: any text is read or refused with a
// message, and a script that was read hands out its bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/game/match/input/scripted_operation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int kFramesHandedOut = 512;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Gumo::Input::OperationScript script;
    std::string error;
    if (!Gumo::Input::ParseOperationScript(text, &script, &error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    Gumo::Input::ScriptedOperation brain(std::move(script));
    for (int frame = 0; frame < kFramesHandedOut; ++frame) (void)brain.GetOperation();
    return 0;
}
