#include <cstdio>
#include <string>
#include <vector>

#include "tools/match_runner/match_runner_options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::string out, err;
    const int code = MatchRunner::RunTool(args, &out, &err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return code;
}
