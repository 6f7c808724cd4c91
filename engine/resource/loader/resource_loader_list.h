#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/base_object.h"
#include "engine/core/string/basic_string.h"
#include "engine/core/string/dynamic_string.h"
#include "platform/os/critical_section.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace rk::fnd {

class ResourceLoader;

// Every resource loader of the process, and the language code whose file variants they
// load. The framework updates them all once a frame and, at the end, cancels and finishes
// them before the file loader stops.
class ResourceLoaderList final : public BaseObject {
public:
    static constexpr uint64_t kLoaderReserve = 128;

    // The singleton's create function: on the engine heap (the default allocator while
    // there is none); null without either.
    [[nodiscard]] static ResourceLoaderList* Create();
    [[nodiscard]] static ResourceLoaderList* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

    explicit ResourceLoaderList(qel::fnd::IAllocator* allocator);
    ~ResourceLoaderList() override;

    void AddLoader(ResourceLoader* loader);
    // Moves the last loader into its place.
    void RemoveLoader(ResourceLoader* loader);
    void SetLanguage(const char* code);
    bool GetLanguage(qel::ut::BasicString* output);

    void UpdateAll();
    void CancelAll();
    void FinishAll();

    [[nodiscard]] uint64_t GetLoaderCount();

private:
    qel::ut::Array<ResourceLoader*> loaders_;
    qel::ut::DynamicString language_;
    platform::os::CriticalSection lock_;
};

}  // namespace rk::fnd
