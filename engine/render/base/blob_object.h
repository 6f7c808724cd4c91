#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {

// A reference-counted block of raw memory. Header and data form one allocation with the
// data directly after the header, so code that holds only the data pointer reaches the
// blob by stepping back over the header.
class alignas(16) BlobObject final : public RefCountObject {
public:
    // A blob with count 0 whose data area holds `size` bytes (not cleared); null when the
    // renderer heap cannot supply it.
    [[nodiscard]] static BlobObject* Create(uint64_t size);
    [[nodiscard]] static BlobObject* FromData(void* data) {
        return reinterpret_cast<BlobObject*>(static_cast<char*>(data) - sizeof(BlobObject));
    }

    [[nodiscard]] void* Data() { return reinterpret_cast<char*>(this) + sizeof(BlobObject); }
    [[nodiscard]] uint64_t Size() const { return size_; }

private:
    explicit BlobObject(uint64_t size) : size_(size) {}
    uint64_t size_;
};

static_assert(sizeof(BlobObject) % 16 == 0, "blob data must stay 16-byte aligned");

}  // namespace rk::vadrel
