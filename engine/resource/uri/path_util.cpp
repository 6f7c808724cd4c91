#include "engine/resource/uri/path_util.h"

#include <cstring>

#include "engine/core/string/temp_string.h"
#include "engine/resource/uri/environment_variable_cache.h"
#include "platform/os/environment.h"

namespace rk::fnd {
namespace {

constexpr uint32_t kMaxVariableValue = 256;

bool IsSeparator(char c) { return c == '/' || c == '\\' || c == ':'; }

bool EndsWithSlash(const qel::ut::BasicString& text) {
    const uint32_t length = text.GetLength();
    const char last = length > 0 ? text.GetCString()[length - 1] : '\0';
    return last == '/' || last == '\\';
}

// The byte after the last separator of path (path itself when it has none).
const char* FileNameStart(const char* path) {
    const char* start = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (IsSeparator(*p)) {
            start = p + 1;
        }
    }
    return start;
}

// Results are built aside and copied at the end, so that an input pointing into the
// output stays valid while it is read.
bool Store(const ut::TempString& result, qel::ut::BasicString* output) {
    return output->Assign(result.GetCString(), result.GetLength());
}

}  // namespace

const char* const PathSeparator = "\\";

bool AppendPathSeparator(qel::ut::BasicString* text) {
    if (text == nullptr) {
        return false;
    }
    return EndsWithSlash(*text) || text->Append(PathSeparator);
}

bool PathCombine(const char* directory, const char* name, qel::ut::BasicString* output) {
    if (directory == nullptr || output == nullptr) {
        return false;
    }
    ut::TempString joined(directory);
    const uint64_t nameLength = name != nullptr ? std::strlen(name) : 0;
    return joined.GetLength() == std::strlen(directory) &&
           joined.Reserve(joined.GetLength() + 1 + nameLength) && AppendPathSeparator(&joined) &&
           joined.Append(name, nameLength) && Store(joined, output);
}

bool ConvertToBackslashes(const char* path, qel::ut::BasicString* output) {
    if (path == nullptr || output == nullptr) {
        return false;
    }
    ut::TempString converted(path);
    if (converted.GetLength() != std::strlen(path)) {
        return false;
    }
    char* text = converted.GetBuffer();
    for (uint32_t i = 0; i < converted.GetLength(); ++i) {
        if (text[i] == '/') {
            text[i] = '\\';
        }
    }
    return Store(converted, output);
}

bool NormalizeNativePath(const char* path, qel::ut::BasicString* output) {
    if (path == nullptr) {
        return true;
    }
    if (output == nullptr) {
        return false;
    }
    ut::TempString expanded;
    const char* text = ExpandEnvironmentVariables(path, &expanded);
    return text != nullptr && ConvertToBackslashes(text, output);
}

const char* ExpandEnvironmentVariables(const char* text, qel::ut::BasicString* output) {
    if (text == nullptr || output == nullptr) {
        return nullptr;
    }
    if (std::strchr(text, '%') == nullptr) {
        return text;
    }
    ut::TempString result;
    if (!result.Reserve(std::strlen(text))) {
        return nullptr;
    }
    const char* rest = text;
    for (const char* open = std::strchr(rest, '%'); open != nullptr;
         open = std::strchr(rest, '%')) {
        // The search for the closing '%' stops at the end of the text: an unmatched '%'
        // and what follows it stay as they are.
        const char* close = std::strchr(open + 1, '%');
        if (close == nullptr) {
            break;
        }
        if (!result.Append(rest, static_cast<uint64_t>(open - rest)) ||
            !EnvironmentVariableCache::AppendValue(open + 1, static_cast<uint64_t>(close - open - 1),
                                                   &result)) {
            return nullptr;
        }
        rest = close + 1;
    }
    if (!result.Append(rest) || !Store(result, output)) {
        return nullptr;
    }
    return output->GetCString();
}

bool IsAbsolutePath(const char* path) {
    if (path == nullptr) {
        return false;
    }
    ut::TempString expanded;
    const char* text = path;
    if (path[0] == '%') {
        text = ExpandEnvironmentVariables(path, &expanded);
        if (text == nullptr) {
            return false;
        }
    }
    return text[0] == '/' || std::strchr(text, ':') != nullptr;
}

const char* GetFileName(const char* path) {
    return path != nullptr ? FileNameStart(path) : nullptr;
}

const char* GetFileExtension(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    const char* name = FileNameStart(path);
    const char* dot = std::strchr(name, '.');
    return dot != nullptr ? dot + 1 : name + std::strlen(name);
}

bool GetFileStem(const char* path, qel::ut::BasicString* output) {
    if (path == nullptr || output == nullptr) {
        return false;
    }
    const char* name = FileNameStart(path);
    const char* dot = std::strchr(name, '.');
    uint64_t length = dot != nullptr ? static_cast<uint64_t>(dot - name) : std::strlen(name);
    // A name that ends in its only dot keeps it: the extension is empty, not the stem.
    if (dot != nullptr && dot[1] == '\0') {
        ++length;
    }
    ut::TempString stem(name, length);
    return stem.GetLength() == length && Store(stem, output);
}

bool GetDirectory(const char* path, qel::ut::BasicString* output) {
    if (path == nullptr || output == nullptr) {
        return false;
    }
    const char* name = FileNameStart(path);
    const uint64_t length = name == path ? 0 : static_cast<uint64_t>(name - path - 1);
    ut::TempString directory(path, length);
    return directory.GetLength() == length && Store(directory, output);
}

bool GetEnvironmentVariable(const char* name, qel::ut::BasicString* output) {
    if (name == nullptr || output == nullptr) {
        return false;
    }
    char value[kMaxVariableValue];
    uint64_t length = 0;
    if (!platform::os::GetEnvironmentVariable(name, value, sizeof(value), &length) ||
        length >= sizeof(value)) {
        return false;
    }
    return output->Assign(value, length);
}

}  // namespace rk::fnd
