#include "engine/core/config/builtin_config_file.h"

#include <cstring>

namespace rk::fnd {
namespace {

// Constant-initialised, so static initialisers of any unit may register into it.
BuiltinConfigFile* g_firstBuiltinConfigFile = nullptr;

}  // namespace

void RegisterBuiltinConfigFile(BuiltinConfigFile& record) {
    BuiltinConfigFile** link = &g_firstBuiltinConfigFile;
    while (*link != nullptr) {
        if (*link == &record) {
            return;
        }
        link = &(*link)->next;
    }
    record.next = nullptr;
    *link = &record;
}

BuiltinConfigFile* FindBuiltinConfigFile(const char* fileName) {
    if (fileName == nullptr) {
        return nullptr;
    }
    for (BuiltinConfigFile* record = g_firstBuiltinConfigFile; record != nullptr;
         record = record->next) {
        if (record->fileName != nullptr && std::strcmp(record->fileName, fileName) == 0) {
            return record;
        }
    }
    return nullptr;
}

}  // namespace rk::fnd
