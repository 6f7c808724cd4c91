#include "src/game/state/app_shared_ops.h"

#include <cstdarg>
#include <cstdio>

#include "engine/resource/resource/res_reflection.h"
#include "engine/resource/resource/resource_manager.h"
#include "src/game/param/parameter_file_check.h"

int32_t SafeFormat(char* buffer, size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const bool measureOnly = buffer == nullptr || size == 0;
    const int written = std::vsnprintf(measureOnly ? nullptr : buffer, measureOnly ? 0 : size, format, arguments);
    va_end(arguments);
    if (written < 0) return -1;
    if (!measureOnly && static_cast<size_t>(written) >= size) return -1;
    return written;
}

char StrNLenChar(const char* text, size_t n) {
    if (text == nullptr) return '\0';
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == '\0') return '\0';
    }
    return text[n];
}

const void* LoadParameterFile(const rk::fnd::RflTypeRecord* type, const void*, const char* name, uint32_t) {
    if (type == nullptr) return nullptr;
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (manager == nullptr) return nullptr;
    return app::game::CheckedParameterData(manager->GetResource(name, rk::fnd::ResReflection::GetTypeInfo()), *type);
}
