#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/framework/setup/framework_setup_info.h"
#include "src/app/computer_match_options.h"
#include "src/app/framework_option_check.h"
#include "src/app/headless_run_limit.h"
#include "src/app/online_match_options.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The input's lines are the arguments; the first line is the frame limit's variable.
std::vector<std::string> SplitLines(const uint8_t* data, size_t size) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(static_cast<char>(data[i]));
        }
    }
    return lines;
}

}  // namespace

// The program's command line as its boot reads it: the match options, the online options, the
// check of what is left for the framework and the environment's frame limit; what the check
// lets through is then parsed by the framework's own option parser.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)fuzz::Heap();
    std::vector<std::string> args = SplitLines(data, size);
    const std::string frames = args.front();
    args.erase(args.begin());
    std::string error;
    app::ComputerMatchOptions match;
    std::vector<std::string> rest;
    if (!app::ExtractComputerMatchOptions(args, &match, &rest, &error)) return 0;
    app::OnlineMatchOptions online;
    std::vector<std::string> frameworkRest;
    if (!app::ExtractOnlineMatchOptions(rest, &online, &frameworkRest, &error)) return 0;
    std::vector<std::string> unclaimed;
    for (size_t i = 0; i < frameworkRest.size(); ++i) {
        if (online.connectLobby && frameworkRest[i] == "+connect_lobby") {
            ++i;
            continue;
        }
        unclaimed.push_back(frameworkRest[i]);
    }
    if (!app::CheckFrameworkArguments(unclaimed, &error)) return 0;
    ::setenv(app::HeadlessRunLimit::kFramesVariable, frames.c_str(), 1);
    uint32_t limit = 0;
    if (app::HeadlessRunLimit::ReadFramesFromEnvironment(&limit, &error) && limit > app::HeadlessRunLimit::kMaxFrames) {
        __builtin_trap();
    }
    std::vector<char*> argv{const_cast<char*>("fallblock")};
    for (std::string& arg : frameworkRest) argv.push_back(arg.data());
    argv.push_back(nullptr);
    rk::fw::FrameworkSetupInfo setup(fuzz::Heap());
    if (rk::fw::ParseFrameworkOptions(&setup, static_cast<int32_t>(argv.size() - 1), argv.data())) {
        // A size the check let through is one the window can be made with.
        if (setup.windowLayout.clientWidth < 0 || setup.windowLayout.clientWidth > 16384) __builtin_trap();
    }
    return 0;
}
