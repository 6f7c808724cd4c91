#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/online_hub/hub_options.h"

// The hub process's command line, one argument a line: what it accepts is in range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }
    online_hub::HubOptions options;
    std::string problem;
    if (!online_hub::ParseHubOptions(args, &options, &problem)) {
        if (problem.empty()) __builtin_trap();
        return 0;
    }
    if (options.lossPercent > 100 || options.sessionTimeoutSeconds == 0 ||
        options.sessionTimeoutSeconds > online_hub::HubOptions::kMaxSessionTimeoutSeconds) {
        __builtin_trap();
    }
    for (const std::string& board : options.boards) {
        if (board.empty()) __builtin_trap();
    }
    return 0;
}
