#pragma once
#include <cstdint>

#include "engine/render/vadrel/frame/world_rendering_pipeline.h"

namespace rk::vadrel {

class RenderBufferSet;
class OcclusionBuffer;

// A shader parameter a provider is asked for: the texture it hands the scene's shaders.
struct CaptureParameterRequest {
    IRenderResource* texture = nullptr;
};

class FrameBufferCaptureJob;

// Hands the captured colour to the scene's shaders under its capture index.
class FrameBufferCaptureParamBuildJob final : public WorldParameterProvider {
public:
    static constexpr uint32_t kKey = 1024;

    FrameBufferCaptureParamBuildJob(FrameBufferCaptureJob* owner, uint32_t captureIndex, RenderBufferSet* buffers)
        : owner_(owner), captureIndex_(captureIndex), buffers_(buffers) {}
    void UpdateViewConstants(RenderView& view, RenderingPassGatherer& gatherer) override {
        (void)view;
        (void)gatherer;
    }
    // For `index` equal to the capture index: the view of the keyed capture target.
    void BuildParameters(CaptureParameterRequest& request, const RenderView& view, uint32_t index) const;

private:
    FrameBufferCaptureJob* owner_;
    uint32_t captureIndex_;
    RenderBufferSet* buffers_;
};

// Copies the main colour target into keyed target 1024 for the shaders that read the frame.
class FrameBufferCaptureJob final : public WorldRenderJob {
public:
    static constexpr const char* kName = "FrameBufferCaptureJob";

    explicit FrameBufferCaptureJob(uint32_t captureIndex) : captureIndex_(captureIndex) {}
    ~FrameBufferCaptureJob() override;
    [[nodiscard]] uint32_t GetTypeId() const override { return ClassNameHash(kName); }
    [[nodiscard]] const char* GetName() const override { return kName; }

    void Setup(const PipelineSetupDesc& desc) override;
    void Finalize() override;
    void Execute(RenderView& view) override;

    [[nodiscard]] uint32_t GetKey() const { return key_; }
    [[nodiscard]] uint32_t GetSourceSlot() const { return sourceSlot_; }

private:
    uint32_t key_ = 0;
    uint32_t sourceSlot_ = 0xFFFFFFFFu;
    uint32_t captureIndex_;
    RenderBufferSet* buffers_ = nullptr;
    FrameBufferCaptureParamBuildJob* provider_ = nullptr;
};

// Shows the occlusion buffers of the view's cull views in the output target, three tiles of
// 400 x 200 per row.
class OcclusionCullingViewJob final : public WorldRenderJob {
public:
    static constexpr uint32_t kTileColumns = 3;
    static constexpr uint32_t kTileWidth = 400;
    static constexpr uint32_t kTileHeight = 200;
    static constexpr uint32_t kEmptyColour = 0xFF000000u;

    explicit OcclusionCullingViewJob(uint32_t cullViewsPerCamera) : cullViewsPerCamera_(cullViewsPerCamera) {}
    void Execute(RenderView& view) override;

    // Where cull view i's image goes in the output target.
    static void TilePosition(uint32_t i, uint32_t* x, uint32_t* y) {
        *x = (i % kTileColumns) * kTileWidth;
        *y = (i / kTileColumns) * kTileHeight;
    }
    // The buffer as RGBA pixels of 320 x 192 (pitch 1280 bytes); false without depth data.
    static bool ConvertBuffer(const OcclusionBuffer& buffer, uint32_t* pixels);

private:
    uint32_t cullViewsPerCamera_;
};

}  // namespace rk::vadrel
