#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/string/dynamic_string.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

class ConfigReadStream;

// The platform whose variant of a configuration file is searched for.
inline constexpr const char* kConfigPlatformName = "x64";

// Where the search list looks, taken from the framework's set-up record by its caller.
struct ConfigSearchFolders {
    bool useFolders = false;
    const char* configFolder = "";
    const char* savedFolder = "";
};

// Appends the search paths of one configuration file name to the list, in merge order:
// the base file, the project file, the platform file, and with folders the two saved files.
// False when a path could not be made (the list keeps the paths made before).
bool BuildConfigFileList(const ConfigSearchFolders& folders, const char* fileName,
                         qel::ut::Array<qel::ut::DynamicString>& list);

// Opens a configuration file for reading: through the file system when asked to, otherwise
// from the copies built into the program. Null when there is no such file. The caller holds
// the one reference of the stream.
[[nodiscard]] ConfigReadStream* OpenConfigFile(qel::fnd::IAllocator* allocator, const char* path,
                                               bool useFileSystem);

// The file system registers how it opens a path for reading; until it does, opening through
// the file system finds nothing.
using ConfigFileSystemOpener = ConfigReadStream* (*)(qel::fnd::IAllocator* allocator,
                                                      const char* path, void* context);
void SetConfigFileSystemOpener(ConfigFileSystemOpener opener, void* context);

}  // namespace rk::fnd
