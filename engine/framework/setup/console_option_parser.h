#pragma once
#include "engine/core/option/option_parser.h"

namespace rk::fw {

// The set-up record's option parser: its messages go to the console the program was started
// from, one text per line.
class ConsoleOptionParser final : public fnd::OptionParser {
public:
    using OptionParser::OptionParser;
    void Print(const char* text) override;
};

}  // namespace rk::fw
