#pragma once
#include <cstdint>

#include "engine/core/config/config_read_stream.h"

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

protected:
    explicit FileReader(qel::fnd::IAllocator* allocator = nullptr) {
        AdoptAllocator(allocator);
    }
};

}  // namespace rk::fnd
