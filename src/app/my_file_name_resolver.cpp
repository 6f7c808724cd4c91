#include "src/app/my_file_name_resolver.h"

#include <cstring>

#include "engine/resource/resource/resource_manager.h"

namespace app {
namespace {

constexpr char kLanguageSuffix[] = "_lang";
constexpr uint64_t kSuffixLength = sizeof(kLanguageSuffix) - 1;

}  // namespace

const char* MyFileNameResolver::ResolveName(const char* name, char* buffer, uint64_t size) const {
    if (name == nullptr || buffer == nullptr || size == 0) {
        return name;
    }
    const uint64_t length = std::strlen(name);
    uint64_t fileStart = 0;
    for (uint64_t i = 0; i < length; ++i) {
        if (name[i] == '/' || name[i] == '\\' || name[i] == ':') {
            fileStart = i + 1;
        }
    }
    const char* dot = std::strchr(name + fileStart, '.');
    const uint64_t stemLength = dot != nullptr ? static_cast<uint64_t>(dot - name) : length;
    if (stemLength < kSuffixLength ||
        std::memcmp(name + stemLength - kSuffixLength, kLanguageSuffix, kSuffixLength) != 0) {
        return name;
    }
    const uint64_t keep = stemLength - kSuffixLength;
    if (keep >= size) {
        return name;  // the buffer cannot hold the plain stem
    }
    std::memcpy(buffer, name, keep);
    buffer[keep] = '\0';
    if (dot != nullptr) {
        // "." and the extension, cut to what the buffer holds.
        const uint64_t room = size - 1 - keep;
        const uint64_t extension = length - stemLength;
        const uint64_t copy = extension < room ? extension : room;
        std::memcpy(buffer + keep, dot, copy);
        buffer[keep + copy] = '\0';
    }
    return buffer;
}

void InstallFileNameResolver(qel::fnd::IAllocator* allocator) {
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (manager == nullptr || allocator == nullptr) return;
    auto* resolver = new (allocator) MyFileNameResolver(allocator, MyFileNameResolver::kInstalledFlags);
    if (resolver == nullptr) return;
    resolver->AddRef();
    manager->SetNameResolver(resolver);
    resolver->Release();
}

}  // namespace app
