#pragma once
#include <cstdint>
#include <string_view>

class ScriptContext;

// Result codes of a command: a 32-bit value or a byte was pushed onto the value stack, or
// nothing; -1 for a word that names no command.
constexpr int32_t kScriptResultNone = 0;
constexpr int32_t kScriptResultByte = 1;
constexpr int32_t kScriptResultValue = 2;
constexpr int32_t kScriptNoCommand = -1;

using ScriptHandler = int32_t (*)(ScriptContext& context);

// How a game command's arguments stand in the text: one value per letter of `args` ('i' an
// integer, 'f' a float, 'b' a byte, 'w' a raw word), then `fixedInts` more integers, then
// `listCap` > 0: a count and that many integers (at most the cap), or `gridCap` > 0: a width,
// a height and width x height integers (at most the cap).
struct ScriptArgShape {
    const char* args = "";
    uint16_t fixedInts = 0;
    uint16_t listCap = 0;
    uint16_t gridCap = 0;
};

// What a game command gives back when it is used as an argument.
enum class ScriptGameResult : uint8_t {
    None,         // nothing
    Value,        // a 32-bit value, pushed
    ValueUnsent,  // result code 2, but nothing pushed: the reader pops what is there
};

struct ScriptCommandEntry {
    // The command's own behaviour; null for a command the game target answers.
    ScriptHandler handler;
    const char* name;
    ScriptArgShape shape;
    ScriptGameResult result;
    // A command of the game families that does nothing beyond reading its arguments.
    bool inert;
};

// The command table in lookup order; names are compared byte for byte, first match wins.
[[nodiscard]] const ScriptCommandEntry* FindScriptCommand(std::string_view word);
[[nodiscard]] int32_t ScriptCommandCount();
[[nodiscard]] const ScriptCommandEntry& ScriptCommandAt(int32_t index);
// Runs an entry at the context's current position.
int32_t RunScriptCommand(ScriptContext& context, const ScriptCommandEntry& entry);
