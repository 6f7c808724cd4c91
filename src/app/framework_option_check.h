#pragma once
#include <string>
#include <vector>

namespace app {

// The arguments the program's own options left must all be options of the framework's parser:
// a bare word or an unknown option is a typo, which the program refuses instead of playing its
// default match. False with a message naming the first such argument.
[[nodiscard]] bool CheckFrameworkArguments(const std::vector<std::string>& args, std::string* error);

}  // namespace app
