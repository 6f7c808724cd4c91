#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::fnd {

// What the configuration store reads a file through: the shape of the file system's readers,
// kept here so that the engine core does not depend on the file system. The file system's
// side hands its readers over through the opener registered with SetConfigFileSystemOpener.
// A stream is reference-counted; whoever opens one holds one reference.
class ConfigReadStream : public ReferencedObject {
public:
    // Reads up to size bytes at offset (-1: the current position) and moves the position
    // past them; returns the bytes read, 0 on failure.
    virtual uint64_t Read(void* buffer, int64_t offset, uint64_t size) = 0;
    virtual uint64_t Read(void* buffer, uint64_t size) { return Read(buffer, -1, size); }
    [[nodiscard]] virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    [[nodiscard]] virtual uint64_t GetSize() const = 0;
    [[nodiscard]] virtual uint64_t GetPosition() const = 0;
};

}  // namespace rk::fnd
