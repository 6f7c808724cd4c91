#pragma once
#include <cstdint>
#include <span>

namespace app::dbg {

// An entry of the developers' command table: a label, the function it runs with its
// arguments, and those arguments.
struct DevCommand {
    const char* label;
    int32_t (*function)(int32_t argumentCount, const char* const* arguments);
    int32_t argumentCount;
    const char* const* arguments;
};

// The commands that set the characters' skill-battle levels in the first user's save.
[[nodiscard]] std::span<const DevCommand> GetCharacterLevelCommands();

// Each answers 0, or -1 without a save (or, for the last, without its delta argument).
int32_t SetAllCharacterLevelsMax(int32_t argumentCount, const char* const* arguments);
int32_t ResetAllCharacterLevels(int32_t argumentCount, const char* const* arguments);
// The second argument is the level change; the experience follows the level-up table.
int32_t AddCharacterLevels(int32_t argumentCount, const char* const* arguments);

}  // namespace app::dbg
