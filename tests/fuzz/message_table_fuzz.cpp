#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "src/msg/res_text.h"

// Every message of an accepted table is read to its end; an offset that leaves the file
// shows as a read past the table's copy.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    ResText text(nullptr);
    if (!text.SetData(data, static_cast<uint32_t>(size))) return 0;
    volatile uint32_t sink = 0;
    for (uint32_t group = 0; group <= text.GetGroupCount(); ++group) {
        for (uint32_t index = 0; index <= text.GetMessageCount(group); ++index) {
            const char16_t* message = text.GetMessage(group, index);
            for (; message != nullptr && *message != 0; ++message) sink = sink + *message;
        }
    }
    return 0;
}
