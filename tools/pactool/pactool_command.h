#pragma once
#include <string>
#include <vector>

namespace pactool {

// What a run of the tool printed: `out` for its results, `errors` for usage and failures.
struct CommandOutput {
    std::string out;
    std::string errors;
};

// Runs one pactool command line (the arguments after the program name) and answers the
// exit code: 0 done, 1 failed (the reason is in `errors`), 2 usage shown.
[[nodiscard]] int RunCommand(const std::vector<std::string>& args, CommandOutput* output);

}  // namespace pactool
