#include "engine/resource/resource/resource_name_resolver.h"

#include <cstdio>

#include "engine/resource/uri/path_util.h"

namespace rk::fnd {

const char* AppendDefaultExtension(const char* extension, const char* name, char* buffer,
                                   uint64_t bufferSize) {
    if (extension == nullptr || extension[0] == '\0' || name == nullptr ||
        GetFileExtension(name)[0] != '\0' || buffer == nullptr || bufferSize == 0) {
        return name;
    }
    std::snprintf(buffer, bufferSize, "%s.%s", name, extension);
    return buffer;
}

}  // namespace rk::fnd
