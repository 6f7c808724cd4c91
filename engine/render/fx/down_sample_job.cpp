#include "engine/render/fx/down_sample_job.h"

namespace rk::vadrel {

struct DownSampleConstants {
    float textureInfo[4] = {};
};

DownSampleJob::DownSampleJob() {
    SetTarget(RenderTargetHandle(kOutputTarget));
    // On for every view from the start: the luminance and the bloom read its result.
    SetViewMask(CurrentViewMask::kAllViews);
}

DownSampleJob::~DownSampleJob() { ReleasePass(pass_); }

void DownSampleJob::OnSetup(const PipelineSetupDesc& desc) {
    setup_ = desc;
    ReleasePass(pass_);
    pass_ = MakePass(desc, "downsample4");
}

void DownSampleJob::OnFinalize() { ReleasePass(pass_); }

void DownSampleJob::ExecuteImpl(RenderView& view) {
    (void)view;
    RenderTargetTable* table = Table();
    if (table == nullptr || pass_ == nullptr) return;
    const uint32_t scene = table->GetMainColorIndex();
    const TargetSize size = SizeOf(scene);
    if (size.width == 0 || size.height == 0) return;
    DownSampleConstants constants;
    constants.textureInfo[0] = 1.0f / static_cast<float>(size.width);
    constants.textureInfo[1] = 1.0f / static_cast<float>(size.height);
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    AddTexture(bindings, ViewOf(scene), &kPostLinearClamp);
    SetBlend(false, PostBlend::kOne, PostBlend::kZero);
    (void)DrawInto(GetTarget(), pass_, bindings);
}

}  // namespace rk::vadrel
