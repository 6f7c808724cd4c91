#pragma once
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

// How objects of one reflected class are made and unmade: the constructor writes every
// member's default value, the finish function completes an element added to a dynamic
// array, the destructor releases what the object owns (not its storage). Any of the three
// may be null.
struct RflTypeInfo {
    using ConstructFunction = void (*)(void* object, qel::fnd::IAllocator* allocator);
    using FinishFunction = void (*)(void* object);
    using DestroyFunction = void (*)(void* object);

    const char* name;
    const char* className;  // the same text as name
    ConstructFunction construct;
    FinishFunction finish;
    DestroyFunction destroy;
    uint64_t size;

    void Construct(void* object, qel::fnd::IAllocator* allocator) const {
        if (construct != nullptr) {
            construct(object, allocator);
        }
    }
    void Finish(void* object) const {
        if (finish != nullptr) {
            finish(object);
        }
    }
    void Destroy(void* object) const {
        if (destroy != nullptr) {
            destroy(object);
        }
    }
};

// The registry key of a type info.
[[nodiscard]] inline const char* RflEntryName(const RflTypeInfo& info) { return info.name; }

}  // namespace rk::fnd
