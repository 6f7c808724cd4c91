#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::fnd {
class ManagedResource;
}

namespace app::dbg {

// Sorts resources into the twelve categories of the engine's resource statistics by the
// folder they come from.
class AppResourceCategorizer final : public rk::fnd::ReferencedObject {
public:
    static constexpr uint32_t kCategoryCount = 12;
    static constexpr uint32_t kNotCategorised = 11;

    explicit AppResourceCategorizer(qel::fnd::IAllocator* allocator = nullptr) : ReferencedObject(allocator) {}

    [[nodiscard]] static AppResourceCategorizer* Create(qel::fnd::IAllocator* allocator);

    [[nodiscard]] virtual uint32_t GetCategoryCount() const { return kCategoryCount; }
    // The category's name; null past the last.
    [[nodiscard]] virtual const char* GetCategoryName(uint32_t index) const;
    // A resource's category by its path (its directory) and name.
    [[nodiscard]] virtual uint32_t Categorize(const rk::fnd::ManagedResource* resource) const;

    [[nodiscard]] static uint32_t Categorize(const char* name, const char* path);
};

}  // namespace app::dbg
