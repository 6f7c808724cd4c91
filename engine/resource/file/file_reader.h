#pragma once
#include <cstdint>

#include "engine/core/config/config_read_stream.h"
#include "platform/os/file.h"

namespace rk::fnd {

// One read as the file buffers queue it: the first three fields say what to read, the tag
// and the user word travel with the request for whoever handles its completion.
struct FileReadRequest {
    void* buffer = nullptr;
    int64_t offset = -1;  // -1: the current position
    uint64_t size = 0;
    uint32_t tag = 0;
    uint64_t userWord = 0;
};

// What OpenRead returns. It is the stream shape the configuration store reads through, so
// a reader can be handed to it as it is. Used by one thread at a time.
class FileReader : public ConfigReadStream {
public:
    using ConfigReadStream::Read;
    virtual uint64_t Read(const FileReadRequest& request) {
        return Read(request.buffer, request.offset, request.size);
    }
    // A private view of size bytes at offset, for a reader over a machine file; false (read
    // instead) where the reader cannot map or the range is not all in the file.
    [[nodiscard]] virtual bool MapView(uint64_t offset, uint64_t size, platform::os::FileView* view) {
        (void)offset;
        (void)size;
        (void)view;
        return false;
    }

protected:
    explicit FileReader(qel::fnd::IAllocator* allocator = nullptr) {
        AdoptAllocator(allocator);
    }
};

}  // namespace rk::fnd
