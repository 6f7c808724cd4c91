#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::fnd {
struct ResourceTypeInfo;
}

namespace app::fnd {

// A resident group's resource loader as the application resource manager drives it: it
// queues loads, cancels them, unloads what it loaded and says whether it is busy.
class ResidentLoader : public rk::fnd::ReferencedObject {
public:
    explicit ResidentLoader(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}

    virtual void LoadResource(const char* name, const rk::fnd::ResourceTypeInfo* type) = 0;
    virtual void CancelRequests() = 0;
    virtual void UnloadAll() = 0;
    [[nodiscard]] virtual bool IsIdle() const = 0;
    // Something this loader loaded is still loaded.
    [[nodiscard]] virtual bool HasLoaded() const = 0;
};

// What the application resource manager hands to the file and resource layers beneath it:
// the loaders it drives and the languages it chooses. The program installs them before the
// manager is made; a missing one is skipped (without loaders a group counts as loaded at
// the next step).
struct AppResourceLinks {
    ResidentLoader* (*createLoader)(qel::fnd::IAllocator* allocator) = nullptr;
    // The language code of the resource loaders and of the text resources.
    void (*setLoaderLanguage)(const char* code) = nullptr;
    void (*setTextLanguage)(const char* code) = nullptr;
    // The data language of the file layer and its fallback entries 1, 2, ...
    void (*setDataLanguage)(int32_t language) = nullptr;
    int32_t (*getDataLanguage)() = nullptr;
    void (*setLanguageFallback)(uint32_t entry, int32_t language) = nullptr;
};

void SetAppResourceLinks(const AppResourceLinks& links);
[[nodiscard]] const AppResourceLinks& GetAppResourceLinks();

}  // namespace app::fnd
