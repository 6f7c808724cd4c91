#pragma once
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

class RflTypeRecord;

// A reflected parameter block. A caller may put another block in its place at run time;
// readers then get the replacement.
class ResReflection : public ManagedResource {
public:
    explicit ResReflection(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}

    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    // The replacement when one is set, else the loaded block; the record is not consulted.
    [[nodiscard]] void* GetData(const RflTypeRecord* type) const;
    void SetData(const RflTypeRecord* type, void* data);

private:
    void* loaded_ = nullptr;
    void* override_ = nullptr;
    const RflTypeRecord* overrideType_ = nullptr;
};

}  // namespace rk::fnd
