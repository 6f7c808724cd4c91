#include "engine/framework/setup/console_option_parser.h"

#include <cstdio>

namespace rk::fw {

// The standard streams of a process here are already bound to the console that started it,
// so there is nothing to attach before writing.
void ConsoleOptionParser::Print(const char* text) {
    std::fprintf(stdout, "%s\n", text != nullptr ? text : "");
    std::fflush(stdout);
}

}  // namespace rk::fw
