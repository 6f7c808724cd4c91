#pragma once
#include <string>
#include <vector>

namespace app {

// The arguments the program's own options left must all be options of the framework's parser:
// a bare word or an unknown option is a typo, which the program refuses instead of playing its
// default match. Their values must be ones the program can use: a window side is a size of 1
// to 16384 pixels, the port map a number the framework can hold, the output option "stdout",
// and no other value empty. False with a message naming the first such argument.
[[nodiscard]] bool CheckFrameworkArguments(const std::vector<std::string>& args, std::string* error);

}  // namespace app
