#pragma once
#include <cstdint>

namespace rk::fnd {

// A configuration file carried inside the program, found by its file name. Records live in
// static storage and are linked by static initialisers (BuiltinConfigFileRegistrar).
//
// The bytes are stored as they are; `descrambled` records that the record has been opened,
// so that any transform applied to the stored bytes would be undone once per process.
struct BuiltinConfigFile {
    const char* identifier = "";  // not read by anything; names the record in a debugger
    const char* fileName = "";    // the path the search list asks for, e.g. "project\\revision.lua"
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t descrambled = 0;
    BuiltinConfigFile* next = nullptr;
};

// Appends the record to the process-wide list; a record already in the list is not added
// twice.
void RegisterBuiltinConfigFile(BuiltinConfigFile& record);

// The first record whose file name equals the text exactly, or null.
[[nodiscard]] BuiltinConfigFile* FindBuiltinConfigFile(const char* fileName);

class BuiltinConfigFileRegistrar {
public:
    explicit BuiltinConfigFileRegistrar(BuiltinConfigFile& record) {
        RegisterBuiltinConfigFile(record);
    }
};

}  // namespace rk::fnd
