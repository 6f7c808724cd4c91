#pragma once
#include <cstdint>

namespace rk::vadrel {

// A model's skeleton as the renderer exposes it: its bones' count and names.
class SkeletonInterface {
public:
    virtual ~SkeletonInterface() = default;
    [[nodiscard]] virtual int32_t GetBoneCount() const = 0;
    [[nodiscard]] virtual const char* GetBoneName(int32_t bone) const = 0;
};

}  // namespace rk::vadrel
