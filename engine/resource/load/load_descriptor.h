#pragma once
#include <cstdint>

#include "engine/core/string/dynamic_string.h"
#include "engine/resource/uri/uri.h"

namespace rk::fnd {

class LoadOperation;

// Makes the operation that carries out a load; the resource loader has one per kind of load.
class LoadOperationFactory {
public:
    virtual ~LoadOperationFactory() = default;
    // A new operation holding one reference for the caller, or null.
    [[nodiscard]] virtual LoadOperation* Create() = 0;
};

// What a caller asks the loader for, built on the caller's stack. Loads with the same name
// share one operation.
struct LoadDescriptor {
    explicit LoadDescriptor(qel::fnd::IAllocator* allocator = nullptr) : name(nullptr, allocator), path(allocator) {}

    qel::ut::DynamicString name;
    Uri path;
    LoadOperationFactory* factory = nullptr;
    uint32_t priority = 0;
    uint8_t checkFirst = 0;
};

}  // namespace rk::fnd
