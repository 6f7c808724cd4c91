#pragma once
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

// The records of an optical kerning file (loaded in place: references are addresses).
struct OpticalKerningHeader {
    uint32_t reserved0;
    uint32_t recordCount;
    uint64_t records;  // recordCount OpticalKerningFirst, ascending first code
    uint64_t setName;  // the scalable font set the table belongs to
};
static_assert(sizeof(OpticalKerningHeader) == 24);

struct OpticalKerningFirst {
    uint16_t first;
    uint16_t pairCount;
    uint32_t reserved4;
    uint64_t pairs;  // pairCount OpticalKerningPair, ascending second code
};
static_assert(sizeof(OpticalKerningFirst) == 16);

struct OpticalKerningPair {
    uint16_t second;
    uint16_t value;
};
static_assert(sizeof(OpticalKerningPair) == 4);

// A kerning table inside a BINA container.
class ResOpticalKerning : public ManagedResource {
public:
    explicit ResOpticalKerning(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}

    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    [[nodiscard]] void* GetLoadedData() const { return loaded_; }

    // The pair (first, second) of a kerning file of `size` bytes, or null; records that do
    // not lie inside the file count as absent.
    [[nodiscard]] static const OpticalKerningPair* FindPair(const void* data, uint64_t size, uint16_t first,
                                                            uint16_t second);
    // The name of the font set the loaded table belongs to, or null.
    [[nodiscard]] const char* GetSetName() const;

private:
    void* loaded_ = nullptr;
};

// Vibration data: loaded exactly like a kerning table (objects are ResOpticalKerning); only
// the record differs.
class ResVibration {
public:
    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();
};

}  // namespace rk::fnd
