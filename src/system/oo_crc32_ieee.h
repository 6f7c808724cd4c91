#pragma once
#include <cstdint>

namespace Math {

// The save checksum in streaming form: Reset, Update over any number of ranges, GetResult.
class clsOOCrc32IEEE {
public:
    clsOOCrc32IEEE() = default;
    virtual ~clsOOCrc32IEEE() = default;

    virtual void Reset() { running_ = 0xFFFFFFFFu; }
    // Length 0 succeeds without work; a null pointer with a length fails and changes nothing.
    virtual bool Update(const void* data, int64_t length);
    // Writes the 4-byte result when the output has room for it.
    virtual bool GetResult(void* output, uint64_t outputSize) const;
    [[nodiscard]] virtual uint32_t GetResultSize() const { return 4; }

private:
    uint32_t running_ = 0xFFFFFFFFu;
};

}  // namespace Math
