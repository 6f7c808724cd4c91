#pragma once
#include <cstdint>

#include "engine/render/vadrel/scene/sc_atmosphere.h"
#include "engine/render/vadrel/scene/scene_component.h"

namespace rk::vadrel {

// Wind values the effect system and the post effects read, and the working buffer of the
// wind computation.
class SCWindCompute final : public NamedSceneComponent<SCWindCompute> {
public:
    static constexpr const char* kTypeName = "SCWindCompute";
    static constexpr uint64_t kBufferBytes = 65536;
    static constexpr uint32_t kCapacity = 1024;

    ~SCWindCompute() override;
    void Initialize(const SceneComponentContext& context) override;
    // Frees the working buffer.
    void Shutdown() override;

    [[nodiscard]] void* GetBuffer() const { return buffer_; }
    [[nodiscard]] uint32_t GetCount() const { return count_; }
    [[nodiscard]] uint32_t GetCapacity() const { return capacity_; }
    [[nodiscard]] Float4 GetOrigin() const { return origin_; }
    [[nodiscard]] Float4 GetDirection() const { return direction_; }
    [[nodiscard]] Float4 GetSecondVector() const { return second_; }
    [[nodiscard]] Float4 GetExtent() const { return extent_; }
    [[nodiscard]] float GetValue(uint32_t i) const { return i < kValueCount ? values_[i] : 0.0f; }
    [[nodiscard]] RefCountObject* GetTexture() const { return texture_; }

private:
    static constexpr uint32_t kValueCount = 6;

    qel::fnd::IAllocator* allocator_ = nullptr;
    void* buffer_ = nullptr;
    uint32_t count_ = 0;
    uint32_t capacity_ = kCapacity;
    Float4 origin_;
    Float4 unnamed_;
    Float4 direction_{1.0f, 0.0f, 0.0f, 0.0f};
    Float4 second_;
    float values_[kValueCount] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    RefCountObject* texture_ = nullptr;
    Float4 extent_;
};

}  // namespace rk::vadrel
