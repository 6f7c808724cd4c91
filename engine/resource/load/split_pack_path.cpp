#include "engine/resource/load/split_pack_path.h"

#include <cstring>

#include "engine/resource/uri/path_util.h"

namespace rk::fnd {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool HasParentLevel(const char* name) {
    const char* level = name;
    for (const char* at = name;; ++at) {
        if (*at == '\0' || IsSeparator(*at)) {
            if (at - level == 2 && level[0] == '.' && level[1] == '.') {
                return true;
            }
            if (*at == '\0') {
                return false;
            }
            level = at + 1;
        }
    }
}

}  // namespace

bool IsSafeSplitPackName(const char* name) {
    if (name == nullptr || name[0] == '\0' || IsSeparator(name[0])) {
        return false;
    }
    if (std::strchr(name, '%') != nullptr || std::strchr(name, ':') != nullptr) {
        return false;
    }
    return !HasParentLevel(name);
}

bool MakeSplitPackPath(const char* packPath, const char* name, qel::ut::BasicString* output) {
    if (output == nullptr || !IsSafeSplitPackName(name)) {
        return false;
    }
    // Everything up to the pack's file name stays: its folder with the separator, or its
    // bare scheme ("cri:a.pac" keeps "cri:").
    const char* path = packPath != nullptr ? packPath : "";
    const char* fileName = GetFileName(path);
    return output->Assign(path, static_cast<uint64_t>(fileName - path)) && output->Append(name);
}

}  // namespace rk::fnd
