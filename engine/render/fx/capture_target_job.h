#pragma once
#include <cstdint>

#include "engine/render/vadrel/frame/render_job_base.h"

namespace rk::vadrel {

class RenderBufferSet;

// The base of the jobs that keep a copy of one render target of a view: the view's capture
// texture, held by the render target table under the view's capture key. Set-up makes the
// texture ready for the target (without copying); each execution copies the target into
// it.
class CaptureTargetJob : public RenderJobBase {
public:
    // No target: the job captures nothing until a derived job names one.
    static constexpr uint32_t kNoTarget = 0xFFFFFFFFu;
    // View 0's capture texture is the one the frame buffer capture keeps; view v's follows
    // at v above it.
    static constexpr uint32_t kFirstCaptureKey = 1024;

    CaptureTargetJob(uint32_t viewIndex, uint32_t targetIndex) : viewIndex_(viewIndex), targetIndex_(targetIndex) {}

    void Setup(const PipelineSetupDesc& desc) override;
    void Finalize() override { buffers_ = nullptr; }
    void ExecuteImpl(RenderView& view) override;

    [[nodiscard]] uint32_t GetViewIndex() const { return viewIndex_; }
    [[nodiscard]] uint32_t GetTargetIndex() const { return targetIndex_; }
    [[nodiscard]] uint32_t GetCaptureKey() const { return kFirstCaptureKey + viewIndex_; }

    [[nodiscard]] uint32_t GetTypeId() const override = 0;
    [[nodiscard]] const char* GetName() const override = 0;
    [[nodiscard]] uint32_t GetSize() const override = 0;

protected:
    void SetTargetIndex(uint32_t targetIndex) { targetIndex_ = targetIndex; }

private:
    uint32_t viewIndex_;
    uint32_t targetIndex_;
    RenderBufferSet* buffers_ = nullptr;
};

}  // namespace rk::vadrel
