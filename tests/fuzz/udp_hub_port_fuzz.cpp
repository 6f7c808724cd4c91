// The hub's answers as the client reads them: the datagram's head, then the body through the
// parser of the operation the first byte names (events, board pages, file chunks).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/online/hub_port.h"
#include "platform/online/hub_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::online;
    if (size < 1) return 0;
    const uint8_t parser = data[0];
    const std::span<const uint8_t> datagram(data + 1, size - 1);
    std::vector<uint8_t> body;
    if (hubwire::ReadAnswer(datagram, 1, &body) != 1) return 0;
    switch (parser % 3) {
    case 0: {
        std::vector<HubEvent> events;
        uint32_t remaining = 0;
        (void)hubwire::ReadEventPage(body, &events, &remaining);
        break;
    }
    case 1: {
        BoardPage page;
        (void)hubwire::ReadBoardPage(body, &page);
        break;
    }
    default: {
        // Two chunks of one file: the second must continue the first.
        std::vector<uint8_t> file;
        uint32_t total = 0;
        if (hubwire::ReadFileChunk(body, &file, &total)) (void)hubwire::ReadFileChunk(body, &file, &total);
        break;
    }
    }
    return 0;
}
