#include "engine/core/config/config_file.h"

#include <cstring>

#include "engine/core/config/builtin_config_file.h"
#include "engine/core/config/memory_read_stream.h"
#include "engine/core/string/basic_string.h"

namespace rk::fnd {
namespace {

ConfigFileSystemOpener g_fileSystemOpener = nullptr;
void* g_fileSystemOpenerContext = nullptr;

// The file system's join: the folder, a backslash unless the folder already ends with a
// separator, then the name.
bool JoinPath(const char* folder, const char* name, qel::ut::BasicString& out) {
    if (!out.Assign(folder != nullptr ? folder : "")) {
        return false;
    }
    const uint32_t length = out.GetLength();
    const char last = length > 0 ? out.GetCString()[length - 1] : '\0';
    if (last != '/' && last != '\\' && !out.Append('\\')) {
        return false;
    }
    return out.Append(name);
}

// Formats one file name and appends it, joined under the folder when folders are used.
template <class... Args>
bool AppendPath(const ConfigSearchFolders& folders, const char* folder,
                qel::ut::Array<qel::ut::DynamicString>& list, const char* format, Args... args) {
    qel::fnd::IAllocator* allocator = list.GetAllocator();
    char nameBuffer[128];
    qel::ut::BasicString name(nameBuffer, sizeof(nameBuffer), nullptr, 0, allocator);
    if (name.Format(format, args...) < 0) {
        return false;
    }
    char pathBuffer[128];
    qel::ut::BasicString path(pathBuffer, sizeof(pathBuffer), nullptr, 0, allocator);
    const char* text = name.GetCString();
    if (folders.useFolders) {
        if (!JoinPath(folder, name.GetCString(), path)) {
            return false;
        }
        text = path.GetCString();
    }
    qel::ut::DynamicString copy(text, allocator);
    if (copy.GetRawText() == nullptr) {
        return false;
    }
    return list.PushBack(std::move(copy));
}

}  // namespace

bool BuildConfigFileList(const ConfigSearchFolders& folders, const char* fileName,
                         qel::ut::Array<qel::ut::DynamicString>& list) {
    if (fileName == nullptr) {
        return false;
    }
    const char* platform = kConfigPlatformName;
    const char* config = folders.configFolder;
    bool ok = AppendPath(folders, config, list, "base_%s", fileName) &&
              AppendPath(folders, config, list, "project\\%s", fileName) &&
              AppendPath(folders, config, list, "project\\x64\\%s_%s", platform, fileName);
    if (ok && folders.useFolders) {
        const char* saved = folders.savedFolder;
        ok = AppendPath(folders, saved, list, "config\\saved_%s", fileName) &&
             AppendPath(folders, saved, list, "config\\x64\\saved_%s_%s", platform, fileName);
    }
    return ok;
}

ConfigReadStream* OpenConfigFile(qel::fnd::IAllocator* allocator, const char* path,
                                 bool useFileSystem) {
    if (path == nullptr) {
        return nullptr;
    }
    if (useFileSystem) {
        return g_fileSystemOpener != nullptr
                   ? g_fileSystemOpener(allocator, path, g_fileSystemOpenerContext)
                   : nullptr;
    }
    BuiltinConfigFile* record = FindBuiltinConfigFile(path);
    if (record == nullptr || allocator == nullptr) {
        return nullptr;
    }
    // The copies are kept as plain text, so there is nothing to undo; the flag still marks
    // the first open.
    record->descrambled = 1;
    auto* stream = new (allocator) MemoryReadStream(record->data, record->size);
    if (stream != nullptr) {
        stream->AddRef();
    }
    return stream;
}

void SetConfigFileSystemOpener(ConfigFileSystemOpener opener, void* context) {
    g_fileSystemOpener = opener;
    g_fileSystemOpenerContext = context;
}

}  // namespace rk::fnd
