#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::fnd {

// What OpenWrite returns; reference-counted, used by one thread at a time.
class FileWriter : public ReferencedObject {
public:
    // Writes at the current position; the bytes written, 0 on failure.
    virtual uint64_t Write(const void* buffer, uint64_t size) = 0;
    [[nodiscard]] virtual bool IsOpen() const = 0;
    virtual void Close() = 0;

protected:
    explicit FileWriter(qel::fnd::IAllocator* allocator = nullptr) : ReferencedObject(allocator) {}
};

}  // namespace rk::fnd
