#pragma once
#include <atomic>
#include <cstdint>

#include "engine/render/base/ref_count_object.h"

// The rendering device as its callers use it so far. This one draws nothing: every object
// it creates is a counted placeholder, so that resource code runs and its references can be
// checked, until the device layer presents real frames.
namespace rk::vadrel {

// What a placeholder stands for.
enum class DeviceObjectKind : uint32_t { kTexture, kVertexShader, kPixelShader, kComputeShader };

class DeviceObject : public RefCountObject {
public:
    explicit DeviceObject(DeviceObjectKind kind);
    ~DeviceObject() override;
    [[nodiscard]] DeviceObjectKind GetKind() const { return kind_; }

private:
    DeviceObjectKind kind_;
};

// The fields a texture creation fills; kind 3 makes a texture from file bytes.
struct TextureDescription {
    uint32_t kind = 0;
    uint32_t arraySize = 0;
    const void* fileBytes = nullptr;
    uint64_t byteSize = 0;
};

class RenderingDevice final : public RefCountObject {
public:
    RenderingDevice() = default;
    ~RenderingDevice() override = default;

    // Each returns a new object with count 0 (the caller takes the first reference), or
    // null when the description is empty or memory runs out.
    [[nodiscard]] DeviceObject* CreateTexture(const TextureDescription& description);
    [[nodiscard]] DeviceObject* CreateVertexShader(const void* data, uint64_t size);
    [[nodiscard]] DeviceObject* CreatePixelShader(const void* data, uint64_t size);
    [[nodiscard]] DeviceObject* CreateComputeShader(const void* data, uint64_t size);

    // The presentation interval (the frame timer's vertical-sync interval).
    void SetSyncInterval(int32_t interval) { syncInterval_ = interval; }
    [[nodiscard]] int32_t GetSyncInterval() const { return syncInterval_; }
    void Present() { ++presentedFrames_; }
    [[nodiscard]] uint64_t GetPresentedFrames() const { return presentedFrames_; }

    // Placeholders alive in the whole process.
    [[nodiscard]] static uint32_t GetLiveObjectCount();

private:
    int32_t syncInterval_ = -1;
    uint64_t presentedFrames_ = 0;
};

}  // namespace rk::vadrel
